// SPDX-License-Identifier: MIT
// The textpal program as a user runs it: its options, arguments, output and exit status.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/revision.h"

extern char** environ;

namespace {

struct Finished {
    int status;  // as waitpid gives it
    std::string output;
    std::string errors;
};

std::string ReadWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// This process's environment with the variables of `changes` ("NAME=value") set, and those of
// `unset` removed.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes,
                                         const std::vector<std::string>& unset) {
    std::vector<std::string> environment;
    const auto named = [](const std::string& entry, const std::string& name) {
        return entry.compare(0, name.size() + 1, name + "=") == 0;
    };
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        bool replaced = false;
        for (const std::string& change : changes) {
            replaced = replaced || named(variable, change.substr(0, change.find('=')));
        }
        for (const std::string& name : unset) replaced = replaced || named(variable, name);
        if (!replaced) environment.push_back(variable);
    }
    environment.insert(environment.end(), changes.begin(), changes.end());
    return environment;
}

// Runs textpal with arguments; its standard output goes to outputPath, or to a pipe that nobody
// reads when outputPath is empty. Standard error is captured. The environment is this process's,
// less the variables that decide on colour unless `environment` names them ("NAME=value").
Finished RunTextpal(const std::vector<std::string>& arguments,
                    const std::string& outputPath = "",
                    const std::vector<std::string>& environment = {}) {
    char folder[] = "/tmp/textpal-command-XXXXXX";
    EXPECT_NE(mkdtemp(folder), nullptr);
    const std::string errorsPath = std::string(folder) + "/errors";
    const std::string capturedPath = std::string(folder) + "/output";

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int unreadPipe[2] = {-1, -1};
    if (outputPath.empty()) {
        EXPECT_EQ(pipe(unreadPipe), 0);
        close(unreadPipe[0]);  // the reader is gone before the program starts
        posix_spawn_file_actions_adddup2(&actions, unreadPipe[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, unreadPipe[1]);
    } else {
        const std::string& path = outputPath == "capture" ? capturedPath : outputPath;
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, path.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorsPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The program starts with SIGPIPE as a shell leaves it: at its default.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // In a session of its own, without a controlling terminal: the tests' terminal, if they run
    // on one, is not textpal's.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);

    std::vector<char*> argv = {const_cast<char*>(TEXTPAL_PROGRAM)};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t child = -1;
    std::vector<std::string> variables =
        EnvironmentWith(environment, {"NO_COLOR", "CLICOLOR_FORCE", "COLORTERM"});
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&child, TEXTPAL_PROGRAM, &actions, &attributes, argv.data(), envp.data()),
              0);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (unreadPipe[1] >= 0) close(unreadPipe[1]);
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);

    Finished finished{status, ReadWhole(capturedPath), ReadWhole(errorsPath)};
    unlink(errorsPath.c_str());
    unlink(capturedPath.c_str());
    rmdir(folder);
    return finished;
}

int ExitStatus(const Finished& finished) {
    EXPECT_TRUE(WIFEXITED(finished.status)) << finished.status;
    return WEXITSTATUS(finished.status);
}

bool StartsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

TEST(TextpalCommand, HelpAndVersionGoToStandardOutputAndExit0) {
    for (const char* help : {"--help", "-h"}) {
        const Finished finished = RunTextpal({"/T", help}, "capture");
        EXPECT_EQ(ExitStatus(finished), 0) << help;
        EXPECT_TRUE(StartsWith(finished.output, "usage: textpal [host options] [switches]\n"))
            << finished.output;
        EXPECT_EQ(finished.errors, "");
    }
    const Finished version = RunTextpal({"--version"}, "capture");
    EXPECT_EQ(ExitStatus(version), 0);
    // The git revision only when built in the sources' own checkout (kTextpalRevision is empty
    // otherwise).
    const std::string revision = kTextpalRevision;
    EXPECT_TRUE(StartsWith(version.output, "textpal 0.10 (beta)\n" +
                                               (revision.empty() ? "" : "revision " + revision + "\n") +
                                               "\nCopyright"))
        << version.output;
    EXPECT_EQ(version.errors, "");
    // The licence, and the notice of the VGA font whose glyphs the program carries, whole.
    EXPECT_NE(version.output.find("free software under the MIT licence"), std::string::npos)
        << version.output;
    const std::string notice = ReadWhole(TEXTPAL_NOTICE_FILE);
    ASSERT_GT(notice.size(), 0u);
    EXPECT_NE(version.output.find(notice), std::string::npos) << version.output;
}

