// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "progress/CalendarExport.h"

#include "tests/support/RowName.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The physical lines of `text`, each without its CRLF; fails the test on a bare LF or CR.
std::vector<std::string> physicalLines(const std::string &text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "no CRLF at the end";
        // EXPECT_NE reports but does not stop the function. Without this break, end + 2 would wrap
        // round to 1 and the loop would start again from there.
        if (end == std::string::npos)
            break;
        const std::string line = text.substr(start, end - start);
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
        lines.push_back(line);
        start = end + 2;
    }
    return lines;
}

// The content lines of `text`, unfolded as a reader of the format unfolds them.
std::vector<std::string> contentLines(const std::string &text)
{
    std::vector<std::string> lines;
    for (const std::string &line : physicalLines(text)) {
        // Exactly one space is removed, the one that folding put in, so a space belonging to the
        // text survives. A first line that starts with a space has nothing to join and is kept as
        // it is.
        if (line.starts_with(' ') && !lines.empty())
            lines.back() += line.substr(1);
        else
            lines.push_back(line);
    }
    return lines;
}

// A content line and the number of physical lines that it must fold into.
struct FoldCase {
    const char *name;
    std::string line;
    std::size_t physicalLines;
};

class Fold : public testing::TestWithParam<FoldCase> {};

TEST_P(Fold, KeepsEveryLineWithin75OctetsAndUnfoldsToTheSame)
{
    const std::string folded = progress::foldedLine(GetParam().line);
    const std::vector<std::string> lines = physicalLines(folded);
    EXPECT_EQ(lines.size(), GetParam().physicalLines);
    for (const std::string &line : lines) {
        EXPECT_LE(line.size(), 75u) << line;
        // A byte of the form 11xxxxxx starts a multi-byte character, so a line ending in one was
        // cut before the rest of that character.
        EXPECT_FALSE(!line.empty() && (static_cast<unsigned char>(line.back()) & 0xC0) == 0xC0)
            << "a UTF-8 character split after: " << line;
    }
    // Folding must lose nothing: joined again, the physical lines give back the one original line.
    EXPECT_EQ(contentLines(folded), std::vector<std::string>{GetParam().line});
}

// 223 octets are 75 + 74 + 74 and fill three lines exactly; one more needs a fourth. In
// Utf8AtTheFold the 8 octets of "SUMMARY:" and 66 letters come first, so the character takes
// octets 75 and 76 and the first line has to stop at 74. Utf8Throughout has 2 + 120 octets: 74 fit
// on the first line, and the other 48 follow after the space.
INSTANTIATE_TEST_SUITE_P(
    Lines, Fold,
    testing::Values(
        FoldCase{"Short", "VERSION:2.0", 1}, FoldCase{"Exactly75", std::string(75, 'a'), 1},
        FoldCase{"Of76", std::string(76, 'a'), 2},
        // 75 on the first line, 74 after the space on each one after.
        FoldCase{"Of223", std::string(223, 'a'), 3}, FoldCase{"Of224", std::string(224, 'a'), 4},
        // Two-octet characters across the 75th octet are not split.
        FoldCase{"Utf8AtTheFold", "SUMMARY:" + std::string(100, 'a').replace(66, 2, "\xc3\xa9"), 2},
        FoldCase{"Utf8Throughout",
                 "X:" +
                     [] {
                         std::string s;
                         for (int i = 0; i < 60; ++i)
                             s += "\xc3\xa9";
                         return s;
                     }(),
                 2}),
    tests::RowName());

TEST(CalendarExport, EscapesTextValues)
{
    // Comma, semicolon and backslash each get a backslash in front, and a line feed becomes the
    // two characters \n. The backslashes added for the others are not escaped again.
    EXPECT_EQ(progress::escapedText("a,b;c\\d\ne"), "a\\,b\\;c\\\\d\\ne");
    EXPECT_EQ(progress::escapedText("Genesis 1-4"), "Genesis 1-4");
}

