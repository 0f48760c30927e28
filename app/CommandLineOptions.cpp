// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers
#include "CommandLineOptions.h"

#include "platform/text/Ascii.h"
#include "progress/CalendarFile.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <vector>

namespace app {
namespace {

// The options that the toolkit takes out of the command line itself (the application object,
// the windowing layer and the X11 platform); written here without their leading dash.
constexpr std::array<std::string_view, 18> ToolkitOptionsWithValue{
    "platform",
    "platformpluginpath",
    "platformtheme",
    "plugin",
    "qwindowgeometry",
    "qwindowicon",
    "qwindowtitle",
    "session",
    "style",
    "stylesheet",
    "display",
    "geometry",
    "title",
    "icon",
    "name",
    "visual",
    "dialogs",
    "fontengine",
};
// A name here takes no following argument. qmljsdebugger is also in the table below, so it is
// accepted both bare and as "-qmljsdebugger=value".
constexpr std::array<std::string_view, 7> ToolkitFlags{
    "reverse", "widgetcount", "sync", "nograb", "dograb", "testability", "qmljsdebugger",
};
// The only ones that the toolkit also reads as "-name=value"; it leaves any other such form on
// the command line unread, so a user's choice would be dropped without a word.
constexpr std::array<std::string_view, 3> ToolkitOptionsWithValueAfterEquals{
    "style",
    "stylesheet",
    "qmljsdebugger",
};

// Taking a span lets the tables, which differ in length, share one search. The match is exact and
// case-sensitive, so "-Style" is an unknown option.
bool contains(std::span<const std::string_view> names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string quoted(std::string_view argument)
{
    return "'" + std::string(argument) + "'";
}

CommandLineChoice choiceOf(CommandLineAction action, std::string complaint = {})
{
    CommandLineChoice choice;
    choice.action = action;
    choice.complaint = std::move(complaint);
    return choice;
}

CommandLineChoice refusal(std::string complaint)
{
    return choiceOf(CommandLineAction::Refuse, std::move(complaint));
}

// The year of an export: [1, 9999], or 0 for anything else.
int exportYear(std::string_view text)
{
    // The length limit comes before the conversion and keeps the value within four digits: "0033"
    // is the year 33, but "00033" yields 0.
    if (text.size() > 4)
        return 0;
    return std::max(platform::decimalValue(text), 0); // [0, 9999]
}

} // namespace

// Refusals return from inside the loop while help and version only set flags, so "--help --bogus"
// is refused and the order of the arguments does not matter.
CommandLineChoice chooseAction(std::span<const std::string_view> arguments)
{
    bool help = false;
    bool version = false;
    // Its action starts as Run, so returning it unchanged at the end means that the program should
    // start. A second --export-calendar overwrites the first.
    CommandLineChoice export_;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "-h" || argument == "--help") {
            help = true;
            continue;
        }
        if (argument == "-v" || argument == "--version") {
            version = true;
            continue;
        }
        if (argument == "--export-calendar") {
            // The option itself counts among the three. i is below size() here, so the unsigned
            // subtraction cannot wrap.
            if (arguments.size() - i < 3)
                return refusal("option " + quoted(argument) + " needs a year and a file");
            export_.action = CommandLineAction::ExportCalendar;
            export_.year = exportYear(arguments[i + 1]);
            // Taken as it stands, without the checks for options: "--export-calendar 2026 --help"
            // names a file "--help", and "-" does not reach the refusal of a lone dash below.
            export_.file = arguments[i + 2];
            if (export_.year == 0)
                return refusal("the year " + quoted(arguments[i + 1])
                               + " is not a number from 1 to 9999");
            // Steps over the year and the file; the loop's own increment steps over the option.
            i += 2;
            continue;
        }
        // The size test comes first because front() needs a non-empty view. It also refuses an
        // empty argument and a lone "-".
        if (argument.size() < 2 || argument.front() != '-')
            return refusal("unexpected argument " + quoted(argument));

