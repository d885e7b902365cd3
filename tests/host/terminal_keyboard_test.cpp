// SPDX-License-Identifier: MIT
// The program's keyboard on the host: bytes from standard input (a pipe here, a terminal in
// raw mode) typed into the emulated keyboard BIOS as PC key words; Ctrl-Break as the BIOS's
// key word 0000h; the end of the input as Ctrl-Break.
#include <fcntl.h>
#include <signal.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "host/terminal/input/terminal_keyboard.h"
#include "host/terminal/tty/ending_signals.h"
#include "host/terminal/tty/resize_signal.h"
#include "host/terminal/tty/terminal_restore.h"

namespace {

class PipedKeyboard : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(pipe(fds_), 0);
        pc.PowerOn();
    }
    void TearDown() override {
        CloseWriteEnd();
        close(fds_[0]);
    }
    void Type(const std::string& bytes) {
        ASSERT_EQ(write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    void CloseWriteEnd() {
        if (fds_[1] >= 0) close(fds_[1]);
        fds_[1] = -1;
    }
    std::vector<uint16_t> TakeAll() {
        std::vector<uint16_t> words;
        while (pc.KeysWaiting() > 0) {
            Registers regs{0x1000, 0, 0, 0, 0, 0, 0};
            CallKeyboardBios(regs);
            words.push_back(regs.ax);
        }
        return words;
    }
    int fds_[2] = {-1, -1};
    emu::Machine& pc = emu::Pc();
};

TEST_F(PipedKeyboard, ACheckTypesTheKeysThatHaveCome) {
    TerminalKeyboard keyboard(fds_[0]);
    Type("a\x1B[A\r");
    keyboard.TypeKeys(pc, emu::KeyboardFeed::kNoWait);
    EXPECT_EQ(TakeAll(), (std::vector<uint16_t>{0x1E61, 0x48E0, 0x1C0D}));
    keyboard.TypeKeys(pc, emu::KeyboardFeed::kNoWait);  // nothing more has come
    EXPECT_EQ(pc.KeysWaiting(), 0u);
}

TEST_F(PipedKeyboard, AnEscWithNothingAfterItIsTheEscKeyOnceTheKeyTimeHasPassed) {
    TerminalKeyboard keyboard(fds_[0]);
    Type("\x1B");
    keyboard.TypeKeys(pc, emu::KeyboardFeed::kUntilAKey);
    EXPECT_EQ(TakeAll(), (std::vector<uint16_t>{0x011B}));
}

TEST_F(PipedKeyboard, CtrlCFromThePipeIsCtrlBreakWithItsKeyWord) {
    TerminalKeyboard keyboard(fds_[0]);
    const uint32_t before = pc.CtrlBreakPresses();
    Type("x\x03");
    keyboard.TypeKeys(pc, emu::KeyboardFeed::kUntilAKey);
    EXPECT_EQ(pc.CtrlBreakPresses(), before + 1);
    EXPECT_EQ(TakeAll(), (std::vector<uint16_t>{0x2D78, 0x0000}));
}

TEST_F(PipedKeyboard, CtrlBreakPressedWhileTheProgramRunsIsTypedOnlyOnceItAsksForKeys) {
    TerminalKeyboard keyboard(fds_[0]);
    pc.PressCtrlBreak();  // before the program's first key question: no key
    keyboard.TypeKeys(pc, emu::KeyboardFeed::kNoWait);
    EXPECT_EQ(pc.KeysWaiting(), 0u);
    pc.PressCtrlBreak();  // as SIGINT presses it
    keyboard.TypeKeys(pc, emu::KeyboardFeed::kNoWait);
    EXPECT_EQ(TakeAll(), (std::vector<uint16_t>{0x0000}));
}

TEST_F(PipedKeyboard, AReadAtTheEndOfTheInputPressesCtrlBreak) {
    TerminalKeyboard keyboard(fds_[0]);
    Type("q");
    CloseWriteEnd();
    const uint32_t before = pc.CtrlBreakPresses();
    keyboard.TypeKeys(pc, emu::KeyboardFeed::kUntilAKey);
    EXPECT_EQ(TakeAll(), (std::vector<uint16_t>{0x1071}));
    keyboard.TypeKeys(pc, emu::KeyboardFeed::kUntilAKey);
    EXPECT_EQ(pc.CtrlBreakPresses(), before + 1);
    EXPECT_EQ(TakeAll(), (std::vector<uint16_t>{0x0000}));
}

// The end of the input, however it comes: no key will ever come, so a program asking for one,
// by any of the four keyboard functions, gets Ctrl-Break (the key word 0000h, and the break at
// its next DOS call that looks for one); as long as it goes on asking, again once a tick.
enum class InputEnd { ClosedPipe, DevNull, ClosedPty };

// A descriptor whose input has ended.
int EndedInput(InputEnd end) {
    int fds[2] = {-1, -1};
    switch (end) {
    case InputEnd::ClosedPipe:
        if (pipe(fds) != 0) return -1;
        close(fds[1]);
        return fds[0];
    case InputEnd::DevNull: return open("/dev/null", O_RDONLY);
    case InputEnd::ClosedPty:
        if (openpty(&fds[0], &fds[1], nullptr, nullptr, nullptr) != 0) return -1;
        close(fds[0]);  // the terminal is gone: reads give EIO
        return fds[1];
    }
    return -1;
}

struct EndCase {
    const char* name;
    InputEnd end;
    uint16_t function;  // AH of int 16h
};

class AtTheEndOfTheInput : public testing::TestWithParam<EndCase> {};

TEST_P(AtTheEndOfTheInput, AProgramAskingForAKeyGetsCtrlBreakOnceATick) {
    const EndCase& c = GetParam();
    const int fd = EndedInput(c.end);
    ASSERT_GE(fd, 0);
    emu::Machine& pc = emu::Pc();
    pc.PowerOn();
    {
        TerminalKeyboard keyboard(fd);
        pc.SetKeyboardFeed(&keyboard);
        const uint32_t before = pc.CtrlBreakPresses();
        Registers regs{static_cast<uint16_t>(c.function << 8), 0, 0, 0, 0, 0, 0};
        CallKeyboardBios(regs);
        EXPECT_EQ(pc.CtrlBreakPresses(), before + 1);
        EXPECT_EQ(regs.ax, 0x0000) << "the BIOS's Ctrl-Break key word";
        if (c.function == 0x01 || c.function == 0x11) {
            EXPECT_FALSE(regs.flags & kZeroFlag) << "a check reports the key";
            Registers read{0x1000, 0, 0, 0, 0, 0, 0};
            CallKeyboardBios(read);
            EXPECT_EQ(read.ax, 0x0000);
        }
        // Asked again at once: no second press within the tick; a read waits for the next.
        keyboard.TypeKeys(pc, emu::KeyboardFeed::kNoWait);
        EXPECT_EQ(pc.CtrlBreakPresses(), before + 1);
        EXPECT_EQ(pc.KeysWaiting(), 0u);
        Registers read{0x1000, 0, 0, 0, 0, 0, 0};
        CallKeyboardBios(read);
        EXPECT_EQ(read.ax, 0x0000);
        EXPECT_EQ(pc.CtrlBreakPresses(), before + 2);
        pc.SetKeyboardFeed(nullptr);
    }
    close(fd);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, AtTheEndOfTheInput,
    testing::Values(EndCase{"ClosedPipeCheck", InputEnd::ClosedPipe, 0x01},
                    EndCase{"ClosedPipeEnhancedCheck", InputEnd::ClosedPipe, 0x11},
                    EndCase{"ClosedPipeRead", InputEnd::ClosedPipe, 0x00},
                    EndCase{"ClosedPipeEnhancedRead", InputEnd::ClosedPipe, 0x10},
                    EndCase{"DevNullEnhancedCheck", InputEnd::DevNull, 0x11},
                    EndCase{"DevNullRead", InputEnd::DevNull, 0x00},
                    EndCase{"ClosedPtyCheck", InputEnd::ClosedPty, 0x01},
                    EndCase{"ClosedPtyEnhancedRead", InputEnd::ClosedPty, 0x10}),
    [](const testing::TestParamInfo<EndCase>& info) { return info.param.name; });

// A stop (Ctrl-Z) that waits for the terminal's late answers while a program waits for a key is
// taken there, once what it waits for is done, and the wait goes on after the continue. In a
// child, which the stop stops (in a process group of its own: one whose parent is in no other
// group of the session is not stopped by SIGTSTP).
int stopMarks = -1;

TEST(TerminalKeyboardStop, AStopThatWaitsForLateAnswersIsTakenInTheWaitForAKey) {
    int keys[2], marks[2];
    ASSERT_EQ(pipe(keys), 0);
    ASSERT_EQ(pipe(marks), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setpgid(0, 0);
        stopMarks = marks[1];
        CatchEndingSignals();
        const StopsTakenAtWaits stops([] { (void)!write(stopMarks, "f", 1); });
        TerminalKeyboard keyboard(keys[0]);
        emu::Pc().PowerOn();
        (void)!write(marks[1], "w", 1);
        // With a limit, so that a stop never taken fails the test instead of hanging it.
        keyboard.TypeKeys(emu::Pc(), emu::KeyboardFeed::Clock::now() + std::chrono::seconds(30));
        _exit(emu::Pc().KeysWaiting() == 1 ? 0 : 1);
    }
    char mark = 0;
    ASSERT_EQ(read(marks[0], &mark, 1), 1);
    EXPECT_EQ(mark, 'w');
    kill(child, SIGTSTP);  // about to wait, or waiting: either way in the wait
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
    EXPECT_TRUE(WIFSTOPPED(status)) << "not stopped in the wait";
    fcntl(marks[0], F_SETFL, O_NONBLOCK);
    EXPECT_EQ(read(marks[0], &mark, 1), 1) << "stopped before what the stop waits for was done";
    EXPECT_EQ(mark, 'f');
    kill(child, SIGCONT);
    ASSERT_EQ(write(keys[1], "a", 1), 1);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the key after the continue";
    for (int fd : {keys[0], keys[1], marks[0], marks[1]}) close(fd);
}

// A resize of the terminal ends a wait for a key without one, so that the screen can be drawn
// again; the resize stays marked for the one who draws.
TEST(TerminalKeyboardResize, AResizeEndsAWaitWithoutAKey) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    {
        TerminalKeyboard keyboard(fds[0]);
        emu::Pc().PowerOn();
        const ResizeWatch watch;
        raise(SIGWINCH);
        const auto limit = emu::KeyboardFeed::Clock::now() + std::chrono::seconds(30);
        keyboard.TypeKeys(emu::Pc(), limit);
        EXPECT_LT(emu::KeyboardFeed::Clock::now(), limit) << "the resize, not the limit, ended it";
        EXPECT_EQ(emu::Pc().KeysWaiting(), 0u);
        EXPECT_TRUE(TakeResize());
        EXPECT_FALSE(TakeResize()) << "taken";
    }
    close(fds[0]);
    close(fds[1]);
}

