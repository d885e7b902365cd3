// SPDX-License-Identifier: MIT
// Splitting the DOS command tail into arguments, and argument 0, the program's path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front/arguments.h"
#include "platform/emu/machine.h"
#include "platform/platform.h"
#include "support/program_run.h"
#include "support/text_convert.h"
#include "support/case_names.h"

namespace {

// Arguments 1..count as the program sees them, and the text past the last one, for a run with
// the command tail; prepare runs first, inside the process.
struct SeenArguments {
    std::vector<std::string> arguments;
    std::string pastLast;
};

// The body runs inside the emulated process that RunBare starts with the given tail, and fills
// seen by reference. The argument texts are turned into host strings there, so the tests compare
// plain std::string values after the run.
SeenArguments ArgumentsOfRun(const std::string& tail, const std::function<void()>& prepare) {
    SeenArguments seen;
    RunBare(
        [&] {
            // This has to come before ArgumentCount(), so that a length byte or tail that prepare
            // pokes into the PSP is what gets split.
            prepare();
            const int16_t count = ArgumentCount();
            for (int16_t i = 1; i <= count; ++i) {
                seen.arguments.push_back(ToString(ArgumentText(i)));
            }
            // One index past the end must give an empty text; CommandTailSplit checks this for
            // every tail.
            seen.pastLast = ToString(ArgumentText(static_cast<int16_t>(count + 1)));
        },
        tail);
    return seen;
}

struct SplitCase {
    std::string tail;
    std::vector<std::string> arguments;
};

class CommandTailSplit : public ::testing::TestWithParam<SplitCase> {};

// Every character up to the space separates, so 01h and 1Fh split "a", "b" and "c" just as blanks
// do, and runs of separators give no empty arguments. Quotes do not group: "a b" in quotes becomes
// two arguments that keep their quote characters. Bytes from 80h up belong to an argument, which a
// signed comparison with the space would get wrong.
TEST_P(CommandTailSplit, GivesTheRunsOfNonSeparators) {
    const SplitCase& c = GetParam();
    emu::Pc().PowerOn();
    const SeenArguments seen = ArgumentsOfRun(c.tail, [] {});
    EXPECT_EQ(seen.arguments, c.arguments);
    EXPECT_EQ(seen.pastLast, "");
}

// The literal with 01h and 1Fh is written in pieces because a hex escape takes in every hex digit
// after it: "\x01b" would be the single character 1Bh.
INSTANTIATE_TEST_SUITE_P(
    Tails, CommandTailSplit,
    ::testing::Values(
        SplitCase{"", {}}, SplitCase{"   ", {}}, SplitCase{" /W 1 63 0 0", {"/W", "1", "63", "0", "0"}},
        SplitCase{"\t/T\t\t/r   5  ", {"/T", "/r", "5"}},
        SplitCase{"a\x01" "b\x1f" "c d", {"a", "b", "c", "d"}},
        SplitCase{"\"5\" \"a b\"", {"\"5\"", "\"a", "b\""}},
        SplitCase{"\x80\xff \xb0x", {"\x80\xff", "\xb0x"}},
        SplitCase{"/t/T", {"/t/T"}}),
    NameByField<&SplitCase::tail>());

TEST(CommandTail, OnlyTheCharactersCountedByTheLengthByteAreLookedAt) {
    emu::Pc().PowerOn();
    const SeenArguments seen =
        ArgumentsOfRun("abc def", [] { PokeByte(ProgramSegment(), 0x80, 5); });  // "abc d"
    EXPECT_EQ(seen.arguments, (std::vector<std::string>{"abc", "d"}));
}

// The first 127 characters are 63 x's, the blank at index 63 and 63 more x's. If the length byte
// of 200 were believed, the second argument would have 136 x's.
TEST(CommandTail, IsNeverReadPast127Characters) {
    emu::Pc().PowerOn();
    const SeenArguments seen = ArgumentsOfRun("", [] {
        // A damaged length byte: the tail area holds 127 characters at most.
        const uint16_t psp = ProgramSegment();
        PokeByte(psp, 0x80, 200);
        // The fill goes on to offset 81h + 199 = 148h, past the 256 bytes of the PSP, so that
        // reading too far would find more x's and lengthen the second argument.
        for (uint16_t i = 0; i < 200; ++i) {
            PokeByte(psp, static_cast<uint16_t>(0x81 + i), i == 63 ? ' ' : 'x');
        }
    });
    EXPECT_EQ(seen.arguments, (std::vector<std::string>{std::string(63, 'x'), std::string(63, 'x')}));
}

TEST(ProgramPathArgument, IsThePathAfterTheEnvironmentUnderDos3AndLater) {
    struct PathCase {
        uint8_t dosMajor;
        std::string path;
        std::string expected;
    };
    const PathCase cases[] = {
        {5, "C:\\UTIL\\SAMPLE.EXE", "C:\\UTIL\\SAMPLE.EXE"},
        {3, "A:\\TEXTPAL.COM", "A:\\TEXTPAL.COM"},
        {2, "C:\\UTIL\\SAMPLE.EXE", ""},
    };
    for (const PathCase& c : cases) {
        emu::Pc().PowerOn();
        emu::Pc().SetDosMajorVersion(c.dosMajor);
        emu::Pc().SetProgramPath(c.path);
        // A start value other than "" keeps the DOS 2 case from passing when the body never ran.
        std::string seen = "unset";
        RunBare([&] { seen = ToString(ArgumentText(0)); }, "/T");
        EXPECT_EQ(seen, c.expected) << "DOS " << int(c.dosMajor);
    }
}

TEST(ProgramPathArgument, SkipsEveryEnvironmentString) {
    // Environments of our own: two variables, and none at all (the block is its empty end
    // string alone); then the word after the block's end and the path.
    const std::string environments[] = {
        std::string("COMSPEC=C:\\COMMAND.COM\0PATH=C:\\DOS\0\0", 36),
        std::string(1, '\0'),
    };
    for (const std::string& environment : environments) {
        emu::Pc().PowerOn();
        std::string seen;
        RunBare([&] {
            constexpr uint16_t kEnvironment = 0x7000;
            // The strings are built with explicit lengths because they hold zero bytes, at which a
            // plain literal would end. The path starts at offset 36 + 2 = 38 in the first block
            // and at 1 + 2 = 3 in the second.
            const std::string block = environment + std::string("\x01\x00", 2) +
                                      "D:\\TOOLS\\TP.COM" + std::string(1, '\0');
            for (size_t i = 0; i < block.size(); ++i) {
                PokeByte(kEnvironment, static_cast<uint16_t>(i), static_cast<uint8_t>(block[i]));
            }
            // The word at PSP offset 2Ch is the environment's segment; it must point to the new
            // block before argument 0 is asked for.
            PokeWord(ProgramSegment(), 0x2C, kEnvironment);
            seen = ToString(ArgumentText(0));
        });
        EXPECT_EQ(seen, "D:\\TOOLS\\TP.COM") << environment.size() << "-byte environment";
    }
}

// The path has 3 + 300 = 303 characters, of which "C:\" and 252 D's remain.
TEST(ProgramPathArgument, IsCutAt255Characters) {
    emu::Pc().PowerOn();
    const std::string longPath = "C:\\" + std::string(300, 'D');
    emu::Pc().SetProgramPath(longPath);
    std::string seen;
    RunBare([&] { seen = ToString(ArgumentText(0)); });
    EXPECT_EQ(seen, longPath.substr(0, 255));
}

}  // namespace
