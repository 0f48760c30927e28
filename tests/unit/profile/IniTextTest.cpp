// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "platform/profile/IniText.h"

#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

using namespace std::string_literals;
using platform::cutText;
using platform::readValue;
using platform::writeValue;

namespace {

// Checks the INI text functions readValue and writeValue and the byte limiter cutText with tables
// of rows, each row being one parameterised test. The functions are called with the text itself
// and their results compared directly, so no file is touched and no state passes from one row to
// the next. Reading rows settle which line counts as the entry; writing rows compare the whole
// returned text, so a change to any other byte fails. A third table puts both functions on the
// same input, and one plain test runs them over a very large text.
struct ReadRow {
    const char *name;
    // Held as std::string so that a row can carry NUL bytes: the rows that need them use the "s"
    // literal suffix, which keeps the full length, where a plain literal would end at its first
    // NUL.
    std::string text;
    std::string section;
    std::string key;
    // No value and an empty value are different results: "Directory=" gives "", while a missing
    // key or section gives std::nullopt.
    std::optional<std::string> expected;
};

class ReadValueTest : public ::testing::TestWithParam<ReadRow> {};

TEST_P(ReadValueTest, FindsTheValue)
{
    const ReadRow &row = GetParam();
    // Comparing optionals checks presence as well as content, so a row expecting "" fails if the
    // key is reported missing.
    EXPECT_EQ(readValue(row.text, row.section, row.key), row.expected);
}

// The first section whose name matches is the only one searched: for "[P]\na=1\n[P]\nk=2\n" the
// key k is missing although the second [P] has it. Letter case is ignored for ASCII only, so the
// UTF-8 bytes C3 84 and C3 A4 do not match. A byte order mark is skipped at the very start of the
// text alone; before a later header it stops that line from being a header, and the keys below
// still belong to the section above.
INSTANTIATE_TEST_SUITE_P(
    Rules, ReadValueTest,
    ::testing::Values(
        ReadRow{"Plain", "[Pelarin]\nLeft=100\nTop=7\n", "Pelarin", "Top", "7"},
        ReadRow{"NamesIgnoreLetterCase", "[pELARIN]\nonTOP=1\n", "Pelarin", "OnTop", "1"},
        ReadRow{"BlanksAroundEqualsAndAtEnds", "[Pelarin]\n \tLeft \t= \t100 \t\n", "Pelarin",
                "Left", "100"},
        ReadRow{"BlanksInsideBrackets", "[ \tPelarin\t ]\nLeft=1\n", "Pelarin", "Left", "1"},
        ReadRow{"BlanksAroundQueryNames", "[Pelarin]\nLeft=1\n", " Pelarin ", "\tLeft ", "1"},
        ReadRow{"TextAfterBracketIgnored", "[Pelarin] ; window\nLeft=1\n", "Pelarin", "Left", "1"},
        ReadRow{"InnerBlanksBelongToNames", "[My App]\nWindow Left=3\n", "my app", "window left",
                "3"},
        ReadRow{"EmptyValue", "[Pelarin]\nDirectory=\n", "Pelarin", "Directory", ""},
        ReadRow{"BlankValue", "[Pelarin]\nDirectory=  \t\n", "Pelarin", "Directory", ""},
        ReadRow{"EqualsInValue", "[P]\nk=a=b\n", "P", "k", "a=b"},
        ReadRow{"SemicolonInValueKept", "[P]\nk=1 ; note\n", "P", "k", "1 ; note"},
        ReadRow{"MissingSection", "[Other]\nLeft=1\n", "Pelarin", "Left", std::nullopt},
        ReadRow{"MissingKey", "[Pelarin]\nTop=1\n", "Pelarin", "Left", std::nullopt},
        ReadRow{"KeyOfAnotherSection", "[Pelarin]\n[Other]\nLeft=1\n", "Pelarin", "Left",
                std::nullopt},
        ReadRow{"KeyBeforeAnySection", "Left=1\n[Pelarin]\n", "Pelarin", "Left", std::nullopt},
        ReadRow{"FirstDuplicateKeyWins", "[P]\nk=1\nK=2\n", "P", "k", "1"},
        ReadRow{"FirstDuplicateSectionWins", "[P]\nk=1\n[p]\nk=2\n", "P", "k", "1"},
        ReadRow{"SecondDuplicateSectionIgnored", "[P]\na=1\n[P]\nk=2\n", "P", "k", std::nullopt},
        ReadRow{"SemicolonComment", "[P]\n;k=1\nk=2\n", "P", "k", "2"},
        ReadRow{"HashComment", "[P]\n  # k=1\nk=2\n", "P", "k", "2"},
        ReadRow{"EmptyKeyIsNoKey", "[P]\n=1\n", "P", "", std::nullopt},
        ReadRow{"UnclosedBracketIsNoHeader", "[P]\n[Q\nk=1\n", "P", "k", "1"},
        ReadRow{"UnclosedBracketWithEqualsIsKey", "[P]\n[Q=1\n", "P", "[Q", "1"},
        ReadRow{"EmptySectionName", "[]\nk=1\n", "", "k", "1"},
        ReadRow{"CrLf", "[P]\r\nk=1\r\nj=2\r\n", "P", "k", "1"},
        ReadRow{"CrOnly", "[P]\rk=1\rj=2", "P", "j", "2"},
        ReadRow{"MixedLineEnds", "[P]\r\nk=1\nj=2\rm=3", "P", "m", "3"},
        ReadRow{"NoFinalLineBreak", "[P]\nk=1", "P", "k", "1"},
        ReadRow{"ByteOrderMarkBeforeFirstSection", "\xEF\xBB\xBF[P]\nk=1\n", "P", "k", "1"},
        ReadRow{"ByteOrderMarkOnlyAtStart", "[Q]\n\xEF\xBB\xBF[P]\nk=1\n", "P", "k", std::nullopt},
        ReadRow{"NulBytesKept", "[P]\nk=a\0b\n"s, "P", "k", "a\0b"s},
        ReadRow{"NulInName", "[P\0Q]\nk=1\n"s, "P\0Q"s, "k", "1"},
        ReadRow{"InvalidUtf8Kept", "[\xC3\x28]\nk=\xFF\xFE\n", "\xC3\x28", "k", "\xFF\xFE"},
        ReadRow{"NonAsciiLettersMatchExactly", "[\xC3\x84]\nk=1\n", "\xC3\xA4", "k", std::nullopt},
        ReadRow{"EmptyText", "", "", "", std::nullopt}),
    tests::RowName());

// One write and the complete text it must return. The names and the value are given as a caller
// would pass them, with outer blanks in some rows, because trimming them is part of what is
// tested.
struct WriteRow {
    const char *name;
    std::string text;
    std::string section;
    std::string key;
    std::string value;
    // For a refused write this equals the input text; the returned text is the only sign of a
    // refusal that these rows check.
    std::string expected;
};

class WriteValueTest : public ::testing::TestWithParam<WriteRow> {};

TEST_P(WriteValueTest, ChangesOnlyTheEntry)
{
    const WriteRow &row = GetParam();
    EXPECT_EQ(writeValue(row.text, row.section, row.key, row.value), row.expected);
}

// An existing key has just its value replaced, keeping its spelling and blanks. A new key goes
// after the last key of the first matching section, or right under the header if there is none; a
// new section goes at the end, after one blank line. The line break is copied from the line
// before: adding to "[P]\r\na=1\n" uses LF, while "[P]\r\na=1" has no break there and takes the
// text's first, CRLF. Refused are names and values that would not read back as given: "a=b" would
// split at its first equals sign, and 'v' would lose its quotes.
INSTANTIATE_TEST_SUITE_P(
    Placement, WriteValueTest,
    ::testing::Values(
        WriteRow{"EmptyText", "", "Pelarin", "Left", "100", "[Pelarin]\nLeft=100\n"},
        WriteRow{"ReplaceKeepsEverythingElse",
                 "; settings\n[Other]\nLeft=1\n\n[Pelarin]\n;old\nLeft=5\nTop=6\n", "Pelarin",
                 "Left", "100",
                 "; settings\n[Other]\nLeft=1\n\n[Pelarin]\n;old\nLeft=100\nTop=6\n"},
        WriteRow{"ReplaceKeepsKeySpellingAndBlanks", "[pelarin]\n  lEFT \t=  5 \t\n", "Pelarin",
                 "Left", "100", "[pelarin]\n  lEFT \t=  100 \t\n"},
        WriteRow{"ReplaceEmptyValue", "[P]\nDirectory=\nk=1\n", "P", "Directory", "C:\\B",
                 "[P]\nDirectory=C:\\B\nk=1\n"},
        WriteRow{"ReplaceWithEmpty", "[P]\nk=abc\n", "P", "k", "", "[P]\nk=\n"},
        WriteRow{"ReplaceFirstDuplicateKey", "[P]\nk=1\nk=2\n", "P", "k", "3", "[P]\nk=3\nk=2\n"},
        WriteRow{"ReplaceInFirstDuplicateSection", "[P]\nk=1\n[P]\nk=2\n", "P", "k", "3",
                 "[P]\nk=3\n[P]\nk=2\n"},
        WriteRow{"AddToFirstDuplicateSection", "[P]\na=1\n[P]\nk=2\n", "P", "k", "3",
                 "[P]\na=1\nk=3\n[P]\nk=2\n"},
        WriteRow{"AddAfterLastKeyBeforeCommentsOfNextSection",
                 "[P]\na=1\nb=2\n\n; the other one\n[Q]\nc=3\n", "P", "k", "v",
                 "[P]\na=1\nb=2\nk=v\n\n; the other one\n[Q]\nc=3\n"},
        WriteRow{"AddToSectionWithoutKeys", "[P]\n; nothing yet\n\n[Q]\n", "P", "k", "v",
                 "[P]\nk=v\n; nothing yet\n\n[Q]\n"},
        WriteRow{"AddKeepsMissingFinalLineBreak", "[P]\na=1", "P", "k", "v", "[P]\na=1\nk=v"},
        WriteRow{"AddAfterHeaderWithoutLineBreak", "[P]", "P", "k", "v", "[P]\nk=v"},
        WriteRow{"ReplaceKeepsMissingFinalLineBreak", "[P]\nk=1", "P", "k", "2", "[P]\nk=2"},
        WriteRow{"NewSectionAfterBlankLine", "[Q]\nc=3\n", "P", "k", "v", "[Q]\nc=3\n\n[P]\nk=v\n"},
        WriteRow{"NewSectionNoSecondBlankLine", "[Q]\nc=3\n\n", "P", "k", "v",
                 "[Q]\nc=3\n\n[P]\nk=v\n"},
        WriteRow{"NewSectionKeepsMissingFinalLineBreak", "[Q]\nc=3", "P", "k", "v",
                 "[Q]\nc=3\n\n[P]\nk=v"},
        WriteRow{"CrLfKept", "[P]\r\na=1\r\n", "P", "k", "v", "[P]\r\na=1\r\nk=v\r\n"},
        WriteRow{"CrLfNewSection", "[Q]\r\n", "P", "k", "v", "[Q]\r\n\r\n[P]\r\nk=v\r\n"},
        WriteRow{"CrOnlyKept", "[P]\ra=1\r", "P", "k", "v", "[P]\ra=1\rk=v\r"},
        WriteRow{"MixedFollowsLineBefore", "[P]\r\na=1\n", "P", "k", "v", "[P]\r\na=1\nk=v\n"},
        WriteRow{"NoBreakTakesFirstBreak", "[P]\r\na=1", "P", "k", "v", "[P]\r\na=1\r\nk=v"},
        // A CR written before the blank line's LF joined the two into one CRLF.
        WriteRow{"CrBeforeLfNotJoined", "[P]\ra=1\n\n", "P", "k", "v", "[P]\ra=1\nk=v\n\n"},
        // A LF written after a final lone CR joined the two, and the blank line was lost.
        WriteRow{"LfAfterCrNotJoined", "a\nb\r", "P", "k", "v", "a\nb\r\r[P]\rk=v\r"},
        WriteRow{"ByteOrderMarkKept", "\xEF\xBB\xBF[P]\nk=1\n", "P", "k", "2",
                 "\xEF\xBB\xBF[P]\nk=2\n"},
        WriteRow{"ByteOrderMarkAlone", "\xEF\xBB\xBF", "P", "k", "v", "\xEF\xBB\xBF[P]\nk=v\n"},
        WriteRow{"GarbageKept", "\xFF\0\xC3(\n[P]\nk=1\n\0"s, "P", "k", "2",
                 "\xFF\0\xC3(\n[P]\nk=2\n\0"s},
        WriteRow{"NameBlanksTrimmed", "", " P ", " k ", "v", "[P]\nk=v\n"},
        // Blanks around a written value stayed, and piled up with each write.
        WriteRow{"ValueBlanksTrimmed", "[P]\nk= v \n", "P", "k", " \tv ", "[P]\nk= v \n"},
        WriteRow{"KeyWithEqualsRefused", "[P]\n", "P", "a=b", "v", "[P]\n"},
        WriteRow{"EmptyKeyRefused", "[P]\n", "P", "  ", "v", "[P]\n"},
        WriteRow{"CommentKeyRefused", "[P]\n", "P", ";k", "v", "[P]\n"},
        WriteRow{"BracketKeyRefused", "[P]\n", "P", "[k]", "v", "[P]\n"},
        WriteRow{"SectionWithBracketRefused", "", "P]", "k", "v", ""},
        WriteRow{"LineBreakInValueRefused", "[P]\nk=1\n", "P", "k", "2\n[Q]", "[P]\nk=1\n"},
        WriteRow{"LineBreakInSectionRefused", "", "P\rQ", "k", "v", ""},
        WriteRow{"QuotedValueRefused", "[P]\nk=1\n", "P", "k", " 'v' ", "[P]\nk=1\n"}),
    tests::RowName());

// Files written by hand on the old system, or copied from there, mean what its own profile
// functions make of them: each row reads `key` and then writes it as "7".
struct SystemRow {
    const char *name;
    std::string text;
    std::string section;
    std::string key;
    // What the key reads as before the write; std::nullopt also covers a key line that has no
    // equals sign.
    std::optional<std::string> read;
    // The text after writing "7" to the same key. It can equal the input even where the read
    // succeeds: the section "Pelarin]" can be read, but a name with a bracket is refused for
    // writing.
    std::string written;
};

class SystemRulesTest : public ::testing::TestWithParam<SystemRow> {};

TEST_P(SystemRulesTest, ReadsAndWritesAsTheSystem)
{
    const SystemRow &row = GetParam();
    EXPECT_EQ(readValue(row.text, row.section, row.key), row.read);
    // Starts again from the row's original text, so the read above has no influence on it. Both
    // calls must settle on the same line, or a written value would not be the one read next time.
    EXPECT_EQ(writeValue(row.text, row.section, row.key, "7"), row.written);
}

// A write replaces exactly the span that a read takes as the value, quotes included, and leaves
// what lies outside it: Left = "120" followed by a blank becomes Left = 7 with that blank still
// there. A Ctrl-Z counts as such a blank, so it is neither read as part of "1" nor lost in the
// write.
INSTANTIATE_TEST_SUITE_P(
    HandWritten, SystemRulesTest,
    ::testing::Values(
        // The system strips one matching pair of double quotes around a value; a write replaces
        // the quoted value and writes it bare.
        SystemRow{"DoubleQuotes", "[P]\nLeft = \"120\" \n", "P", "Left", "120", "[P]\nLeft = 7 \n"},
        // ... or of single quotes; blanks inside them stay.
        SystemRow{"SingleQuotes", "[P]\nDirectory=' Q:\\My Bible '\n", "P", "Directory",
                  " Q:\\My Bible ", "[P]\nDirectory=7\n"},
        // An empty pair is an empty value.
        SystemRow{"EmptyQuotes", "[P]\nk=\"\"\n", "P", "k", "", "[P]\nk=7\n"},
        // Quotes that do not pair up around the whole value are part of it.
        SystemRow{"UnpairedQuotesKept", "[P]\na=\"x'\nb=\"\nk=say \"hi\"\n", "P", "k", "say \"hi\"",
                  "[P]\na=\"x'\nb=\"\nk=7\n"},
        // The system takes a section name up to the last "]", so this is no Pelarin section.
        SystemRow{"NameToLastBracket", "[Pelarin]]\nLeft=1\n", "Pelarin", "Left", std::nullopt,
                  "[Pelarin]]\nLeft=1\n\n[Pelarin]\nLeft=7\n"},
        // ... it is the section "Pelarin]".
        SystemRow{"BracketInName", "[Pelarin]] x\nLeft=1\n", "Pelarin]", "Left", "1",
                  "[Pelarin]] x\nLeft=1\n"},
        // The system takes a Ctrl-Z after the last value as a blank.
        SystemRow{"CtrlZAfterLastValue", "[P]\r\nOnTop=1\x1a", "P", "OnTop", "1",
                  "[P]\r\nOnTop=7\x1a"},
        SystemRow{"CtrlZOnLastLine", "[P]\nOnTop=1\n\x1a", "P", "OnTop", "1", "[P]\nOnTop=7\n\x1a"},
        // The system gives a key line without "=" the value when that key is written, and reads
        // it as missing until then.
        SystemRow{"BareKeyGetsValue", "[P]\nLeft\nTop=5\n", "P", "Left", std::nullopt,
                  "[P]\nLeft=7\nTop=5\n"},
        SystemRow{"BareKeyKeepsBlanks", "[P]\n\tleft \r\n", "P", "Left", std::nullopt,
                  "[P]\n\tleft=7 \r\n"},
        // ... and, being the key's first line, it hides a later line of the key.
        SystemRow{"BareKeyFirst", "[P]\nLeft\nLeft=5\n", "P", "Left", std::nullopt,
                  "[P]\nLeft=7\nLeft=5\n"},
        // New keys still go after the last key with a value, not after a bare one.
        SystemRow{"NewKeyNotAfterBareKey", "[P]\na=1\nnote\n", "P", "k", std::nullopt,
                  "[P]\na=1\nk=7\nnote\n"}),
    tests::RowName());

// Reading and writing walk each line once, so megabyte lines and many lines stay quick.
TEST(IniTextSizeTest, LongLinesAndManyLines)
{
    // 2 << 20 is 2,097,152, so this single value is 2 MiB long.
    const std::string longValue(2 << 20, 'v');
    std::string text = "[Pelarin]\nLong=" + longValue + "\n";
    // The keys run from k0 to k199999 in one section, below the long line, so a search for the
    // last one passes everything else first. No time is measured: a slower method would show only
    // as a long test run.
    for (int i = 0; i < 200'000; ++i)
        text += "k" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    EXPECT_EQ(readValue(text, "Pelarin", "Long"), longValue);
    EXPECT_EQ(readValue(text, "Pelarin", "k199999"), "199999");

    // "Last" is not in the text, so the whole section must be searched before the key can be added
    // after k199999.
    const std::string written = writeValue(text, "Pelarin", "Last", "1");
    EXPECT_EQ(written, text + "Last=1\n");
    // The text ends in "k199999=199999\n". Taking off 7 bytes, six digits and the line break,
    // leaves "k199999=", to which the new value and the line added before are joined.
    EXPECT_EQ(writeValue(written, "Pelarin", "k199999", "x"),
              text.substr(0, text.size() - 7) + "x\nLast=1\n");
}

struct CutRow {
    const char *name;
    std::string text;
    // Counts bytes, not characters: "abc" and a two-byte letter fill a limit of 5 exactly.
    std::size_t maxBytes;
    std::string expected;
};

class CutTextTest : public ::testing::TestWithParam<CutRow> {};

TEST_P(CutTextTest, CutsAtCharacterBoundary)
{
    const CutRow &row = GetParam();
    EXPECT_EQ(cutText(row.text, row.maxBytes), row.expected);
}

// A cut that would split a UTF-8 character moves back to before its lead byte: "abc" and a
// three-byte character, cut at 5, would keep two of the three bytes, so the result is "abc". Bytes
// that form no character are cut at the limit itself: after "abcd" a stray 80 has no lead byte
// before it, so 5 bytes stay. With a long run of such bytes the cut does not go back to the letter
// in front of them.
INSTANTIATE_TEST_SUITE_P(
    Lengths, CutTextTest,
    ::testing::Values(CutRow{"Shorter", "abc", 5, "abc"}, CutRow{"Exact", "abcde", 5, "abcde"},
                      CutRow{"Longer", "abcdef", 5, "abcde"}, CutRow{"Zero", "abc", 0, ""},
                      CutRow{"TwoByteSplit", "abcd\xC3\xA9", 5, "abcd"},
                      CutRow{"TwoByteWhole", "abc\xC3\xA9z", 5, "abc\xC3\xA9"},
                      CutRow{"ThreeByteSplitAfterFirst", "abcd\xE2\x82\xAC", 5, "abcd"},
                      CutRow{"ThreeByteSplitAfterSecond", "abc\xE2\x82\xAC", 5, "abc"},
                      CutRow{"FourByteSplitAfterThird", "ab\xF0\x9F\x98\x80", 5, "ab"},
                      CutRow{"FourByteWhole", "a\xF0\x9F\x98\x80z", 5, "a\xF0\x9F\x98\x80"},
                      CutRow{"StrayContinuationBytes", "abcd\x80\x80\x80", 5, "abcd\x80"},
                      CutRow{"NoLeadWithinReach", "a\x80\x80\x80\x80\x80", 5, "a\x80\x80\x80\x80"},
                      CutRow{"InvalidBytes", "abcd\xFF\xFF", 5, "abcd\xFF"}),
    tests::RowName());

} // namespace