TEST(TextpalCommand, ColourGoesIntoAFileWhenTheOptionOrCliColorForceAsksAndNotOtherwise) {
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
        const char* colour;  // the SGR colour that must show, or nullptr for no escape at all
    };
    const Case cases[] = {
        {{"/R", "1"}, {}, nullptr},
        {{"--color=auto", "/R", "1"}, {}, nullptr},
        {{"--color=always", "/R", "1"}, {}, "38;5;"},
        {{"--color", "/R", "1"}, {}, "38;5;"},
        {{"--color=always", "/R", "1"}, {"COLORTERM=truecolor"}, "38;2;"},
        {{"--color=always", "/R", "1"}, {"NO_COLOR=1"}, "38;5;"},
        {{"--color=never", "/R", "1"}, {"CLICOLOR_FORCE=1"}, nullptr},
        {{"/R", "1"}, {"CLICOLOR_FORCE=1"}, "38;5;"},
        {{"/R", "1"}, {"CLICOLOR_FORCE=1", "TERM=dumb"}, "38;5;"},
        {{"/R", "1"}, {"CLICOLOR_FORCE=0"}, nullptr},
        {{"/R", "1"}, {"CLICOLOR_FORCE="}, nullptr},
        {{"/R", "1"}, {"CLICOLOR_FORCE=1", "NO_COLOR=1"}, nullptr},
    };
    for (const Case& c : cases) {
        const Finished finished = RunTextpal(c.arguments, "capture", c.environment);
        SCOPED_TRACE(c.arguments.front() + (c.environment.empty() ? "" : " " + c.environment[0]));
        EXPECT_EQ(ExitStatus(finished), 0);
        EXPECT_EQ(finished.errors, "");
        EXPECT_NE(finished.output.find("0x00 0x00 0x2A"), std::string::npos) << finished.output;
        if (c.colour == nullptr) {
            EXPECT_EQ(finished.output, "0x00 0x00 0x2A\n");
        } else {
            EXPECT_NE(finished.output.find(std::string("\x1b[0;") + c.colour), std::string::npos)
                << finished.output;
            // The screen drawn in the file, with no question for a terminal among it.
            EXPECT_EQ(finished.output.find("\x1b]"), std::string::npos) << finished.output;
        }
    }
}

TEST(TextpalCommand, AnOptionItCannotUseGivesTheUsageOnStandardErrorAndExit2) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--bogus", "/T"}, "textpal: unknown option '--bogus'\n"},
        {{"/T", "--png"}, "textpal: option '--png' needs a file name\n"},
    };
    for (const auto& [arguments, error] : cases) {
        const Finished finished = RunTextpal(arguments, "capture");
        EXPECT_EQ(ExitStatus(finished), 2) << error;
        EXPECT_EQ(finished.output, "");
        EXPECT_TRUE(StartsWith(finished.errors, error + "usage: textpal")) << finished.errors;
    }
}

TEST(TextpalCommand, TheProgramsSwitchesAndItsExitCodeComeThrough) {
    struct Case {
        std::vector<std::string> arguments;
        int exitStatus;
        std::string output;
    };
    const Case cases[] = {
        {{"/X"}, 0, ""},
        {{"/R", "1"}, 0, "0x00 0x00 0x2A\n"},
        {{"--emulated", "/R", "$F"}, 0, "0x3F 0x3F 0x3F\n"},
        {{"/R", "é"}, 1, "ERROR: Color value \"é\" not between 0-15\n"},
        {{"--", "--R"}, 0, ""},
    };
    for (const Case& c : cases) {
        const Finished finished = RunTextpal(c.arguments, "capture");
        EXPECT_EQ(ExitStatus(finished), c.exitStatus) << c.arguments.back();
        EXPECT_EQ(finished.output, c.output);
        EXPECT_EQ(finished.errors, "");
    }
}

TEST(TextpalCommand, OutputThatCannotBeWrittenIsReportedWithExit74) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"/T"}, {"/R", "99"}, {"--help"}, {"--version"}}) {
        const Finished finished = RunTextpal(arguments, "/dev/full");
        EXPECT_EQ(ExitStatus(finished), 74) << arguments.front();
        EXPECT_EQ(finished.errors, "textpal: cannot write the output: No space left on device\n");
    }
}

TEST(TextpalCommand, AReaderThatHasGoneEndsTheProgramBySigpipe) {
    const Finished finished = RunTextpal({"/T"});
    ASSERT_TRUE(WIFSIGNALED(finished.status)) << finished.status;
    EXPECT_EQ(WTERMSIG(finished.status), SIGPIPE);
    EXPECT_EQ(finished.errors, "");
}

// The reset goes to the terminal only (tests/terminal checks it there); without one it says so
// and writes nothing, into a file least of all.
TEST(TextpalCommand, ResetWithoutATerminalSaysSoAndWritesNothing) {
    const Finished finished = RunTextpal({"--reset", "/W", "1", "0", "0", "0"}, "capture");
    EXPECT_EQ(ExitStatus(finished), 2);
    EXPECT_EQ(finished.output, "");
    EXPECT_EQ(finished.errors, "textpal: --reset: no terminal to reset: No such device or address\n");
}

// The PNG's own header: the signature, then the IHDR chunk with the width and the height as
// big-endian 32-bit numbers at bytes 16 and 20.
unsigned PngNumberAt(const std::string& png, size_t at) {
    unsigned value = 0;
    for (size_t i = at; i < at + 4 && i < png.size(); ++i) value = value << 8 | uint8_t(png[i]);
    return value;
}

TEST(TextpalCommand, PngWritesThePictureOfTheScreenBesidesTheOutput) {
    const std::string picture = testing::TempDir() + "textpal-command-" + std::to_string(getpid()) + ".png";
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--png", picture, "/R", "1"}, {"--png=" + picture, "/R", "1"}}) {
        unlink(picture.c_str());
        const Finished finished = RunTextpal(arguments, "capture");
        EXPECT_EQ(ExitStatus(finished), 0) << arguments.front();
        EXPECT_EQ(finished.output, "0x00 0x00 0x2A\n");
        EXPECT_EQ(finished.errors, "");
        const std::string png = ReadWhole(picture);
        EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
        EXPECT_EQ(PngNumberAt(png, 16), 720u);
        EXPECT_EQ(PngNumberAt(png, 20), 400u);
    }
    unlink(picture.c_str());
}

}  // namespace
