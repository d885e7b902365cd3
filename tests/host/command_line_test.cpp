#include "host/command_line.h"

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

TEST(CommandTail, IsCutAt127CharactersAndSaysSo) {
    // " " + 126 characters is exactly 127: still whole.
    const CommandTail fits = MakeCommandTail({std::string(126, 'x')});
    EXPECT_EQ(fits.text.size(), 127u);
    EXPECT_FALSE(fits.cut);

    const CommandTail tooLong = MakeCommandTail({std::string(100, 'a'), std::string(100, 'b')});
    EXPECT_TRUE(tooLong.cut);
    EXPECT_EQ(tooLong.text, " " + std::string(100, 'a') + " " + std::string(25, 'b'));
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
