// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "platform/dde/DdeNames.h"

#include "tests/support/RowName.h"

#include <gtest/gtest.h>

namespace {

// Checks how a DDE service name is turned into a D-Bus name under a fixed prefix. Letters are
// folded to upper case, and a character that is not an ASCII letter or digit becomes an underscore
// and two hex digits for each of its UTF-8 bytes. An empty result means that the service has no
// usable name.
struct BusNameCase {
    const char *name;
    QString service;
    QString busName;
};

class DdeBusName : public testing::TestWithParam<BusNameCase> {};

TEST_P(DdeBusName, IsAValidBusNameThatIgnoresCase)
{
    EXPECT_EQ(platform::ddeBusName(GetParam().service), GetParam().busName);
}

// D-Bus allows 255 characters in a name and the prefix takes 16, which leaves 239. The limit
// applies after escaping: 80 blanks become 80 times _20, which is 240 characters, and are refused.
// A leading digit is escaped because an element of a bus name may not start with one, so 1A gives
// _31A.
INSTANTIATE_TEST_SUITE_P(
    DdeNames, DdeBusName,
    testing::Values(
        BusNameCase{"UpperCase", QStringLiteral("QVWIN"), QStringLiteral("org.pelarin.Dde.QVWIN")},
        BusNameCase{"LowerCaseFolds", QStringLiteral("qvWin"),
                    QStringLiteral("org.pelarin.Dde.QVWIN")},
        BusNameCase{"DigitsInside", QStringLiteral("A1B2"), QStringLiteral("org.pelarin.Dde.A1B2")},
        BusNameCase{"LeadingDigit", QStringLiteral("1A"), QStringLiteral("org.pelarin.Dde._31A")},
        BusNameCase{"Blank", QStringLiteral("Q V"), QStringLiteral("org.pelarin.Dde.Q_20V")},
        BusNameCase{"DotAndDash", QStringLiteral("a.b-c"),
                    QStringLiteral("org.pelarin.Dde.A_2EB_2DC")},
        // The escape character itself is escaped, so that no two services share a name.
        BusNameCase{"Underscore", QStringLiteral("A_20"), QStringLiteral("org.pelarin.Dde.A_5F20")},
        BusNameCase{"NonAsciiAsUtf8", QStringLiteral(u"\u00e9"),
                    QStringLiteral("org.pelarin.Dde._C3_A9")},
        BusNameCase{"Empty", QString(), QString()},
        BusNameCase{"LongestThatFits", QString(239, QLatin1Char('A')),
                    QStringLiteral("org.pelarin.Dde.") + QString(239, QLatin1Char('A'))},
        BusNameCase{"TooLong", QString(240, QLatin1Char('A')), QString()},
        BusNameCase{"TooLongOnceEscaped", QString(80, QLatin1Char(' ')), QString()}),
    tests::RowName());

} // namespace
