// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#pragma once

#include "bible-programs/reader/BibleLibrary.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <rawtext.h>
#include <versekey.h>
#include <zipcomprs.h>
#include <ztext.h>

#include <initializer_list>
#include <utility>

// A Bible module of a few verses, made where the Bible library looks for a user's modules
// (<home>/.sword), so that tests need no module but the one Debian installs.
struct TinyVerse {
    const char *key;  // "Gen 1:1"
    const char *text; // OSIS text
};

// How a tiny module keeps its text: plain (RawText), or compressed in blocks of a book as
// Debian's KJV is (zText: ot.bzs, ot.bzv, ot.bzz and the same for nt).
enum class TinyDriver { RawText, ZText };

// The folder of the data files of the tiny module `name`, relative to <home>/.sword.
inline QString tinyModuleData(const QString &name, TinyDriver driver = TinyDriver::RawText)
{
    return (driver == TinyDriver::ZText ? QStringLiteral("modules/texts/ztext/")
                                        : QStringLiteral("modules/texts/rawtext/"))
        + name.toLower() + QLatin1Char('/');
}

inline bool makeTinyModule(const QString &home, const QString &name, const QString &abbreviation,
                           std::initializer_list<TinyVerse> verses,
                           TinyDriver driver = TinyDriver::RawText)
{
    const QString sword = home + QStringLiteral("/.sword");
    const QString data = tinyModuleData(name, driver);
    const bool zText = driver == TinyDriver::ZText;
    if (!QDir().mkpath(sword + QStringLiteral("/mods.d"))
        || !QDir().mkpath(sword + QLatin1Char('/') + data))
        return false;
    QFile conf(sword + QStringLiteral("/mods.d/") + name.toLower() + QStringLiteral(".conf"));
    if (!conf.open(QIODevice::WriteOnly))
        return false;
    conf.write(
        QStringLiteral("[%1]\nDataPath=./%2\nModDrv=%4\nSourceType=OSIS\nEncoding=UTF-8\n"
                       "Lang=en\nVersification=KJV\nAbbreviation=%3\nDescription=Tiny %3\n%5")
            .arg(name, data, abbreviation,
                 zText ? QStringLiteral("zText") : QStringLiteral("RawText"),
                 zText ? QStringLiteral("CompressType=ZIP\nBlockType=BOOK\n") : QString())
            .toUtf8());
    conf.close();

    // Keys are read with the library's English names, as the reader has them.
    reader::useEnglishBookNamesOnly();
    const QByteArray path = (sword + QLatin1Char('/') + data).toLocal8Bit();
    const auto write = [&verses](sword::SWModule &module) {
        sword::VerseKey key;
        for (const TinyVerse &verse : verses) {
            key.setText(verse.key);
            module.setKey(key);
            module.setEntry(verse.text);
        }
    };
    if (zText) {
        if (sword::zText::createModule(path.constData(), BOOKBLOCKS, "KJV") != 0)
            return false;
        // Blocks are written out when the module goes.
        sword::zText module(path.constData(), nullptr, nullptr, BOOKBLOCKS,
                            new sword::ZipCompress());
        write(module);
        return true;
    }
    if (sword::RawText::createModule(path.constData()) != 0)
        return false;
    sword::RawText module(path.constData());
    write(module);
    return true;
}
