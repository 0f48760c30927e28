// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// The desktop's light or dark preference as the portal tells it, and the palette it gives.

#include "platform/vcl/ColorScheme.h"

#include <QApplication>
#include <QDBusVariant>
#include <QStyle>
#include <QTest>

using platform::ColorScheme;

class ColorSchemeTest : public QObject {
    Q_OBJECT

private slots:
    void portalValue_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("scheme");
        QTest::newRow("prefers dark") << QVariant::fromValue(1u) << int(ColorScheme::Dark);
        QTest::newRow("prefers light") << QVariant::fromValue(2u) << int(ColorScheme::Light);
        QTest::newRow("no preference") << QVariant::fromValue(0u) << int(ColorScheme::NoPreference);
        QTest::newRow("a number of a later version")
            << QVariant::fromValue(3u) << int(ColorScheme::NoPreference);
        // The older Read wraps the value in one more variant.
        QTest::newRow("wrapped by Read")
            << QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(1u))))
            << int(ColorScheme::Dark);
        QTest::newRow("not a uint32")
            << QVariant(QStringLiteral("1")) << int(ColorScheme::NoPreference);
        QTest::newRow("no value") << QVariant() << int(ColorScheme::NoPreference);
    }
    void portalValue()
    {
        QFETCH(QVariant, value);
        QFETCH(int, scheme);
        QCOMPARE(int(platform::colorSchemeFromPortal(value)), scheme);
    }

    void paletteForTheScheme()
    {
        const QPalette light = QApplication::style()->standardPalette();
        const QPalette dark = platform::darkPalette();
        QVERIFY(!platform::isDark(light));
        QVERIFY(platform::isDark(dark));
        QCOMPARE(platform::paletteForScheme(ColorScheme::Dark, light, light), dark);
        QCOMPARE(platform::paletteForScheme(ColorScheme::Light, dark, light), light);
        // A palette that already fits, or no preference, is left as the desktop's theme made it.
        QPalette themedDark = dark;
        themedDark.setColor(QPalette::Highlight, Qt::magenta);
        QCOMPARE(platform::paletteForScheme(ColorScheme::Dark, themedDark, light), themedDark);
        QCOMPARE(platform::paletteForScheme(ColorScheme::NoPreference, dark, light), dark);
        // Text stays readable on the dark faces.
        QVERIFY(dark.color(QPalette::ButtonText).lightness()
                    - dark.color(QPalette::Button).lightness()
                > 150);
    }
};

QTEST_MAIN(ColorSchemeTest)
#include "ColorSchemeTest.moc"
