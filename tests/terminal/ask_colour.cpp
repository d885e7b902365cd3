// SPDX-License-Identifier: MIT
// Asks the terminal on /dev/tty for colours and prints the answers, for the terminal tests.
//
//     ask_colour 4 [fg ...]   the colour of the terminal's slot 4 (OSC 4), then of each other one
//                             named (fg: the default foreground, OSC 10; bg: the background, OSC
//                             11), all asked in one round trip, one line each
//     ask_colour left         what was waiting in the terminal's input, unasked for
//
// The questions are followed by a Device Attributes request, which the terminal answers after all
// it was sent before: its answer ends the wait. A colour prints as rgb:rr/gg/bb, the top eight
// bits of each channel the terminal gave (so terminals that answer with 2 or 4 digits read alike),
// or "none" when the terminal did not answer that question. A reply may end with BEL, ST or a
// lone ESC (rxvt-unicode). "left" prints the bytes that came before the Device Attributes answer,
// escape and control bytes as \xNN, or "none". Exits 2 when the terminal answered nothing within
// 60 seconds (a bound for a failure only).
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

namespace {

constexpr auto kAnswerLimit = std::chrono::seconds(60);

// What arrives on the terminal until the answer to the Device Attributes request; the bytes
// before that answer, or false after kAnswerLimit without it.
bool ReadUntilAttributes(int tty, std::string& before) {
    static const std::regex attributes("\x1b\\[\\?[0-9;]*c");
    const auto deadline = std::chrono::steady_clock::now() + kAnswerLimit;
    std::string reply;
    std::smatch found;
    while (!std::regex_search(reply, found, attributes)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) return false;
        pollfd ready = {tty, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(left)) <= 0) continue;
        char bytes[256];
        const ssize_t n = read(tty, bytes, sizeof bytes);
        if (n > 0) reply.append(bytes, static_cast<size_t>(n));
    }
    before = found.prefix().str();
    return true;
}

// The question for one colour.
std::string Question(const std::string& which) {
    return which == "fg" ? "10;?" : which == "bg" ? "11;?" : "4;" + which + ";?";
}

// How its answer starts: tmux answers a slot without the slot's number.
std::string AnswerStart(const std::string& which) {
    return which == "fg" ? "10;" : which == "bg" ? "11;" : "4;(?:" + which + ";)?";
}

// One channel of 1 to 4 hexadecimal digits as its top 8 bits ("c" is cc, "c0c0" is c0).
std::string TopByte(const std::string& digits) {
    return digits.size() == 1 ? digits + digits : digits.substr(0, 2);
}

std::string Colour(const std::string& replies, const std::string& which) {
    const std::regex answer("\x1b\\]" + AnswerStart(which) +
                            "rgb:([0-9a-fA-F]{1,4})/([0-9a-fA-F]{1,4})/([0-9a-fA-F]{1,4})"
                            "(\x07|\x1b)");
    std::smatch colour;
    if (!std::regex_search(replies, colour, answer)) return "none";
    std::string text =
        "rgb:" + TopByte(colour[1]) + "/" + TopByte(colour[2]) + "/" + TopByte(colour[3]);
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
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
    if (argc < 2) return 2;
    const std::vector<std::string> asked(argv + 1, argv + argc);
    const bool left = asked.size() == 1 && asked[0] == "left";
    const int tty = open("/dev/tty", O_RDWR | O_NOCTTY);
    if (tty < 0) return 2;
    termios saved{};
    tcgetattr(tty, &saved);
    termios raw = saved;
    raw.c_lflag &= ~(ICANON | ECHO);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    tcsetattr(tty, TCSANOW, &raw);
    std::string questions;
    if (!left) {
        for (const std::string& which : asked) questions += "\x1b]" + Question(which) + "\x1b\\";
    }
    questions += "\x1b[c";
    std::string replies;
    const bool answered =
        write(tty, questions.data(), questions.size()) == static_cast<ssize_t>(questions.size()) &&
        ReadUntilAttributes(tty, replies);
    tcsetattr(tty, TCSANOW, &saved);
    close(tty);
    if (!answered) return 2;
    if (left) {
        std::puts(Shown(replies).c_str());
        return 0;
    }
    for (const std::string& which : asked) std::puts(Colour(replies, which).c_str());
    return 0;
}
