// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "GoToMacro.h"

namespace platform {

// Strips the NUL, then the fixed head and tail, and returns what lies between as UTF-8; an empty
// reading still counts as one.
std::optional<QString> readingFromGoTo(const QByteArray &data)
{
    const QByteArray head = QByteArrayLiteral("[GoTo(\"");
    const QByteArray tail = QByteArrayLiteral("\")]");
    if (!data.endsWith('\0'))
        return std::nullopt;
    const QByteArray macro = data.chopped(1);
    // The size test stops head and tail from sharing a quote: [GoTo(")] passes both matches with 9
    // bytes, but needs 10.
    if (!macro.startsWith(head) || !macro.endsWith(tail)
        || macro.size() < head.size() + tail.size())
        return std::nullopt;
    const QByteArray reading = macro.sliced(head.size(), macro.size() - head.size() - tail.size());
    if (reading.contains('"') || reading.contains('\0'))
        return std::nullopt;
    return QString::fromUtf8(reading);
}

} // namespace platform
