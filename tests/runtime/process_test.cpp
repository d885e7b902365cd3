// SPDX-License-Identifier: MIT
// Process start-up and end: the exit chain, exit codes, handlers and run-time error messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/emu/machine.h"
#include "platform/platform.h"
#include "runtime/process.h"
#include "runtime/runtime_fixture.h"
#include "runtime/text_stream.h"

namespace {

using Events = std::vector<std::string>;

// Runs small bodies as whole processes through RunProcess and checks how each one ends: the exit
// code, the DOS output and the order of events. Exit steps, device entries and bodies append to
// the one log of the Recorder, so its order is the order in which the process came apart. Exit
// steps take no arguments; what they need, such as their predecessor, lies in file-level variables
// that have to be set before the chain runs. Checks of the final state come after RunProcess has
// returned.
constexpr uint8_t kHandlerVectors[] = {0x00, 0x23, 0x24};

// Two vectors are equal only when both segment and offset match, which is how the tests tell a
// replaced handler from the original.
struct Vector {
    uint16_t segment;
    uint16_t offset;
    bool operator==(const Vector&) const = default;
};

Vector VectorNow(uint8_t vector) {
    return {emu::Pc().InterruptVectorSegment(vector), emu::Pc().InterruptVectorOffset(vector)};
}

// Exit steps numbered 1..3, installed in that order; each logs itself and, when asked to,
// makes its predecessor the chain's head again.
ExitStep predecessor[4];
bool restoresPredecessor[4];

// An exit step takes no arguments, so the template parameter gives each step a function of its own
// and tells it which slots of the two arrays are its own.
template <int N>
void LoggingStep() {
    Recorder().log.push_back("step " + std::to_string(N));
    if (restoresPredecessor[N]) SetExitChainHead(predecessor[N]);
}

template <int N>
void InstallLoggingStep(bool restores) {
    restoresPredecessor[N] = restores;
    // The old head has to be saved before the next line replaces it, or the rest of the chain
    // could not be found again.
    predecessor[N] = ExitChainHead();
    SetExitChainHead(LoggingStep<N>);
}

struct ChainCase {
    bool secondRestores;
    bool thirdRestores;
    Events expected;
};

TEST_F(RuntimeTest, ExitStepsRunLastInstalledFirstWhileEachRestoresItsPredecessor) {
    // A step that does not restore its predecessor leaves nothing to run after it. In the second
    // case step 3 restores step 2, but step 2 restores nothing, so step 1 is never reached; in the
    // third the chain already ends after step 3.
    const ChainCase cases[] = {
        {true, true, {"step 3", "step 2", "step 1"}},
        {false, true, {"step 3", "step 2"}},
        {true, false, {"step 3"}},
    };
    for (const ChainCase& c : cases) {
        // The fixture has prepared the machine once for the whole test; each case needs a fresh
        // machine and an empty log of its own.
        SetUp();
        const uint8_t exitCode = RunProcess([&c] {
            InstallLoggingStep<1>(true);
            InstallLoggingStep<2>(c.secondRestores);
            InstallLoggingStep<3>(c.thirdRestores);
        });
        EXPECT_EQ(exitCode, kExitNormal);
        EXPECT_EQ(Recorder().log, c.expected);
        EXPECT_EQ(emu::Pc().DosOutput(), "");
    }
}

// The vectors 00h, 23h and 24h as the machine has them before the program runs.
Vector originalVectors[3];
// Has to be called before RunProcess, because the start-up puts the handlers of the process into
// these vectors.
void RememberTheOriginalVectors() {
    for (int i = 0; i < 3; ++i) originalVectors[i] = VectorNow(kHandlerVectors[i]);
}

// Whether the handlers of the process are in place at the moment it is asked.
std::string HandlersState() {
    // One vector with its original value is enough for "without handlers"; the other answer needs
    // all three replaced.
    for (int i = 0; i < 3; ++i) {
        if (VectorNow(kHandlerVectors[i]) == originalVectors[i]) return "without handlers";
    }
    return "with handlers";
}

void StepThatLogsTheHandlers() {
    Recorder().log.push_back("step " + HandlersState());
}

uint16_t CloseThatLogsTheHandlers(TextStream&) {
    Recorder().log.push_back("close " + HandlersState());
    return 0;
}

TEST_F(RuntimeTest, HaltRunsTheStepsThenClosesTheStreamsThenRemovesTheHandlers) {
    RememberTheOriginalVectors();
    const uint8_t exitCode = RunProcess([] {
        BindRecordingDevice(StandardInput());
        OpenForReading(StandardInput());
        BindRecordingDevice(StandardOutput());
        OpenForWriting(StandardOutput());
        StandardOutput().CloseFunc = CloseThatLogsTheHandlers;
        SetExitChainHead(StepThatLogsTheHandlers);
        // Drops the entries of the two opens, so that the log holds the ending alone.
        Recorder().log.clear();
        // Waiting output is shown by the close.
        PutStreamChars(StandardOutput(), reinterpret_cast<const uint8_t*>("abc"), 3);
        Halt(kExitRangeError);
    });
    EXPECT_EQ(exitCode, kExitRangeError);
    // The three characters were put into the buffer without a flush, so they still wait when Halt
    // begins. They reach the device as "inout 3" after the exit step and just before the output's
    // own close, and the handlers are still in place at that close.
    EXPECT_EQ(Recorder().log, (Events{"step with handlers", "close (input)", "inout 3",
                                      "close with handlers"}));
    EXPECT_EQ(Recorder().written, "abc");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(VectorNow(kHandlerVectors[i]), originalVectors[i]) << int(kHandlerVectors[i]);
    }
}

