// Asks the terminal on /dev/tty for one colour and prints the answer, for the terminal tests.
//
//     ask_colour 4    the colour of the terminal's slot 4 (OSC 4)
//     ask_colour fg   the default foreground (OSC 10); bg: the default background (OSC 11)
//
// Prints the colour text as the terminal gave it (rgb:rrrr/gggg/bbbb), or "none" when the
// terminal answered the Device Attributes request sent after the question but not the
// question. Exits 2 when the terminal answered nothing within 5 seconds.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <regex>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::string which = argv[1];
    const std::string question =
        which == "fg" ? "10;?" : which == "bg" ? "11;?" : "4;" + which + ";?";
    const int tty = open("/dev/tty", O_RDWR | O_NOCTTY);
    if (tty < 0) return 2;
    termios saved{};
    tcgetattr(tty, &saved);
    termios raw = saved;
    raw.c_lflag &= ~(ICANON | ECHO);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    tcsetattr(tty, TCSANOW, &raw);
    const std::string text = "\x1b]" + question + "\x1b\\\x1b[c";
    std::string reply;
    bool answered = write(tty, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    const std::regex attributes("\x1b\\[\\?[0-9;]*c");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (answered && !std::regex_search(reply, attributes)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) {
            answered = false;
            break;
        }
        pollfd ready = {tty, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(left)) <= 0) continue;
        char bytes[256];
        const ssize_t n = read(tty, bytes, sizeof bytes);
        if (n > 0) reply.append(bytes, static_cast<size_t>(n));
    }
    tcsetattr(tty, TCSANOW, &saved);
    close(tty);
    if (!answered) return 2;
    std::smatch colour;
    const std::regex colourReply("\x1b\\][0-9;]*(rgb:[0-9a-fA-F/]+)(\x07|\x1b\\\\)");
    std::puts(std::regex_search(reply, colour, colourReply) ? colour[1].str().c_str() : "none");
    return 0;
}
