// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "FontSubstitution.h"

#include <QApplication>
#include <QWidget>

namespace platform {

QFont substituteFont(const QString &face, int characterHeight, bool bold)
{
    const bool system = face.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0;
    QFont font(QString::fromLatin1(system ? SystemFamily : SansSerifFamily));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(characterHeight);
    font.setBold(bold || system);
    return font;
}

QFont fontFromLayout(const QString &description)
{
    const QStringList parts = description.split(QLatin1Char(','));
    bool ok = false;
    // "System,13" gives height 13 and no bold part, yet comes out bold through substituteFont.
    // "System" alone leaves ok false.
    const int height = parts.size() >= 2 ? parts[1].trimmed().toInt(&ok) : 0;
    // Qt accepts only pixel sizes above zero.
    if (!ok || height <= 0)
        return QApplication::font();
    const bool bold = parts.size() >= 3 && parts[2].trimmed() == QLatin1String("bold");
    return substituteFont(parts[0].trimmed(), height, bold);
}

void applyLayoutFonts(QWidget *root)
{
    const auto apply = [](QWidget *widget) {
        const QVariant description = widget->property("vclFont");
        if (description.isValid())
            widget->setFont(fontFromLayout(description.toString()));
    };
    apply(root);
    for (QWidget *child : root->findChildren<QWidget *>())
        apply(child);
}

} // namespace platform