void StepThatWrites() { WriteLine(StandardOutput(), "last words"); }

TEST_F(RuntimeTest, TheRunErrorMessageFollowsWhatTheExitStepsWrote) {
    const uint8_t exitCode = RunProcess([] {
        SetExitChainHead(StepThatWrites);
        Write(StandardOutput(), "before ");
        RunError(7, 0x1234);
    });
    EXPECT_EQ(exitCode, 7);
    // The step's line lands between the body's text and the message, which shows that the message
    // is written after the chain has run.
    EXPECT_EQ(emu::Pc().DosOutput(), "before last words\r\n" + RunErrorMessage("007", "1234"));
}

struct MessageCase {
    uint8_t code;
    uint16_t place;
    const char* codeText;
    const char* placeText;
};

TEST_F(RuntimeTest, RunErrorWritesTheCodeInThreeDigitsAndThePlaceInHexadecimal) {
    const MessageCase cases[] = {
        {7, 0x1A2B, "007", "1A2B"}, {29, 0x0000, "029", "0000"}, {105, 0x00F0, "105", "00F0"},
        {200, 0xABCD, "200", "ABCD"}, {255, 0xFFFF, "255", "FFFF"},
    };
    for (const MessageCase& c : cases) {
        SetUp();
        // Static, so that the lambda, which captures nothing, can reach the case of this round.
        static const MessageCase* current;
        current = &c;
        const uint8_t exitCode = RunProcess([] { RunError(current->code, current->place); });
        EXPECT_EQ(exitCode, c.code);
        EXPECT_EQ(emu::Pc().DosOutput(), RunErrorMessage(c.codeText, c.placeText));
    }
}

struct EndCase {
    const char* name;
    void (*body)();
    uint8_t exitCode;
};

TEST_F(RuntimeTest, EveryEndRunsTheExitChainAndGivesItsExitCode) {
    const EndCase cases[] = {
        {"normal end", [] {}, kExitNormal},
        {"range error", [] { Halt(kExitRangeError); }, kExitRangeError},
        {"Ctrl-Break",
         [] {
             // The key press takes effect at the next platform call, which comes from the Write
             // below. The process ends there, so neither the text nor the log entry after it
             // appears.
             emu::Pc().PressCtrlBreak();
             Write(StandardOutput(), "not shown");
             Recorder().log.push_back("went on after Ctrl-Break");
         },
         kExitCtrlBreak},
    };
    for (const EndCase& c : cases) {
        SetUp();
        static const EndCase* current;
        current = &c;
        const uint8_t exitCode = RunProcess([] {
            InstallLoggingStep<1>(false);
            current->body();
        });
        EXPECT_EQ(exitCode, c.exitCode) << c.name;
        // Exactly one entry: the step ran, ran once, and nothing was logged after the process had
        // begun to end.
        EXPECT_EQ(Recorder().log, Events{"step 1"}) << c.name;
        EXPECT_EQ(emu::Pc().DosOutput(), "") << c.name;
    }
}

void StepThatPressesCtrlBreak() {
    Recorder().log.push_back("step 2");
    emu::Pc().PressCtrlBreak();
    Write(StandardOutput(), "still ending");
    // This line is reached only if the key press did not end the step early; without it step 1
    // would be missing from the log.
    SetExitChainHead(predecessor[2]);
}

