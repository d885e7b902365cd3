// SPDX-License-Identifier: MIT
// Asks the terminal on /dev/tty for one colour and prints the answer, for the terminal tests.
//
//     ask_colour 4      the colour of the terminal's slot 4 (OSC 4)
//     ask_colour fg     the default foreground (OSC 10); bg: the default background (OSC 11)
//     ask_colour left   what is waiting in the terminal's input, unasked for (within 0.3 s)
//
// Prints the colour as rgb:rr/gg/bb, the top eight bits of each channel the terminal gave (so
// terminals that answer with 2 or 4 digits read alike), or "none" when the terminal answered the
// Device Attributes request sent after the question but not the question. A reply may end with
// BEL, ST or a lone ESC (rxvt-unicode). "left" prints the bytes, escape and control bytes as
// \xNN, or "none". Exits 2 when the terminal answered nothing within 5 seconds.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <regex>
#include <string>

namespace {

// What arrives on the terminal until `done` says the reply is whole, or until nothing more has
// come for quietMs; empty and false after 5 seconds without a whole reply.
template <typename Done>
bool Collect(int tty, std::string& reply, Done done, int quietMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done(reply)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) return false;
        pollfd ready = {tty, POLLIN, 0};
        const int polled = poll(&ready, 1, static_cast<int>(quietMs > 0 ? quietMs : left));
        if (polled == 0 && quietMs > 0) return true;
        if (polled <= 0) continue;
        char bytes[256];
        const ssize_t n = read(tty, bytes, sizeof bytes);
        if (n > 0) reply.append(bytes, static_cast<size_t>(n));
    }
    return true;
}

// One channel of 1 to 4 hexadecimal digits as its top 8 bits ("c" is cc, "c0c0" is c0).
std::string TopByte(const std::string& digits) {
    return digits.size() == 1 ? digits + digits : digits.substr(0, 2);
}

std::string Shown(const std::string& bytes) {
    std::string text;
    for (unsigned char c : bytes) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02x", c);
        text += c < 0x20 || c >= 0x7f ? std::string(hex) : std::string(1, static_cast<char>(c));
    }
    return text.empty() ? "none" : text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::string which = argv[1];
    const int tty = open("/dev/tty", O_RDWR | O_NOCTTY);
    if (tty < 0) return 2;
    termios saved{};
    tcgetattr(tty, &saved);
    termios raw = saved;
    raw.c_lflag &= ~(ICANON | ECHO);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    tcsetattr(tty, TCSANOW, &raw);
    std::string reply;
    bool answered = false;
    if (which == "left") {
        answered = Collect(tty, reply, [](const std::string&) { return false; }, 300);
    } else {
        const std::string question =
            which == "fg" ? "10;?" : which == "bg" ? "11;?" : "4;" + which + ";?";
        const std::string text = "\x1b]" + question + "\x1b\\\x1b[c";
        const std::regex attributes("\x1b\\[\\?[0-9;]*c");
        answered = write(tty, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                   Collect(tty, reply, [&](const std::string& r) {
                       return std::regex_search(r, attributes);
                   }, 0);
    }
    tcsetattr(tty, TCSANOW, &saved);
    close(tty);
    if (!answered) return 2;
    if (which == "left") {
        std::puts(Shown(reply).c_str());
        return 0;
    }
    std::smatch colour;
    const std::regex colourReply(
        "\x1b\\][0-9;]*rgb:([0-9a-fA-F]{1,4})/([0-9a-fA-F]{1,4})/([0-9a-fA-F]{1,4})(\x07|\x1b)");
    if (!std::regex_search(reply, colour, colourReply)) {
        std::puts("none");
        return 0;
    }
    std::string text = "rgb:" + TopByte(colour[1]) + "/" + TopByte(colour[2]) + "/" + TopByte(colour[3]);
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::puts(text.c_str());
    return 0;
}