        // "-style" and "--style" both become "style". A bare "--" leaves an empty name, which no
        // table holds, so it ends as an unknown option.
        std::string_view name = argument.substr(argument.starts_with("--") ? 2 : 1);
        const std::size_t equals = name.find('=');
        const bool valueAttached = equals != std::string_view::npos;
        if (valueAttached) {
            // "-style=fusion" is looked up as "style", while "-platform=xcb" is refused just below
            // even though "platform" is a known option.
            name = name.substr(0, equals);
            if (!contains(ToolkitOptionsWithValueAfterEquals, name))
                return refusal("unknown option " + quoted(argument));
        }
        if (contains(ToolkitFlags, name))
            continue;
        if (!contains(ToolkitOptionsWithValue, name))
            return refusal("unknown option " + quoted(argument));
        // i moves only when the value is a separate argument, so that the value is not judged as
        // an option: in "-title --help" the title is "--help" and no help is shown.
        if (!valueAttached && ++i == arguments.size())
            return refusal("option " + quoted(argument) + " needs a value");
    }
    if (help)
        return choiceOf(CommandLineAction::ShowHelp);
    if (version)
        return choiceOf(CommandLineAction::ShowVersion);
    return export_;
}

// Nothing ties this text to chooseAction: an option added or changed there has to be described
// here by hand.
std::string usageText()
{
    return "Usage: pelarin [Qt option]...\n"
           "       pelarin --export-calendar YEAR FILE\n"
           "       pelarin --help | --version\n"
           "Shows the day's Bible reading in a small window; pressing the reading opens it\n"
           "in the Bible program.\n"
           "\n"
           "  --export-calendar YEAR FILE\n"
           "                 write the plan of YEAR (1 to 9999) to FILE as iCalendar, one\n"
           "                 all-day event per reading, and exit; FILE - is standard output\n"
           "  -h, --help     show this text and exit\n"
           "  -v, --version  show the version and exit\n"
           "\n"
           "Qt's own options are accepted as well (-platform, -display, -style, -geometry,\n"
           "-qwindowtitle, -reverse, ...). The settings are in pelarin.ini in\n"
           "$XDG_CONFIG_HOME, else ~/.config, the days read in pelarin/read.txt in\n"
           "$XDG_DATA_HOME, else ~/.local/share; see pelarin(1).\n";
}

std::string versionText()
{
    // PELARIN_VERSION has to be a string literal, since it is joined to its neighbours at compile
    // time.
    return "pelarin " PELARIN_VERSION "\n";
}

std::optional<int> answerCommandLine(int argc, const char *const argv[], std::FILE *out,
                                     std::FILE *err)
{
    // With argc 0 the start stays at argv, giving an empty list instead of a range that begins
    // past its end. The views point into argv; the choice keeps its own copies of the text.
    const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
    const CommandLineChoice choice = chooseAction(arguments);
    switch (choice.action) {
    case CommandLineAction::Run:
        return std::nullopt;
    case CommandLineAction::ShowHelp:
        std::fputs(usageText().c_str(), out);
        return 0;
    case CommandLineAction::ShowVersion:
        std::fputs(versionText().c_str(), out);
        return 0;
    case CommandLineAction::ExportCalendar: {
        const std::string failure =
            progress::writeCalendarFile(choice.year, choice.file, std::time(nullptr), out);
        // An empty string means that the calendar was written; any other is the message to print.
        if (failure.empty())
            return 0;
        std::fprintf(err, "pelarin: %s\n", failure.c_str());
        return 1;
    }
    case CommandLineAction::Refuse:
        // The complaint goes in as an argument, not as the format, so a percent sign typed by the
        // user is printed as it is.
        std::fprintf(err, "pelarin: %s\n%s", choice.complaint.c_str(), usageText().c_str());
        return 2;
    }
    return std::nullopt;
}

} // namespace app
