// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// Formats every day of 28 years (every weekday of every date, leap days included) in each locale
// named on standard input, in the date button's font, and reports the widest caption of each
// and whether it fits the button's face. Run by date-caption-survey.sh over all glibc locales.

#include "tests/support/TestPlatform.h"
#include "ui/DateCaption.h"
#include "ui/Unit1.h"

#include "platform/vcl/TApplication.h"
#include "platform/vcl/TBitBtn.h"
#include "resources/Pictures.h"

#include <QApplication>

#include <iostream>
#include <string>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    platform::TApplication::setTitle(QStringLiteral("Pelarin"));
    platform::TApplication::setStoredPictures(resources::storedPicture);
    TestPlatform testPlatform;
    const TForm1 form(testPlatform.services());
    const QFontMetrics metrics = form.DateButton1->fontMetrics();
    const int room = form.DateButton1->faceRect().width();
    const int first = platform::serialFromCivil(2000, 1, 1);
    const int last = platform::serialFromCivil(2027, 12, 31);

    int locales = 0, unknown = 0, namedTooWide = 0, tooWide = 0;
    std::string locale;
    while (std::getline(std::cin, locale)) {
        const platform::ShortDateSettings settings = platform::shortDateSettingsOf(locale.c_str());
        if (settings.shortDate == platform::ShortDateSettings{}.shortDate) {
            ++unknown; // not installed, or its format has no counterpart: the default applies
            continue;
        }
        ++locales;
        const DateCaption caption(settings);
        int widestNamed = 0, widest = 0;
        QString widestText;
        for (int serial = first; serial <= last; ++serial) {
            const QString named =
                QString::fromStdString(platform::formatShortDate(serial, settings));
            widestNamed = std::max(widestNamed, metrics.horizontalAdvance(named));
            const QString text = caption.text(serial, metrics, room);
            if (metrics.horizontalAdvance(text) > widest) {
                widest = metrics.horizontalAdvance(text);
                widestText = text;
            }
        }
        namedTooWide += widestNamed > room;
        tooWide += widest > room;
        std::cout << locale << '\t' << settings.shortDate << '\t' << widestNamed << '\t' << widest
                  << '\t' << widestText.toStdString() << (widest > room ? "\tTOO WIDE" : "")
                  << '\n';
    }
    std::cout << locales << " locales (" << unknown << " with the default format), face " << room
              << " px: " << namedTooWide << " with a named date too wide, " << tooWide
              << " too wide with numbers in its place\n";
    return tooWide == 0 ? 0 : 1;
}
