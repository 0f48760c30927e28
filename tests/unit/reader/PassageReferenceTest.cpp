// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "bible-programs/reader/PassageReference.h"
#include "bible-programs/reader/BibleLibrary.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Checks how a passage typed by hand becomes verse spans, and which chapter lies one step from
// another. One library is opened for the whole suite, in an environment set up beforehand; each
// row then goes through choose, typedPassage and referenceText, and the outcome is compared with a
// text or with a refusal. The neighbour test needs no library object and runs a free function over
// a table of its own.
struct TypedCase {
    const char *typed;
    std::optional<std::string> reference; // referenceText of the verses, none when refused
};

// Passages as people type them, read in the machine's KJV (Debian's package).
class TypedPassage : public testing::TestWithParam<TypedCase> {
protected:
    static void SetUpTestSuite()
    {
        // Both variables are settled before the library is constructed, so that its constructor
        // already finds them as the tests want them.
        s_home = new tests::TempFolder;
        ::setenv("HOME", s_home->path().c_str(), 1);
        ::unsetenv("SWORD_PATH");
        s_bible = new reader::BibleLibrary;
    }
    static void TearDownTestSuite()
    {
        // The library goes first, while the folder named by HOME still exists. exchange leaves
        // null behind, which delete accepts.
        delete std::exchange(s_bible, nullptr);
        delete std::exchange(s_home, nullptr);
    }

    // Plain pointers, filled in SetUpTestSuite: nothing is opened before main, or when a filter
    // leaves out the whole suite.
    static tests::TempFolder *s_home;
    static reader::BibleLibrary *s_bible;
};

tests::TempFolder *TypedPassage::s_home = nullptr;
reader::BibleLibrary *TypedPassage::s_bible = nullptr;

TEST_P(TypedPassage, NamesTheVersesOrNothing)
{
    // A null translation ends the row here, before kjv->module is read.
    const reader::Translation *kjv = s_bible->choose({});
    ASSERT_TRUE(kjv);
    const auto spans = s_bible->typedPassage(kjv->module, QString::fromUtf8(GetParam().typed));
    // Fatal, because the text of the row is dereferenced below: once both sides agree, spans with
    // a value mean a reference with a value.
    ASSERT_EQ(spans.has_value(), GetParam().reference.has_value());
    if (spans) {
        EXPECT_EQ(reader::referenceText(*spans), *GetParam().reference);
    }
}

// The text that comes back is the shortest form: all 31 verses of Genesis 1 are written as the
// chapter alone, and "Jude 1:3" loses its chapter number.
INSTANTIATE_TEST_SUITE_P(
    Reader, TypedPassage,
    testing::Values(TypedCase{"John 3", "John 3"}, TypedCase{"Ps 119:89-176", "Psalms 119:89-176"},
                    TypedCase{"1 Cor 13", "1 Corinthians 13"}, TypedCase{"jn 3:16", "John 3:16"},
                    TypedCase{"  Genesis   1-4 ", "Genesis 1-4"},
                    TypedCase{"Mat 5:3-7:29", "Matthew 5:3-7:29"},
                    TypedCase{"Gen 1:1-31", "Genesis 1"},
                    TypedCase{"Ps 23; Ps 24", "Psalms 23, Psalms 24"},
                    // A book of one chapter: numbers alone are its verses.
                    TypedCase{"Jude", "Jude"}, TypedCase{"Jude 3", "Jude 3"},
                    TypedCase{"Obad 1-3", "Obadiah 1-3"}, TypedCase{"Jude 1:3", "Jude 3"},
                    // The end of a chapter ends a span that would go past it.
                    TypedCase{"Rev 22:21-23", "Revelation 22:21"},
                    // What names no verse is refused, never moved into the next book.
                    TypedCase{"Genesis 51", std::nullopt}, TypedCase{"Gen 1:40", std::nullopt},
                    TypedCase{"Jude 30", std::nullopt}, TypedCase{"Mal 5", std::nullopt},
                    TypedCase{"Gen 1:5-3", std::nullopt}, TypedCase{"hello", std::nullopt},
                    TypedCase{"3", std::nullopt}, TypedCase{"", std::nullopt}),
    [](const testing::TestParamInfo<TypedCase> &row) {
        // Test names may hold only letters, digits and underscores. The index keeps them apart and
        // gives the empty text a name too: "jn 3:16" becomes "jn_3_16_3", and "" becomes "_20".
        std::string name;
        for (const char *c = row.param.typed; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name + '_' + std::to_string(row.index);
    });

TEST(NeighbourChapter, StepsAcrossBooksAndStopsAtTheEnds)
{
    struct Case {
        const char *osisId;
        int chapter;
        int step;
        std::optional<std::string> neighbour;
    };
    // Malachi has 4 chapters, so a step forward from the fourth opens the next book. Books of one
    // chapter are named without a number. An id outside the canon, such as Tob, has no neighbour.
    for (const Case &c : {Case{"Gen", 4, +1, "Genesis 5"}, Case{"Gen", 1, -1, std::nullopt},
                          Case{"Mal", 4, +1, "Matthew 1"}, Case{"Matt", 1, -1, "Malachi 4"},
                          Case{"3John", 1, +1, "Jude"}, Case{"Jude", 1, -1, "3 John"},
                          Case{"Jude", 1, +1, "Revelation 1"}, Case{"Rev", 22, +1, std::nullopt},
                          Case{"Tob", 1, +1, std::nullopt}})
        EXPECT_EQ(reader::neighbourChapter(c.osisId, c.chapter, c.step), c.neighbour)
            << c.osisId << ' ' << c.chapter << ' ' << c.step;
}

} // namespace
