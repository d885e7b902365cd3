// SPDX-License-Identifier: MIT
#include "host/cli/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TailCase {
    std::vector<std::string> arguments;
    std::string tail;
};

TEST(CommandTail, EachArgumentFollowsOneBlankAsCommandComPassesIt) {
    const TailCase cases[] = {
        {{}, ""},
        {{"/T"}, " /T"},
        {{"/W", "1", "63", "0", "0"}, " /W 1 63 0 0"},
        {{"/r", "0x0F"}, " /r 0x0F"},
        {{"\"a b\"", "c"}, " \"a b\" c"},
    };
    for (const TailCase& c : cases) {
        const CommandTail tail = MakeCommandTail(c.arguments);
        EXPECT_EQ(tail.text, c.tail);
        EXPECT_FALSE(tail.cut) << c.tail;
    }
}

TEST(CommandTail, IsCutAt126CharactersAndSaysSo) {
    // " " + 125 characters is exactly 126: still whole.
    const CommandTail fits = MakeCommandTail({std::string(125, 'x')});
    EXPECT_EQ(fits.text.size(), 126u);
    EXPECT_FALSE(fits.cut);

    const CommandTail oneTooMany = MakeCommandTail({std::string(126, 'x')});
    EXPECT_EQ(oneTooMany.text, " " + std::string(125, 'x'));
    EXPECT_TRUE(oneTooMany.cut);

    const CommandTail tooLong = MakeCommandTail({std::string(100, 'a'), std::string(100, 'b')});
    EXPECT_TRUE(tooLong.cut);
    EXPECT_EQ(tooLong.text, " " + std::string(100, 'a') + " " + std::string(24, 'b'));
}

std::string Repeated(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) repeated += text;
    return repeated;
}

TEST(CommandTail, CountsCharactersInCp437NotBytesOfUtf8) {
    // 125 "é" are 250 bytes of UTF-8 but 125 characters for DOS: they fit whole.
    const CommandTail fits = MakeCommandTail({Repeated("é", 125)});
    EXPECT_EQ(fits.text, " " + std::string(125, '\x82'));
    EXPECT_FALSE(fits.cut);

    // A cut after the conversion falls between characters, never inside one.
    const CommandTail cut = MakeCommandTail({"/R", Repeated("€é", 100)});
    EXPECT_EQ(cut.text, " /R " + Repeated("?\x82", 61));
    EXPECT_TRUE(cut.cut);
}

TEST(CommandTail, ArgumentsReachTheProgramInCp437) {
    const TailCase cases[] = {
        {{"/R", "é"}, " /R \x82"},
        {{"Ünïcödé"}, " \x9A" "n\x8B" "c\x94" "d\x82"},
        {{"░▒▓█", "┌─┐", "αß", "£¥", "½", "\u00A0"},
         " \xB0\xB1\xB2\xDB \xDA\xC4\xBF \xE0\xE1 \x9C\x9D \xAB \xFF"},
        // The screen glyphs of the codes below 20h and of 7Fh are those codes.
        {{"☺♥", "⌂"}, " \x01\x03 \x7F"},
        // Characters CP437 lacks: one "?" each, whatever their length in UTF-8.
        {{"€", "✓x", "😀", "ā"}, " ? ?x ? ?"},
        // Not UTF-8 (Latin-1 "é", a stray continuation byte, a cut sequence): "?" for each piece.
        {{"\xE9t\xE9", "\x80" "a", "\xE2\x82", "\xE2\x82" "z", "\xC3"}, " ?t? ?a ? ?z ?"},
        // ASCII, control characters included, is passed as it is.
        {{"$1F", "a\tb", "~"}, " $1F a\tb ~"},
    };
    for (const TailCase& c : cases) {
        const CommandTail tail = MakeCommandTail(c.arguments);
        EXPECT_EQ(tail.text, c.tail) << c.arguments.front();
        EXPECT_FALSE(tail.cut);
    }
}

TEST(DosProgramPath, IsTheHostPathOnDriveCWithBackslashesAndCaseKept) {
    const std::pair<std::string, std::string> cases[] = {
        {"/usr/local/bin/textpal", "C:\\usr\\local\\bin\\textpal"},
        {"/work/Build-Dir/TextPal", "C:\\work\\Build-Dir\\TextPal"},
        {"/textpal", "C:\\textpal"},
    };
    for (const auto& [host, dos] : cases) EXPECT_EQ(DosProgramPath(host), dos);
}

TEST(DosProgramPath, IsCutAt255Characters) {
    const std::string path = DosProgramPath("/" + std::string(300, 'd') + "/textpal");
    EXPECT_EQ(path, "C:\\" + std::string(252, 'd'));
}

TEST(ExecutablePath, IsTheAbsolutePathOfTheRunningProgram) {
    const std::string path = ExecutablePath("ignored");
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    EXPECT_NE(path.find("host_tests"), std::string::npos) << path;
}

}  // namespace