TEST_F(RuntimeTest, CtrlBreakWhileHaltingNeitherCutsTheChainShortNorChangesTheExitCode) {
    const uint8_t exitCode = RunProcess([] {
        InstallLoggingStep<1>(false);
        predecessor[2] = ExitChainHead();
        SetExitChainHead(StepThatPressesCtrlBreak);
        Halt(kExitRangeError);
    });
    EXPECT_EQ(exitCode, kExitRangeError);
    EXPECT_EQ(Recorder().log, (Events{"step 2", "step 1"}));
    EXPECT_EQ(emu::Pc().DosOutput(), "still ending");
}

// An exit step whose output statement fails ends the process again from inside the chain.
void StepThatClearsTheFault() {
    Recorder().log.push_back("step 1");
    emu::Pc().FailHandleWrites(0);
}

void StepWhoseStatementFails() {
    Recorder().log.push_back("step 2");
    // The predecessor is restored before the failing statement, because control does not come back
    // from that statement. Restored later, step 1 would never run and the write fault would still
    // be there when the message is due.
    SetExitChainHead(predecessor[2]);
    emu::Pc().FailHandleWrites(5);
    WriteLine(StandardOutput(), "lost");
    Recorder().log.push_back("went on after the failure");
}

TEST_F(RuntimeTest, AFailingStatementInAnExitStepEndsTheProcessOnceWithItsError) {
    const uint8_t exitCode = RunProcess([] {
        predecessor[1] = ExitChainHead();
        SetExitChainHead(StepThatClearsTheFault);
        predecessor[2] = ExitChainHead();
        SetExitChainHead(StepWhoseStatementFails);
    });
    // The body itself ends normally, so the 5 comes from the failure inside the chain, which
    // replaces the exit code.
    EXPECT_EQ(exitCode, 5);
    EXPECT_EQ(Recorder().log, (Events{"step 2", "step 1"}));
    EXPECT_EQ(WithPlaceMasked(emu::Pc().DosOutput()), RunErrorMessage("005", "XXXX"));
}

// A device whose close faults every time it runs.
uint16_t CloseThatFaults(TextStream&) {
    Recorder().log.push_back("close");
    emu::Pc().RaiseDivisionError(0x0BAD);
    CodeSegment();  // the fault strikes at this platform call
    return 0;
}

TEST_F(RuntimeTest, AFaultWhileClosingEndsTheProcessWithoutClosingAgain) {
    RememberTheOriginalVectors();
    const uint8_t exitCode = RunProcess([] {
        BindRecordingDevice(StandardOutput());
        OpenForWriting(StandardOutput());
        StandardOutput().CloseFunc = CloseThatFaults;
        Recorder().log.clear();
    });
    EXPECT_EQ(exitCode, kDivisionByZero);
    // The close hands over the buffer even when it is empty, hence "inout 0". A single "close"
    // shows that the ending started by the fault does not call the faulting device a second time.
    EXPECT_EQ(Recorder().log, (Events{"inout 0", "close"}));
    // The message reaches DOS although the standard output stream was bound to the recording
    // device.
    EXPECT_EQ(emu::Pc().DosOutput(), RunErrorMessage("200", "0BAD"));
    EXPECT_EQ(VectorNow(0x00), originalVectors[0]);
}

TEST_F(RuntimeTest, ADivisionErrorIsRunTimeError200) {
    const uint8_t exitCode = RunProcess([] {
        // The fault strikes at the next platform call, so the text of the Write is lost and the
        // place reported is the one given here.
        emu::Pc().RaiseDivisionError(0x0ABC);
        Write(StandardOutput(), "not shown");
    });
    EXPECT_EQ(exitCode, kDivisionByZero);
    EXPECT_EQ(emu::Pc().DosOutput(), RunErrorMessage("200", "0ABC"));
}

TEST_F(RuntimeTest, StartUpOpensTheStandardStreamsOnTheStandardHandles) {
    RunProcess([] {
        EXPECT_EQ(StandardInput().Mode, kStreamInput);
        EXPECT_EQ(StandardInput().Handle, 0);
        EXPECT_EQ(StandardOutput().Mode, kStreamOutput);
        EXPECT_EQ(StandardOutput().Handle, 1);
        // The pieces of one statement, a string, a Text and a character, come out as one line
        // ended by CR LF.
        WriteLine(StandardOutput(), "hello, ", Text("world"), '!');
    });
    EXPECT_EQ(emu::Pc().DosOutput(), "hello, world!\r\n");
}

}  // namespace
