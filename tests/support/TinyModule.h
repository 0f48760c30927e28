// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "bible-programs/reader/BibleLibrary.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <rawtext.h>
#include <versekey.h>

#include <initializer_list>
#include <utility>

// A Bible module of a few verses, made where the Bible library looks for a user's modules
// (<home>/.sword), so that tests need no module but the one Debian installs.
struct TinyVerse {
    const char *key;  // "Gen 1:1"
    const char *text; // OSIS text
};

inline bool makeTinyModule(const QString &home, const QString &name, const QString &abbreviation,
                           std::initializer_list<TinyVerse> verses)
{
    const QString sword = home + QStringLiteral("/.sword");
    const QString data =
        QStringLiteral("modules/texts/rawtext/") + name.toLower() + QLatin1Char('/');
    if (!QDir().mkpath(sword + QStringLiteral("/mods.d"))
        || !QDir().mkpath(sword + QLatin1Char('/') + data))
        return false;
    QFile conf(sword + QStringLiteral("/mods.d/") + name.toLower() + QStringLiteral(".conf"));
    if (!conf.open(QIODevice::WriteOnly))
        return false;
    conf.write(
        QStringLiteral("[%1]\nDataPath=./%2\nModDrv=RawText\nSourceType=OSIS\nEncoding=UTF-8\n"
                       "Lang=en\nVersification=KJV\nAbbreviation=%3\nDescription=Tiny %3\n")
            .arg(name, data, abbreviation)
            .toUtf8());
    conf.close();

    // Keys are read with the library's English names, as the reader has them.
    reader::useEnglishBookNamesOnly();
    const QByteArray path = (sword + QLatin1Char('/') + data).toLocal8Bit();
    if (sword::RawText::createModule(path.constData()) != 0)
        return false;
    sword::RawText module(path.constData());
    sword::VerseKey key;
    for (const TinyVerse &verse : verses) {
        key.setText(verse.key);
        module.setKey(key);
        module.setEntry(verse.text);
    }
    return true;
}
