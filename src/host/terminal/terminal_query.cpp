// Asking the terminal for its colours: the questions, raw mode and the wait for answers.
#include "host/terminal/terminal_query.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include "host/terminal/osc_colours.h"
#include "host/terminal/terminal_replies.h"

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
// Signals stay on, so Ctrl-C still reaches the program. The settings are put back when it ends.
class RawMode {
public:
    explicit RawMode(int fd) : fd_(fd) {
        if (tcgetattr(fd_, &saved_) != 0) return;
        termios raw = saved_;
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        raw.c_cc[VMIN] = 0;
        raw.c_cc[VTIME] = 0;
        active_ = tcsetattr(fd_, TCSANOW, &raw) == 0;
    }
    ~RawMode() {
        if (active_) tcsetattr(fd_, TCSANOW, &saved_);
    }
    RawMode(const RawMode&) = delete;
    RawMode& operator=(const RawMode&) = delete;
    bool Active() const { return active_; }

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

// Reads replies into answers until every question is closed or the time limit has passed.
void ReadAnswers(int fd, ColourAnswers& answers) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(kTerminalAnswerTimeLimitMs);
    TerminalReplyReader reader;
    while (!answers.AllClosed()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return;
        pollfd ready = {fd, POLLIN, 0};
        const int polled = poll(&ready, 1, static_cast<int>(left));
        if (polled < 0 && errno != EINTR) return;
        if (polled <= 0) continue;
        char bytes[256];
        const ssize_t n = read(fd, bytes, sizeof bytes);
        if (n < 0 && errno != EINTR && errno != EAGAIN) return;
        if (n == 0 && (ready.revents & (POLLHUP | POLLERR)) != 0) return;
        for (const TerminalReply& reply : reader.Feed(std::string_view(bytes, n > 0 ? n : 0))) {
            answers.Add(reply);
        }
    }
}

}  // namespace

std::optional<ColourTexts> AskTerminalColours(int outputFd) {
    bool ownFd = false;
    const int fd = OpenAnswerChannel(outputFd, ownFd);
    if (fd < 0) return std::nullopt;
    const std::vector<ColourQuestion> questions = ColourQuestions();
    ColourAnswers answers(questions);
    {
        RawMode raw(fd);
        std::string text;
        for (const ColourQuestion& question : questions) text += QuestionText(question);
        if (raw.Active() && WriteAll(outputFd, text)) ReadAnswers(fd, answers);
    }
    if (ownFd) close(fd);
    if (!answers.AnyReply()) return std::nullopt;
    ColourTexts colours;
    for (const ColourQuestion& question : questions) {
        AnswerPlace(colours, question) = answers.AnswerTo(question);
    }
    return colours;
}
