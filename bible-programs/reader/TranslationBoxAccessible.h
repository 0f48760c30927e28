// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

namespace reader {

// Makes a screen reader call the reader's translation box by its name, "Translation", with the
// chosen translation as its value. Qt on Linux names a combo box after its current item, which
// leaves the box without a name of its own. Installed once per process; harmless to call again.
void nameTheTranslationBox();

} // namespace reader
