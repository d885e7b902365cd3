// SPDX-License-Identifier: MIT
// Text streams: how statements hand the buffer to the device, the opens, reading, and I/O
// errors.
#include "runtime/text_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/emu/machine.h"
#include "runtime/runtime_fixture.h"

namespace {

using Events = std::vector<std::string>;

// Drives the stream layer from inside a process and checks what it asks of a device and how it
// reports errors. Tests on the recording device read its log; tests on the standard handles read
// the DOS output. The tests share this one stream, so each that uses it binds or assigns it first.
// A failed read or open leaves an error for TakeIoResult, while a failed write statement ends the
// process, so its effects are checked after RunProcess.
TextStream stream;

struct StatementCase {
    uint16_t length;
    bool lineEnd;
    Events expected;
};

TEST_F(RuntimeTest, AStatementHandsOverEveryFullBufferThenFlushesTheRest) {
    // The buffer holds 128 characters: 300 = 128 + 128 + 44. A text of exactly 128 is handed over
    // as soon as the buffer is full, and the flush at the end of the statement finds 0. With 127
    // characters the CR fills the buffer and the LF is flushed alone.
    const StatementCase cases[] = {
        {300, false, {"inout 128", "inout 128", "flush 44"}},
        {128, false, {"inout 128", "flush 0"}},
        {127, true, {"inout 128", "flush 1"}},
        {10, true, {"flush 12"}},
        {0, true, {"flush 2"}},
        {0, false, {"flush 0"}},
    };
    for (const StatementCase& c : cases) {
        SetUp();
        static const StatementCase* current;
        static std::string text;
        current = &c;
        text.clear();
        // The letters repeat every 26 characters, which does not divide 128, so a buffer handed
        // over twice or in the wrong order would change the text.
        for (uint16_t i = 0; i < c.length; ++i) text += static_cast<char>('A' + i % 26);
        RunProcess([] {
            BindRecordingDevice(stream);
            OpenForWriting(stream);
            // Removes the entry of the open, which is not part of the statement.
            Recorder().log.clear();
            if (current->lineEnd) {
                WriteLine(stream, text.c_str());
            } else {
                Write(stream, text.c_str());
            }
        });
        EXPECT_EQ(Recorder().log, c.expected) << c.length;
        EXPECT_EQ(Recorder().written, text + (c.lineEnd ? "\r\n" : "")) << c.length;
    }
}

struct OpenCase {
    const char* name;
    void (*open)(TextStream&);
    uint16_t mode;
};

TEST_F(RuntimeTest, AnOpenSetsTheModeAndEmptiesTheBufferBeforeTheDevicesOpen) {
    const OpenCase cases[] = {
        {"reading", OpenForReading, kStreamInput},
        {"writing", OpenForWriting, kStreamOutput},
        {"appending", OpenForAppending, kStreamInOut},
    };
    for (const OpenCase& c : cases) {
        SetUp();
        static const OpenCase* current;
        current = &c;
        RunProcess([] {
            BindRecordingDevice(stream);
            // Values other than 0, so that the "pos 0 end 0" in the log proves that the open reset
            // them before it called the device.
            stream.BufPos = 7;
            stream.BufEnd = 9;
            current->open(stream);
        });
        EXPECT_EQ(Recorder().log, Events{"open " + Hex4(c.mode) + " pos 0 end 0"}) << c.name;
    }
}

TEST_F(RuntimeTest, OpeningAnOpenStreamClosesItFirst) {
    RunProcess([] {
        BindRecordingDevice(stream);
        OpenForWriting(stream);
        // Leaves the three characters in the buffer without a flush; the next open has to hand
        // them over before it closes the stream.
        WritePiece(stream, "abc");
        OpenForReading(stream);
        OpenForAppending(stream);
    });
    // Only the close of the output stream is preceded by an "inout"; the close of the input stream
    // has nothing to hand over.
    EXPECT_EQ(Recorder().log, (Events{"open D7B2 pos 0 end 0", "inout 3", "close",
                                      "open D7B1 pos 0 end 0", "close", "open D7B3 pos 0 end 0"}));
    EXPECT_EQ(Recorder().written, "abc");
}

TEST_F(RuntimeTest, AppendingToTheStandardOutputWritesToHandle1) {
    RunProcess([] {
        AssignStream(stream, "");
        OpenForAppending(stream);
        // The device's open is called with kStreamInOut, yet the stream ends up as plain output.
        EXPECT_EQ(stream.Mode, kStreamOutput);
        EXPECT_EQ(stream.Handle, 1);
        WriteLine(stream, "appended");
    });
    EXPECT_EQ(emu::Pc().DosOutput(), "appended\r\n");
}

TEST_F(RuntimeTest, ANamedFileIsNotFoundAndItsStreamStaysClosed) {
    RunProcess([] {
        AssignStream(stream, "PALETTE.DAT");
        OpenForReading(stream);
        EXPECT_EQ(TakeIoResult(), 2);
        EXPECT_EQ(stream.Mode, kStreamClosed);
        // Taking the result clears it, so the second call finds no error.
        EXPECT_EQ(TakeIoResult(), 0);
    });
}

TEST_F(RuntimeTest, ReadingDeliversTheDevicesCharactersThenFindsTheEnd) {
    RunProcess([] {
        BindRecordingDevice(stream);
        Recorder().input = "ab";
        OpenForReading(stream);
        uint8_t ch = 0;
        // The buffer is still empty here, so the question itself causes the first read, and it
        // must not use up the 'a'.
        EXPECT_FALSE(AtEndOfStream(stream));
        EXPECT_TRUE(ReadChar(stream, ch));
        EXPECT_EQ(ch, 'a');
        EXPECT_TRUE(ReadChar(stream, ch));
        EXPECT_EQ(ch, 'b');
        // Both characters are used up, so this asks the device again, gets none and reports the
        // end. Reaching the end is not an error, as the last check shows.
        EXPECT_TRUE(AtEndOfStream(stream));
        EXPECT_FALSE(ReadChar(stream, ch));
        EXPECT_EQ(TakeIoResult(), 0);
    });
}

TEST_F(RuntimeTest, TheStandardInputWithNothingToReadIsAtItsEnd) {
    RunProcess([] {
        uint8_t ch = 0;
        EXPECT_TRUE(AtEndOfStream(StandardInput()));
        EXPECT_FALSE(ReadChar(StandardInput(), ch));
        EXPECT_EQ(TakeIoResult(), 0);
    });
}

TEST_F(RuntimeTest, ReadingAStreamNotOpenForInputIsError104UntilTaken) {
    RunProcess([] {
        uint8_t ch = 0;
        EXPECT_FALSE(ReadChar(StandardOutput(), ch));
        EXPECT_EQ(TakeIoResult(), 104);
        EXPECT_EQ(TakeIoResult(), 0);
        AssignStream(stream, "");
        // A stream that is not open counts as being at its end, so a loop that reads until the end
        // stops, and the error tells why.
        EXPECT_TRUE(AtEndOfStream(stream));
        EXPECT_EQ(TakeIoResult(), 104);
    });
}

struct FailingStatementCase {
    const char* name;
    void (*statement)();
    uint8_t code;
    const char* codeText;
    std::string output;  // what reached the standard output handle before the message
};

TEST_F(RuntimeTest, AFailingStatementEndsTheProgramAsARunTimeError) {
    const FailingStatementCase cases[] = {
        {"write to a closed stream",
         [] {
             AssignStream(stream, "");
             Write(stream, "x");
         },
         105, "105", ""},
        {"empty statement on a closed stream",
         [] {
             AssignStream(stream, "");
             // A statement without any pieces is checked as well, so the error does not depend on
             // having characters to write.
             Write(stream);
         },
         105, "105", ""},
        {"line to an input stream", [] { WriteLine(StandardInput(), "x"); }, 105, "105", ""},
        {"statement after an untaken read error",
         [] {
             uint8_t ch;
             // Leaves error 104 untaken. The next write statement ends the process with it,
             // although its own stream is open and its text would have gone through.
             ReadChar(StandardOutput(), ch);
             WriteLine(StandardOutput(), "lost");
         },
         104, "104", ""},
        {"statement after an untaken open error",
         [] {
             // Comes out before the failure and so stands in front of the message; the text of the
             // last statement does not.
             Write(StandardOutput(), "shown ");
             AssignStream(stream, "MISSING.TXT");
             OpenForAppending(stream);
             WriteLine(StandardOutput(), "lost");
         },
         2, "002", "shown "},
    };
    for (const FailingStatementCase& c : cases) {
        SetUp();
        static const FailingStatementCase* current;
        current = &c;
        const uint8_t exitCode = RunProcess([] {
            current->statement();
            Recorder().log.push_back("went on");
        });
        EXPECT_EQ(exitCode, c.code) << c.name;
        // An empty log shows that control never came back from the failing statement.
        EXPECT_TRUE(Recorder().log.empty()) << c.name;
        EXPECT_EQ(WithPlaceMasked(emu::Pc().DosOutput()),
                  c.output + RunErrorMessage(c.codeText, "XXXX"))
            << c.name;
    }
}

TEST_F(RuntimeTest, ADeviceFailureMidStatementDropsTheRestOfTheStatement) {
    const uint8_t exitCode = RunProcess([] {
        BindRecordingDevice(stream);
        OpenForWriting(stream);
        Recorder().log.clear();
        Recorder().failInOutWith = 29;
        // The first 128 characters meet failure 29. The other 172, the second piece and the
        // closing flush never reach the device, so the log has a single entry.
        Write(stream, std::string(300, 'x').c_str(), "more");
    });
    EXPECT_EQ(exitCode, 29);
    EXPECT_EQ(Recorder().log, Events{"inout 128"});
}

void StepThatClearsTheFault() { emu::Pc().FailHandleWrites(0); }

TEST_F(RuntimeTest, AFailedWriteToTheStandardOutputHandleIsReportedWithItsDosError) {
    // Set before the process starts; error 29 of DOS then becomes both the exit code and the
    // number in the message.
    emu::Pc().FailHandleWrites(29);
    const uint8_t exitCode = RunProcess([] {
        // The fault clears before the end, so that the message gets out.
        SetExitChainHead(StepThatClearsTheFault);
        WriteLine(StandardOutput(), "lost");
    });
    EXPECT_EQ(exitCode, 29);
    EXPECT_EQ(WithPlaceMasked(emu::Pc().DosOutput()), RunErrorMessage("029", "XXXX"));
}

// Two statements in different places of the code, each writing to a closed stream.
__attribute__((noinline)) void FirstFailingStatement() { Write(stream, "first"); }
// Kept out of line so that each of the two statements has one fixed place in the code, apart from
// the other's.
__attribute__((noinline)) void SecondFailingStatement() { Write(stream, "second"); }

std::string FailureMessage(void (*statement)()) {
    static void (*current)();
    current = statement;
    // One test calls this function several times, and each call needs a machine without earlier
    // output.
    emu::Pc().PowerOn();
    RunBare([] {
        ProcessStartup(nullptr, 0);
        AssignStream(stream, "");
        // Ends the process itself by failing, so no Halt follows it.
        current();
    });
    return emu::Pc().DosOutput();
}

TEST_F(RuntimeTest, TheRunErrorPlaceIsThatOfTheFailingStatement) {
    const std::string first = FailureMessage(FirstFailingStatement);
    EXPECT_EQ(WithPlaceMasked(first), RunErrorMessage("105", "XXXX"));
    // The place depends on the code layout and is not known in advance. The same statement has to
    // give the same message again, and the other statement a different one.
    EXPECT_EQ(FailureMessage(FirstFailingStatement), first);
    EXPECT_NE(FailureMessage(SecondFailingStatement), first);
}

}  // namespace
