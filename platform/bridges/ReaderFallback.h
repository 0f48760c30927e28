// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "platform/bridges/Bridge.h"
#include "platform/qvwin/ReaderWindow.h"

#include <memory>

namespace bridges {

// Pelarin's own reader in a bridge's process, made when it is first needed.
class ReaderFallback final : public Fallback {
public:
    void showReading(const QString &reading, const QString &note) override;
    bool isOpen() const override;

private:
    std::unique_ptr<qvwin::ReaderWindow> m_window;
};

// Whether an installed Bible module is named `module`, as the reader finds the modules.
bool bibleInstalled(const QString &module);

} // namespace bridges