TEST(TerminalKeyboardModes, RawModeOnlyOnceTheProgramAsksForKeysAndPutBackAfter) {
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios before{};
    ASSERT_EQ(tcgetattr(slave, &before), 0);
    ASSERT_TRUE(before.c_lflag & ICANON);
    {
        TerminalKeyboard keyboard(slave);
        termios now{};
        tcgetattr(slave, &now);
        EXPECT_TRUE(now.c_lflag & ICANON) << "raw before the program asked";

        emu::Pc().PowerOn();
        keyboard.TypeKeys(emu::Pc(), emu::KeyboardFeed::kNoWait);
        tcgetattr(slave, &now);
        EXPECT_FALSE(now.c_lflag & (ICANON | ECHO));
        EXPECT_TRUE(now.c_lflag & ISIG) << "Ctrl-C stays a signal";
        EXPECT_FALSE(now.c_iflag & ICRNL);
        // A key without a line end reaches the program at once. (A wait with a generous time
        // limit, so that a terminal left in line mode fails the test instead of hanging it.)
        ASSERT_EQ(write(master, "z", 1), 1);
        keyboard.TypeKeys(emu::Pc(), emu::KeyboardFeed::Clock::now() + std::chrono::seconds(10));
        EXPECT_EQ(emu::Pc().KeysWaiting(), 1u);
        keyboard.Restore();
        tcgetattr(slave, &now);
        EXPECT_EQ(now.c_lflag, before.c_lflag);
        EXPECT_EQ(now.c_iflag, before.c_iflag);
    }
    close(master);
    close(slave);
}

