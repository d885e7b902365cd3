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

#include <chrono>
#include <memory>
#include <vector>

#include "host/terminal/osc/osc_colours.h"
#include "host/terminal/osc/set_probe.h"
#include "host/terminal/osc/terminal_replies.h"
#include "host/terminal/tty/raw_mode.h"
#include "host/terminal/tty/write_all.h"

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
// Not before: GNU screen answers the Device Attributes request itself and passes OSC 11 on to
// the terminal it runs in, whose answer comes after the reading has ended, for the shell.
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

// The questions asked and what is known of their answers, from the questions until the last
// answer has come or the program ends. The questions go in rounds (see AskInTurn); answers are
// those of the round asked last, as a round starts only when the one before it is closed.
struct Asking {
    explicit Asking(int answerFd, bool ownFd)
        : fd(answerFd), closeFd(ownFd), raw(answerFd, RawMode::Use::kAnswers), answers(std::vector<ColourQuestion>{}) {}
    ~Asking() {
        raw.End();
        GiveBack(reader.TakeTyped());
        if (closeFd) close(fd);
    }
    Asking(const Asking&) = delete;
    Asking& operator=(const Asking&) = delete;

    // Reads replies until every question is closed, the deadline has passed, the terminal has
    // gone or a signal broke the wait off. Returns false in the last two cases.
    bool ReadUntil(Clock::time_point deadline) {
        while (!answers.AllClosed()) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return true;
            pollfd ready = {fd, POLLIN, 0};
            const int polled = poll(&ready, 1, static_cast<int>(left));
            if (polled < 0) return false;  // a signal: Ctrl-C, or a stop and continue
            if (polled == 0) continue;
            char bytes[256];
            const ssize_t n = read(fd, bytes, sizeof bytes);
            if (n < 0 && errno != EINTR && errno != EAGAIN) return false;
            if (n == 0 && (ready.revents & (POLLHUP | POLLERR)) != 0) return false;
            for (const TerminalReply& reply : reader.Feed(std::string_view(bytes, n > 0 ? n : 0))) {
                answers.Add(reply);
            }
        }
        return true;
    }

    // Asks a round of questions (text) and reads their answers until the deadline. Returns
    // false when the round is not closed: the deadline passed with answers still owed, or the
    // round was broken off (brokenOff: not written, the terminal gone, a signal).
    bool Round(int outputFd, const std::string& text, const std::vector<ColourQuestion>& questions,
               Clock::time_point deadline) {
        answers = ColourAnswers(questions);
        askedAt = Clock::now();
        brokenOff = !WriteAll(outputFd, text) || !ReadUntil(deadline);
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
    Clock::time_point askedAt;
    bool brokenOff = false;
};

// The questions whose answers are still owed after the start, if any.
std::unique_ptr<Asking> owed;

bool KeysWaiting(int fd) {
    int waiting = 0;
    return ioctl(fd, FIONREAD, &waiting) == 0 && waiting > 0;
}

// The slots' answers, the set probe and the default colours' answers, in that order; nothing
// when the terminal answered nothing, does not show a colour set, or a round was broken off.
std::optional<ColourTexts> AskInTurn(Asking& asking, int outputFd) {
    const Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(kTerminalAnswerTimeLimitMs);
    const std::vector<ColourQuestion> slots = SlotQuestions();
    if (!asking.Round(outputFd, QuestionsText(slots), slots, deadline)) return std::nullopt;
    ColourTexts colours;
    if (!asking.answers.AnyReply()) return std::nullopt;
    for (const ColourQuestion& question : slots) {
        AnswerPlace(colours, question) = asking.answers.AnswerTo(question);
    }

    // The put-back goes only after the read-back's answer (or the deadline): a terminal may
    // answer with what the slot holds when it gets round to answering.
    const SetProbe probe = ChooseSetProbe(colours);
    const ColourQuestion readBack = {osc::kSlotColour, probe.ansiSlot};
    const bool probeClosed = asking.Round(outputFd, SetProbeText(probe), {readBack}, deadline);
    WriteAll(outputFd, probe.putBack);
    if (!probeClosed || !SetShown(probe, asking.answers.AnswerTo(readBack))) return std::nullopt;

    const std::vector<ColourQuestion> defaults = DefaultColourQuestions();
    asking.Round(outputFd, QuestionsText(defaults), defaults, deadline);
    // A default colour not answered in time stays unknown; a signal still breaks the start off.
    if (asking.brokenOff) return std::nullopt;
    for (const ColourQuestion& question : defaults) {
        AnswerPlace(colours, question) = asking.answers.AnswerTo(question);
    }
    return colours;
}

}  // namespace

std::optional<ColourTexts> AskTerminalColours(int outputFd) {
    // Only the foreground job may read the terminal; one in the background would be stopped.
    if (isatty(outputFd) != 1 || tcgetpgrp(outputFd) != getpgrp()) return std::nullopt;
    bool ownFd = false;
    const int fd = OpenAnswerChannel(outputFd, ownFd);
    if (fd < 0) return std::nullopt;
    auto asking = std::make_unique<Asking>(fd, ownFd);
    // In raw mode every key typed ahead counts, a line not ended too.
    if (!asking->raw.Active() || KeysWaiting(fd)) return std::nullopt;
    std::optional<ColourTexts> colours = AskInTurn(*asking, outputFd);
    if (!asking->answers.AllClosed()) owed = std::move(asking);
    return colours;
}

void SettleTerminalAnswers() {
    if (!owed) return;
    owed->ReadUntil(owed->askedAt + std::chrono::milliseconds(kLateAnswerLimitMs));
    owed.reset();
}
