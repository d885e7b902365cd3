// SPDX-License-Identifier: MIT
#include "host/cli/host_options.h"
#include "host/revision.h"

#include <gtest/gtest.h>

#include "host/fresh_pc.h"

#include <sstream>
#include <string>
#include <vector>

#include "host/run/host_run.h"

namespace {

using Action = HostOptions::Action;
using Arguments = std::vector<std::string>;

// Host options are picked out wherever they stand, and the rest keeps its order. In the last row
// the first "--" is dropped and ends the search, so the second "--" reaches the program like any
// other argument.
TEST(HostOptions, ArgumentsThatAreNotTheHostsGoToTheProgramInOrder) {
    struct Case {
        Arguments arguments;
        Arguments dosArguments;
    };
    const Case cases[] = {
        {{}, {}},
        {{"/T"}, {"/T"}},
        {{"/W", "1", "63", "0", "0"}, {"/W", "1", "63", "0", "0"}},
        // One dash, or "-h" with more after it, is the program's, as are "/?" and "/h".
        {{"-T", "-help", "-hx", "/?", "/h", "-"}, {"-T", "-help", "-hx", "/?", "/h", "-"}},
        {{"--emulated", "/R", "1"}, {"/R", "1"}},
        {{"/R", "--emulated", "1"}, {"/R", "1"}},
        // "--" alone: everything after it is the program's, even what looks like a host option.
        {{"/T", "--", "--help", "-h", "--"}, {"/T", "--help", "-h", "--"}},
    };
    // No SCOPED_TRACE with the first argument here, unlike the tests below: the first row has no
    // arguments, and front() on an empty vector is undefined.
    for (const Case& c : cases) {
        const HostOptions options = ParseHostOptions(c.arguments);
        EXPECT_EQ(options.action, Action::kRun);
        EXPECT_EQ(options.dosArguments, c.dosArguments);
        EXPECT_EQ(options.error, "");
    }
}

// The file name leaves the program's arguments together with its option, whether it is joined by
// "=" or stands alone. With two --png options the later one wins.
TEST(HostOptions, FlagsAndThePictureFileAreRead) {
    struct Case {
        Arguments arguments;
        bool emulated;
        bool reset;
        std::string pngFile;
        Arguments dosArguments;
    };
    // In the third row the "=" belongs to the file name, as a separate value is not split.
    const Case cases[] = {
        {{"/T"}, false, false, "", {"/T"}},
        {{"--emulated", "/T"}, true, false, "", {"/T"}},
        {{"--reset"}, false, true, "", {}},
        {{"/T", "--emulated", "--reset"}, true, true, "", {"/T"}},
        {{"--png", "out.png", "/T"}, false, false, "out.png", {"/T"}},
        {{"--png=out.png", "/T"}, false, false, "out.png", {"/T"}},
        {{"/T", "--png", "a=b.png"}, false, false, "a=b.png", {"/T"}},
        {{"--png", "first.png", "--png=second.png"}, false, false, "second.png", {}},
        // The value after --png is taken as it is, as getopt takes it.
        {{"--png", "/T", "/R", "1"}, false, false, "/T", {"/R", "1"}},
    };
    for (const Case& c : cases) {
        const HostOptions options = ParseHostOptions(c.arguments);
        // Needs at least one argument in every row of the table.
        SCOPED_TRACE(c.arguments.front());
        EXPECT_EQ(options.action, Action::kRun);
        EXPECT_EQ(options.emulated, c.emulated);
        EXPECT_EQ(options.reset, c.reset);
        EXPECT_EQ(options.pngFile, c.pngFile);
        EXPECT_EQ(options.dosArguments, c.dosArguments);
    }
}

// Unlike --png, --color never consumes the next argument, because its value may be left out:
// "--color /D" must not take the program's switch for a value. Of several, the last one counts, so
// never followed by auto is Auto.
TEST(HostOptions, ColorTakesAutoAlwaysOrNeverAfterAnEqualsSignAndAloneMeansAlways) {
    struct Case {
        Arguments arguments;
        ColourWhen colour;
        Arguments dosArguments;
    };
    const Case cases[] = {
        {{"/T"}, ColourWhen::Auto, {"/T"}},
        {{"--color=always", "/T"}, ColourWhen::Always, {"/T"}},
        {{"--color=never", "/T"}, ColourWhen::Never, {"/T"}},
        {{"--color=never", "--color=auto"}, ColourWhen::Auto, {}},
        {{"--color", "/D"}, ColourWhen::Always, {"/D"}},
        // The value comes after "=" only: the next argument stays the program's.
        {{"--color", "never"}, ColourWhen::Always, {"never"}},
        {{"/R", "1", "--color=never"}, ColourWhen::Never, {"/R", "1"}},
    };
    for (const Case& c : cases) {
        const HostOptions options = ParseHostOptions(c.arguments);
        SCOPED_TRACE(c.arguments.front());
        EXPECT_EQ(options.action, Action::kRun);
        EXPECT_EQ(options.colour, c.colour);
        EXPECT_EQ(options.dosArguments, c.dosArguments);
    }
}

// Reading goes from left to right and the first option that settles the action wins. "--help
// --bogus" is therefore help without an error, while "--bogus=1 --help" is an error, whose message
// names the option without its "=1".
TEST(HostOptions, HelpVersionAndTheFirstMistakeEndTheReadingWhereTheyStand) {
    struct Case {
        Arguments arguments;
        Action action;
        std::string error;
    };
    // Names must match in full and in case: "--hel" is unknown here, where getopt_long would
    // accept it as short for --help. A bare "=" counts as a value, so "--version=" is refused, and
    // for --png an empty name is the same mistake as none.
    const Case cases[] = {
        {{"--help"}, Action::kHelp, ""},
        {{"-h"}, Action::kHelp, ""},
        {{"/T", "-h", "/R", "1"}, Action::kHelp, ""},
        {{"--version"}, Action::kVersion, ""},
        {{"--version", "--help"}, Action::kVersion, ""},
        {{"--help", "--bogus"}, Action::kHelp, ""},
        {{"--bogus"}, Action::kUsageError, "unknown option '--bogus'"},
        {{"/T", "--bogus=1", "--help"}, Action::kUsageError, "unknown option '--bogus'"},
        {{"--Help"}, Action::kUsageError, "unknown option '--Help'"},
        {{"--hel"}, Action::kUsageError, "unknown option '--hel'"},
        {{"---help"}, Action::kUsageError, "unknown option '---help'"},
        {{"--png"}, Action::kUsageError, "option '--png' needs a file name"},
        {{"--png="}, Action::kUsageError, "option '--png' needs a file name"},
        {{"--png", ""}, Action::kUsageError, "option '--png' needs a file name"},
        {{"--emulated=yes"}, Action::kUsageError, "option '--emulated' takes no value"},
        {{"--reset=1"}, Action::kUsageError, "option '--reset' takes no value"},
        {{"--help=all"}, Action::kUsageError, "option '--help' takes no value"},
        {{"--version="}, Action::kUsageError, "option '--version' takes no value"},
        {{"--color="}, Action::kUsageError,
         "option '--color' takes auto, always or never, not ''"},
        {{"--color=yes"}, Action::kUsageError,
         "option '--color' takes auto, always or never, not 'yes'"},
        {{"--color=Always"}, Action::kUsageError,
         "option '--color' takes auto, always or never, not 'Always'"},
        {{"--colour=always"}, Action::kUsageError, "unknown option '--colour'"},
    };
    for (const Case& c : cases) {
        const HostOptions options = ParseHostOptions(c.arguments);
        SCOPED_TRACE(c.arguments.back());
        EXPECT_EQ(options.action, c.action);
        EXPECT_EQ(options.error, c.error);
    }
}

// Each item is looked for as exact text anywhere in the usage, so a changed spacing in "/W n r g
// b" fails too. An option added to the parser has to be added to this list by hand.
TEST(HostOptions, TheUsageNamesEveryHostOptionAndEverySwitch) {
    const std::string usage = HostUsage();
    // With 0 as its position, rfind can match only at the very start, which makes this a test of
    // the prefix.
    EXPECT_EQ(usage.rfind("usage: textpal [host options] [switches]\n", 0), 0u) << usage;
    for (const char* item : {"-h, --help", "--version", "--emulated", "--reset", "--png FILE",
                             "--color=WHEN", "auto", "always", "never",
                             "'/?'", "/T", "/I", "/B", "/R n", "/W n r g b", "/F n", "/D"}) {
        EXPECT_NE(usage.find(item), std::string::npos) << item;
    }
}

// The version text and the help screen are made separately, so both are compared with
// kTextpalVersion, which keeps them from drifting apart.
TEST(HostOptions, TheVersionIsTheOneTheProgramsHelpScreenShowsAndNamesTheRevisionBuiltFrom) {
    const std::string version = VersionText();
    const std::string revision = kTextpalRevision;
    // The revision line is there only if the build has a revision; without one the version line is
    // followed directly by the blank line. The parentheses are needed, since + binds tighter than
    // the conditional operator.
    const std::string first_lines = std::string("textpal ") + kTextpalVersion + "\n" +
                                    (revision.empty() ? "" : "revision " + revision + "\n") + "\n";
    EXPECT_EQ(version.rfind(first_lines, 0), 0u) << version;
    EXPECT_EQ(version.back(), '\n');

    std::ostringstream screen;
    std::ostringstream notes;
    // The PC is powered on first, so that nothing left by an earlier run shows on the screen.
    // ColourDepth::None is asked for because the banner is compared as plain text. The run must
    // succeed before its output is worth reading, hence ASSERT.
    ASSERT_EQ(RunOnEmulatedPc(FreshPc(), {{"/?"}, "C:\\textpal", ColourDepth::None, ""}, screen, notes), 0);
    // The first line without its line feed; if there were none, find gives npos and the whole
    // output is compared.
    const std::string banner = screen.str().substr(0, screen.str().find('\n'));
    EXPECT_EQ(banner, std::string("DAV Ivoz Irer Uzerevi Vuzevuz ") + kTextpalVersion);
}

}  // namespace
