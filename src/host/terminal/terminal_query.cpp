// Asking the terminal for its colours: the questions, raw mode and the wait for answers.
#include "host/terminal/terminal_query.h"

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

#include "host/terminal/osc_colours.h"
#include "host/terminal/terminal_replies.h"
#include "host/terminal/terminal_restore.h"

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

// Raw mode for reading answers: no echo and no line editing, reads that return what is there.
// Signals stay on, so Ctrl-C still reaches the program. A signal that ends or stops the program
// puts the modes back (terminal_restore), and so does End.
class RawMode {
public:
    explicit RawMode(int fd) : fd_(fd) {
        if (tcgetattr(fd_, &saved_) != 0) return;
        termios raw = saved_;
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        raw.c_cc[VMIN] = 0;
        raw.c_cc[VTIME] = 0;
        const SignalsHeld held;
        active_ = tcsetattr(fd_, TCSANOW, &raw) == 0;
        if (active_) terminal_restore::SetModes(fd_, saved_, raw);
    }
    ~RawMode() { End(); }
    RawMode(const RawMode&) = delete;
    RawMode& operator=(const RawMode&) = delete;
    bool Active() const { return active_; }
    void End() {
        if (!active_) return;
        const SignalsHeld held;
        tcsetattr(fd_, TCSANOW, &saved_);
        terminal_restore::ClearModes();
        active_ = false;
    }

private:
    int fd_;
    termios saved_{};
    bool active_ = false;
};

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// What is asked: the 16 slots, then the default foreground and background.
std::vector<ColourQuestion> ColourQuestions() {
    std::vector<ColourQuestion> questions;
    for (int slot = 0; slot < 16; ++slot) questions.push_back({osc::kSlotColour, slot});
    questions.push_back({osc::kForegroundColour, std::nullopt});
    questions.push_back({osc::kBackgroundColour, std::nullopt});
    return questions;
}

// Where the answer to a question goes.
std::optional<std::string>& AnswerPlace(ColourTexts& colours, const ColourQuestion& question) {
    if (question.oscNumber == osc::kForegroundColour) return colours.foreground;
    if (question.oscNumber == osc::kBackgroundColour) return colours.background;
    return colours.slots.at(static_cast<size_t>(question.slot.value()));
}

// A question followed by the Device Attributes request that closes it.
std::string QuestionText(const ColourQuestion& question) {
    return AskColour(question.oscNumber, static_cast<uint8_t>(question.slot.value_or(0))) +
           "\x1b[c";
}

using Clock = std::chrono::steady_clock;

// The questions asked and what is known of their answers, from the questions until the last
// answer has come or the program ends.
struct Asking {
    explicit Asking(int answerFd, bool ownFd)
        : fd(answerFd), closeFd(ownFd), raw(answerFd), answers(ColourQuestions()) {}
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
};

// The questions whose answers are still owed after the start, if any.
std::unique_ptr<Asking> owed;

bool KeysWaiting(int fd) {
    int waiting = 0;
    return ioctl(fd, FIONREAD, &waiting) == 0 && waiting > 0;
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
    std::string text;
    for (const ColourQuestion& question : ColourQuestions()) text += QuestionText(question);
    if (!WriteAll(outputFd, text)) return std::nullopt;
    asking->askedAt = Clock::now();
    const bool heard = asking->ReadUntil(asking->askedAt +
                                         std::chrono::milliseconds(kTerminalAnswerTimeLimitMs));
    const ColourAnswers& answers = asking->answers;
    std::optional<ColourTexts> colours;
    if (heard && answers.AnyReply()) {
        colours.emplace();
        for (const ColourQuestion& question : ColourQuestions()) {
            AnswerPlace(*colours, question) = answers.AnswerTo(question);
        }
    }
    if (!answers.AllClosed()) owed = std::move(asking);
    return colours;
}

void SettleTerminalAnswers() {
    if (!owed) return;
    owed->ReadUntil(owed->askedAt + std::chrono::milliseconds(kLateAnswerLimitMs));
    owed.reset();
}
