// SPDX-License-Identifier: MIT
// Asking the terminal for its colours: the questions, raw mode and the wait for answers.
#include "host/terminal/osc/terminal_query.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "host/shared/write_all.h"
#include "host/terminal/osc/osc_colours.h"
#include "host/terminal/osc/set_probe.h"
#include "host/terminal/osc/terminal_replies.h"
#include "host/terminal/tty/ctrl_break.h"
#include "host/terminal/tty/ending_signals.h"
#include "host/terminal/tty/raw_mode.h"
#include "host/terminal/tty/terminal_restore.h"

namespace {

bool SameTerminal(int fd, int otherFd) {
    struct stat one, other;
    return isatty(fd) == 1 && fstat(fd, &one) == 0 && fstat(otherFd, &other) == 0 &&
           one.st_rdev == other.st_rdev;
}

// The terminal of standard output, open for reading: /dev/tty when standard output is the
// controlling terminal, else standard input when it is that terminal; -1 when neither is.
// ownFd tells whether the caller closes it.
int OpenAnswerChannel(int outputFd, bool& ownFd) {
    ownFd = false;
    if (isatty(outputFd) == 1 && tcgetsid(outputFd) == getsid(0)) {
        const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (tty >= 0) {
            ownFd = true;
            return tty;
        }
    }
    return SameTerminal(STDIN_FILENO, outputFd) ? STDIN_FILENO : -1;
}

// What is asked first: the 16 slots.
std::vector<ColourQuestion> SlotQuestions() {
    std::vector<ColourQuestion> questions;
    for (int slot = 0; slot < 16; ++slot) questions.push_back({osc::kSlotColour, slot});
    return questions;
}

// What is asked last, of a terminal that shows the colours it is told: the default colours.
// Not before: quirk::kDeviceAttributesAnsweredByMultiplexer, whose late answer would come after
// the reading has ended, for the shell.
std::vector<ColourQuestion> DefaultColourQuestions() {
    return {{osc::kForegroundColour, std::nullopt}, {osc::kBackgroundColour, std::nullopt}};
}

// Where the answer to a question goes.
std::optional<std::string>& AnswerPlace(ColourTexts& colours, const ColourQuestion& question) {
    if (question.oscNumber == osc::kForegroundColour) return colours.foreground;
    if (question.oscNumber == osc::kBackgroundColour) return colours.background;
    return colours.slots.at(static_cast<size_t>(question.slot.value()));
}

// The questions, each followed by the Device Attributes request that closes it.
std::string QuestionsText(const std::vector<ColourQuestion>& questions) {
    std::string text;
    for (const ColourQuestion& question : questions) {
        text += AskColour(question.oscNumber, static_cast<uint8_t>(question.slot.value_or(0))) +
                kDeviceAttributesRequest;
    }
    return text;
}

using Clock = std::chrono::steady_clock;

// The keys typed while the answers are read that are kept to be given back: more is a paste or
// a flood, and the reading stops, leaving the rest in the terminal's input queue.
constexpr size_t kKeysKept = 256;
// Keys with more than this waiting behind them are a paste or a flood, which is left where it
// is: more than the replies to all of textpal's questions take.
constexpr size_t kFloodBytes = 2048;
// What the kernel's input queue of a terminal holds (N_TTY_BUF_SIZE less one): keys given back
// beyond it would be lost.
constexpr size_t kInputQueueBytes = 4095;

// The most of a reply's string read at once.
constexpr size_t kStringBlock = 512;

// Bytes waiting in the terminal's input queue.
size_t Queued(int fd) {
    int waiting = 0;
    return ioctl(fd, FIONREAD, &waiting) == 0 && waiting > 0 ? static_cast<size_t>(waiting) : 0;
}

// The questions asked and what is known of their answers, from the questions until the last
// answer has come or the program ends. The questions go in rounds (see AskInTurn); answers are
// those of the round asked last, as a round starts only when the one before it is closed.
struct Asking {
    explicit Asking(int answerFd, bool ownFd)
        : fd(answerFd), closeFd(ownFd), raw(answerFd, RawMode::Use::kAnswers),
          answers(std::vector<ColourQuestion>{}), ctrlCBefore(CtrlCPresses()) {}
    ~Asking() {
        const std::string keys =
            reader.TakeTyped(kInputQueueBytes - std::min(kInputQueueBytes, Queued(fd)));
        raw.End();
        GiveBack(keys);
        if (closeFd) close(fd);
    }
    Asking(const Asking&) = delete;
    Asking& operator=(const Asking&) = delete;