// A program waiting for a key has its screen brought up to date first (the observer's
// Waiting); a key typed as soon as the screen shows must find the terminal raw already, or the
// terminal's line mode would have turned Enter into a line feed.
class RawModeWhenWaiting : public emu::MachineObserver {
public:
    explicit RawModeWhenWaiting(int fd) : fd_(fd) {}
    void PaletteChanged() override {}
    void ScreenChanged(bool) override {}
    void Waiting() override {
        termios now{};
        tcgetattr(fd_, &now);
        rawWhenWaiting = (now.c_lflag & ICANON) == 0;
        waited = true;
    }
    bool waited = false;
    bool rawWhenWaiting = false;

private:
    int fd_;
};

TEST(TerminalKeyboardModes, TheTerminalIsRawBeforeTheScreenIsBroughtUpToDateForAKeyRead) {
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    {
        TerminalKeyboard keyboard(slave);
        RawModeWhenWaiting observer(slave);
        emu::Machine& pc = emu::Pc();
        pc.PowerOn();
        pc.SetKeyboardFeed(&keyboard);
        pc.SetObserver(&observer);
        ASSERT_EQ(write(master, "\r", 1), 1);  // typed ahead: the read below does not wait
        Registers regs{0x1000, 0, 0, 0, 0, 0, 0};
        CallKeyboardBios(regs);
        pc.SetObserver(nullptr);
        pc.SetKeyboardFeed(nullptr);
        EXPECT_TRUE(observer.waited);
        EXPECT_TRUE(observer.rawWhenWaiting);
        keyboard.Restore();
    }
    close(master);
    close(slave);
}

