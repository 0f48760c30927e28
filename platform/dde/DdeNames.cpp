// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "DdeNames.h"

namespace platform {

QString foldDdeName(const QString &name)
{
    QString folded = name;
    for (QChar &c : folded) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return folded;
}

QString ddeBusName(const QString &service)
{
    constexpr qsizetype MaxBusName = 255;
    if (service.isEmpty())
        return {};

    QString name = QString::fromLatin1(DdeBusNamePrefix);
    const QByteArray bytes = foldDdeName(service).toUtf8();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        const bool letter = c >= 'A' && c <= 'Z';
        const bool digit = c >= '0' && c <= '9';
        // A bus name element must not begin with a digit.
        if (letter || (digit && i > 0)) {
            name += QLatin1Char(c);
        } else {
            name += QLatin1Char('_');
            const auto byte = static_cast<unsigned char>(c);
            name += QString::number(byte, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        }
        if (name.size() > MaxBusName)
            return {};
    }
    return name;
}

} // namespace platform