    // Whether Ctrl-C or an ending signal came since the asking began: the reading ends.
    bool Interrupted() const { return CtrlCPresses() != ctrlCBefore || EndingSignalNoted(); }
    // Whether the user is typing faster than the answers are read (a paste, a flood), or more
    // keys came than are kept: the reading ends, and what is still queued stays for the shell.
    bool Flooded() const { return flooded || reader.Typed().size() >= kKeysKept; }

    // Reads replies until every question is closed or the deadline has passed (true), or until
    // the terminal has gone, Ctrl-C or an ending signal came, or keys flooded in (false).
    bool ReadUntil(Clock::time_point deadline) {
        while (!answers.AllClosed()) {
            if (Interrupted()) {
                TakeWhatCame();
                return false;
            }
            if (Flooded()) return false;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - Clock::now())
                                  .count();
            if (left <= 0) return true;
            pollfd ready = {fd, POLLIN, 0};
            const int polled = poll(&ready, 1, static_cast<int>(left));
            if (polled <= 0) continue;  // the time is up, or a signal came: both seen above
            if (!ReadSome(ready)) return false;
        }
        return true;
    }

    // Reads what has come: a byte at a time, so that it stops at the first key of a paste or a
    // flood, leaving the rest where it is; but inside a reply's string, which the terminal sends
    // in one run to its end, as much as is waiting (up to a block), so that a reply of any length
    // is read before the time is up. Past the first read, only what is queued is read: in the
    // middle of the run the program's raw mode, in which a read waits for a byte, may be over
    // this one. False when the terminal has gone.
    bool ReadSome(const pollfd& ready) {
        for (size_t taken = 0; taken < kInputQueueBytes && !answers.AllClosed();) {
            if (reader.Typing() && Queued(fd) >= kFloodBytes) flooded = true;
            if (Flooded() || (taken > 0 && Queued(fd) == 0)) return true;
            char bytes[kStringBlock];
            const size_t wanted =
                reader.InReply() ? std::clamp<size_t>(Queued(fd), 1, sizeof bytes) : 1;
            const ssize_t n = read(fd, bytes, wanted);
            if (n < 0) return errno == EINTR || errno == EAGAIN;
            if (n == 0) return (ready.revents & (POLLHUP | POLLERR)) == 0;
            taken += static_cast<size_t>(n);
            for (const TerminalReply& reply : reader.Feed(std::string_view(bytes, n))) {
                answers.Add(reply);
                answered = true;
            }
        }
        return true;
    }

    // After a signal: takes in what the terminal has sent by now, so that none of its answers
    // is left for the shell, without waiting for more.
    void TakeWhatCame() {
        pollfd ready = {fd, POLLIN, 0};
        if (poll(&ready, 1, 0) > 0 && !Flooded()) ReadSome(ready);
    }

    // Asks a round of questions (text) and reads their answers for up to the time limit.
    // Returns false when the round is not closed: the time ran out with answers still owed, or
    // the round was broken off (brokenOff: not written, the terminal gone, a signal, a flood).
    bool Round(int outputFd, const std::string& text,
               const std::vector<ColourQuestion>& questions) {
        answers = ColourAnswers(questions);
        askedAt = Clock::now();
        brokenOff = !WriteAll(outputFd, text) ||
                    !ReadUntil(askedAt + std::chrono::milliseconds(kTerminalAnswerTimeLimitMs));
        return !brokenOff && answers.AllClosed();
    }

    // Puts keys back into the terminal's input, after its modes are back, so that the shell
    // reads them as typed. The system may not allow it (TIOCSTI): they are lost then.
    void GiveBack(const std::string& keys) const {
        for (const char key : keys) {
            if (ioctl(fd, TIOCSTI, &key) != 0) return;
        }
    }

    int fd;
    bool closeFd;
    RawMode raw;
    TerminalReplyReader reader;
    ColourAnswers answers;
    uint32_t ctrlCBefore;
    Clock::time_point askedAt;
    bool brokenOff = false;
    bool answered = false;  // the terminal has answered something: it is not silent
    bool flooded = false;
};

// The questions whose answers are still owed after the start, if any, and while they are, what
// keeps a stop waiting for them.
std::unique_ptr<Asking> owed;
std::optional<StopsTakenAtWaits> stopsWhileOwed;