// The values of `name` in the order they come, over all events.
std::vector<std::string> values(const std::vector<std::string> &lines, std::string_view name)
{
    std::vector<std::string> found;
    for (const std::string &line : lines)
        if (line.starts_with(name) && line.size() > name.size() && line[name.size()] == ':')
            found.push_back(line.substr(name.size() + 1));
    return found;
}

class CalendarYear : public testing::Test {
protected:
    void SetUp() override { schedule::fillReadings(m_readings); }
    schedule::ReadingTable m_readings;
};

TEST_F(CalendarYear, ALeapYearHas365EventsAndNoneOnTheLeapDay)
{
    const std::vector<std::string> lines =
        contentLines(progress::calendarText(2028, m_readings, 1798761600)); // 2027-01-01
    EXPECT_EQ(lines.front(), "BEGIN:VCALENDAR");
    EXPECT_EQ(lines.back(), "END:VCALENDAR");
    EXPECT_EQ(values(lines, "VERSION"), std::vector<std::string>{"2.0"});
    EXPECT_EQ(values(lines, "PRODID").size(), 1u);

    const std::vector<std::string> starts = values(lines, "DTSTART;VALUE=DATE");
    const std::vector<std::string> ends = values(lines, "DTEND;VALUE=DATE");
    const std::vector<std::string> summaries = values(lines, "SUMMARY");
    // These are assertions because the code below indexes the lists by position.
    ASSERT_EQ(starts.size(), 365u);
    ASSERT_EQ(ends.size(), 365u);
    ASSERT_EQ(summaries.size(), 365u);
    // The time stamp comes from the argument, not from the clock, and is the same for every event.
    EXPECT_EQ(values(lines, "DTSTAMP"), std::vector<std::string>(365, "20270101T000000Z"));
    EXPECT_EQ(std::count(starts.begin(), starts.end(), "20280229"), 0);
    // The day before the leap day ends on it; the first of March follows.
    const auto feb28 = std::find(starts.begin(), starts.end(), "20280228") - starts.begin();
    EXPECT_EQ(ends[feb28], "20280229");
    EXPECT_EQ(starts[feb28 + 1], "20280301");
    EXPECT_EQ(starts.front(), "20280101");
    EXPECT_EQ(summaries.front(), "Genesis 1-4");
    EXPECT_EQ(starts.back(), "20281231");
    // DTEND names the day after the event, so the last event of 2028 ends in 2029.
    EXPECT_EQ(ends.back(), "20290101");
    EXPECT_EQ(summaries.back(), m_readings[364].str());

    const std::vector<std::string> uids = values(lines, "UID");
    // The set drops duplicates, so a size of 365 means that no two events share a UID.
    EXPECT_EQ(std::set<std::string>(uids.begin(), uids.end()).size(), 365u);
}

TEST_F(CalendarYear, UidsAreTheSameOnEveryExport)
{
    const auto uids = [&](std::time_t stamp) {
        return values(contentLines(progress::calendarText(2026, m_readings, stamp)), "UID");
    };
    // Only the time stamp differs between the two exports. A calendar program matches events by
    // UID, so a UID that depended on the stamp would make a second import add every event again.
    EXPECT_EQ(uids(0), uids(1798761600));
    // Another year's days are other events.
    const std::vector<std::string> next =
        values(contentLines(progress::calendarText(2027, m_readings, 0)), "UID");
    EXPECT_NE(uids(0).front(), next.front());
}

TEST_F(CalendarYear, TheLastDayOfTheCalendarLastsOneDay)
{
    const std::vector<std::string> lines =
        contentLines(progress::calendarText(9999, m_readings, 0));
    EXPECT_EQ(values(lines, "DTSTART;VALUE=DATE").back(), "99991231");
    // The day after 9999-12-31 has a five-digit year, which the eight-digit date form cannot hold.
    // So 364 events carry DTEND, and the last one states a DURATION of one day instead.
    EXPECT_EQ(values(lines, "DTEND;VALUE=DATE").size(), 364u);
    EXPECT_EQ(values(lines, "DURATION"), std::vector<std::string>{"P1D"});
}

} // namespace