// The questions' raw mode can outlast the start (answers still owed) while the program's
// keyboard sets its own on top: a signal then puts back the user's modes, not the questions'
// raw ones, and a continue brings back the keyboard's.
TEST(TerminalKeyboardModes, ASignalPutsBackTheUsersModesUnderNestedRawModes) {
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios user{};
    ASSERT_EQ(tcgetattr(slave, &user), 0);
    termios questions = user;
    questions.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    ASSERT_EQ(tcsetattr(slave, TCSANOW, &questions), 0);
    terminal_restore::SetModes(slave, user, questions);
    {
        TerminalKeyboard keyboard(slave);
        emu::Pc().PowerOn();
        keyboard.KeysAsked(emu::Pc());
        termios keys{};
        tcgetattr(slave, &keys);
        ASSERT_FALSE(keys.c_iflag & ICRNL) << "the keyboard's raw mode";

        termios now{};
        terminal_restore::PutBackNow();
        tcgetattr(slave, &now);
        EXPECT_EQ(now.c_lflag, user.c_lflag) << "the user's echo and line mode";
        EXPECT_EQ(now.c_iflag, user.c_iflag);
        terminal_restore::ResumeNow();
        tcgetattr(slave, &now);
        EXPECT_EQ(now.c_iflag, keys.c_iflag) << "the keyboard's raw mode again";

        keyboard.Restore();
        tcgetattr(slave, &now);
        EXPECT_EQ(now.c_lflag, questions.c_lflag) << "the questions' raw mode under it";
        terminal_restore::PutBackNow();
        tcgetattr(slave, &now);
        EXPECT_EQ(now.c_lflag, user.c_lflag) << "still the user's once the keyboard is done";
    }
    terminal_restore::ClearModes();
    close(master);
    close(slave);
}

}  // namespace
