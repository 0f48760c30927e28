// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "DdeNames.h"

namespace platform {

// Folding works on a copy and leaves non-ASCII letters alone, while the service's bus name comes
// from the std::string_view overload, fed with UTF-8.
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
    return QString::fromStdString(ddeBusName(service.toStdString()));
}

} // namespace platform