// The slots' answers, the set probe and the default colours' answers, in that order; nothing
// when the terminal answered nothing, does not show a colour set, or a round was broken off.
std::optional<ColourTexts> AskInTurn(Asking& asking, int outputFd) {
    const std::vector<ColourQuestion> slots = SlotQuestions();
    if (!asking.Round(outputFd, QuestionsText(slots), slots)) return std::nullopt;
    ColourTexts colours;
    if (!asking.answers.AnyReply()) return std::nullopt;
    for (const ColourQuestion& question : slots) {
        AnswerPlace(colours, question) = asking.answers.AnswerTo(question);
    }

    // The put-back goes only after the read-back's answer (or the time limit): a terminal may
    // answer with what the slot holds when it gets round to answering. A signal meanwhile puts
    // it back too.
    const SetProbe probe = ChooseSetProbe(colours);
    const ColourQuestion readBack = {osc::kSlotColour, probe.ansiSlot};
    bool probeClosed = false;
    {
        const SignalsHeld held;
        terminal_restore::SetTexts(outputFd, probe.putBack, "");
    }
    probeClosed = asking.Round(outputFd, SetProbeText(probe), {readBack});
    WriteAll(outputFd, probe.putBack);
    {
        const SignalsHeld held;
        terminal_restore::ClearTexts();
    }
    if (!probeClosed || !SetShown(probe, asking.answers.AnswerTo(readBack))) return std::nullopt;

    const std::vector<ColourQuestion> defaults = DefaultColourQuestions();
    asking.Round(outputFd, QuestionsText(defaults), defaults);
    // A default colour not answered in time stays unknown; a signal still breaks the start off.
    if (asking.brokenOff) return std::nullopt;
    for (const ColourQuestion& question : defaults) {
        AnswerPlace(colours, question) = asking.answers.AnswerTo(question);
    }
    return colours;
}

// Reads the answers still owed until the last has come or kLateAnswerLimitMs have passed since
// the questions, or Ctrl-C or an ending signal breaks the wait off.
void ReadOwedAnswers(Asking& asking) {
    asking.ReadUntil(asking.askedAt + std::chrono::milliseconds(kLateAnswerLimitMs));
}

// Before a stop in the middle of the run: the answers owed are read first. The terminal keeps
// its modes until the end, where the program's own raw mode may still be over them.
void ReadOwedAnswersBeforeStop() { ReadOwedAnswers(*owed); }

}  // namespace

std::optional<ColourTexts> AskTerminalColours(int outputFd) {
    // Only the foreground job may read the terminal; one in the background would be stopped.
    if (isatty(outputFd) != 1 || tcgetpgrp(outputFd) != getpgrp()) return std::nullopt;
    bool ownFd = false;
    const int fd = OpenAnswerChannel(outputFd, ownFd);
    if (fd < 0) return std::nullopt;
    // A stop (Ctrl-Z) waits until the answers are in, an ending signal until the reading is
    // broken off and the keys typed are given back (declared first: it ends last).
    const SignalsDeferred deferred;
    auto asking = std::make_unique<Asking>(fd, ownFd);
    // In raw mode every key typed ahead counts, a line not ended too.
    if (!asking->raw.Active() || Queued(fd) > 0) return std::nullopt;
    std::optional<ColourTexts> colours = AskInTurn(*asking, outputFd);
    // Answers are waited for only from a terminal that has shown it answers: one that answered
    // nothing in time is silent.
    if (asking->answers.AllClosed() || asking->Interrupted() || asking->Flooded()) return colours;
    // Before a stop the answers owed are read, even a silent terminal's, lest the shell get them
    // while textpal is stopped.
    const bool stopNoted = StopNoted();
    if (stopNoted) ReadOwedAnswers(*asking);
    // Later answers are waited for only from a terminal that has shown it answers; a stop while
    // the program runs waits for them too, unless they have been waited for already.
    if (!asking->answers.AllClosed() && asking->answered) {
        owed = std::move(asking);
        if (!stopNoted) stopsWhileOwed.emplace(ReadOwedAnswersBeforeStop);
    }
    return colours;
}

void SettleTerminalAnswers() {
    if (!owed) return;
    const SignalsDeferred deferred;
    ReadOwedAnswers(*owed);
    owed.reset();
    stopsWhileOwed.reset();
}
