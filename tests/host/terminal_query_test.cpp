// SPDX-License-Identifier: MIT
// Asking a terminal for its colours, whole: the questions in turn, on a pseudo-terminal that is
// the asking process's controlling terminal and whose other side answers as a kind of terminal
// does, well or badly. What comes back must be what the terminal meant, or nothing (the run is
// then emulated), and the terminal's colours must be as they were once the asking is over.
#include "host/terminal/osc/terminal_query.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <sstream>
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// How the terminal on the other side answers: a kind of tests/terminal/terminal_kinds.txt, which
// the Python fake terminal reads too and which says what each key means.
struct Kind {
    std::string name;
    bool answersSlots = true;
    bool namesSlots = true;
    bool answersUnsetSlots = true;
    bool showsSets = true;
    bool answersDefaults = true;
    bool defaultsLate = false;
    std::string ending = "\x1b\\";
    std::string garbage;
    bool halfAnswers = false;
    bool reversed = false;
};

// The escapes of the table's byte strings: \xNN and \\.
std::string Unescaped(const std::string& text) {
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'x' && i + 3 < text.size()) {
            bytes += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else if (text[i] == '\\' && i + 1 < text.size()) {
            bytes += text[++i];
        } else {
            bytes += text[i];
        }
    }
    return bytes;
}

// The kind of that name from the table; the test fails at once on a name or key it lacks.
Kind Named(const std::string& name) {
    std::ifstream table(TEXTPAL_TERMINAL_KINDS);
    for (std::string line; std::getline(table, line);) {
        std::istringstream words(line);
        std::string word;
        if (!(words >> word) || word != name) continue;
        Kind kind;
        kind.name = name;
        const std::map<std::string, bool*> flags = {
            {"answers_slots", &kind.answersSlots}, {"names_slots", &kind.namesSlots},
            {"answers_unset_slots", &kind.answersUnsetSlots}, {"shows_sets", &kind.showsSets},
            {"answers_defaults", &kind.answersDefaults}, {"defaults_late", &kind.defaultsLate},
            {"half_answers", &kind.halfAnswers}, {"reversed", &kind.reversed}};
        while (words >> word) {
            const size_t equals = word.find('=');
            const std::string key = word.substr(0, equals);
            const std::string value = word.substr(equals + 1);
            if (const auto flag = flags.find(key); flag != flags.end()) {
                *flag->second = value == "yes";
            } else if (key == "terminator") {
                kind.ending = value == "BEL" ? "\x07" : value == "ESC" ? "\x1b" : "\x1b\\";
            } else if (key == "garbage") {
                kind.garbage = Unescaped(value);
            } else {
                ADD_FAILURE() << name << ": " << key << " is not played by this fake terminal";
            }
        }
        return kind;
    }
    ADD_FAILURE() << name << " is not in " << TEXTPAL_TERMINAL_KINDS;
    return {};
}

const std::array<std::string, 16> kStartSlots = {
    "rgb:0000/0000/0000", "rgb:cdcd/0000/0000", "rgb:0000/cdcd/0000", "rgb:cdcd/cdcd/0000",
    "rgb:0000/0000/eeee", "rgb:cdcd/0000/cdcd", "rgb:0000/cdcd/cdcd", "rgb:e5e5/e5e5/e5e5",
    "rgb:7f7f/7f7f/7f7f", "rgb:ffff/0000/0000", "rgb:0000/ffff/0000", "rgb:ffff/ffff/0000",
    "rgb:5c5c/5c5c/ffff", "rgb:ffff/0000/ffff", "rgb:0000/ffff/ffff", "rgb:ffff/ffff/ffff"};
const std::string kForeground = "rgb:d0d0/d0d0/d0d0";
const std::string kBackground = "rgb:1818/1818/1818";

// The terminal side: keeps its colours as they are set and reset, answers as its kind does.
class FakeTerminal {
public:
    explicit FakeTerminal(const Kind& kind) : kind_(kind) {
        for (size_t slot = 0; slot < 16; ++slot) {
            if (kind.answersUnsetSlots) slots_[slot] = kStartSlots[slot];
        }
    }

    // Takes what the program wrote; gives back the terminal's answers to it.
    std::string Take(const std::string& bytes) {
        pending_ += bytes;
        std::string answers;
        std::vector<std::string> colourReplies;
        size_t at;
        while ((at = pending_.find('\x1b')) != std::string::npos) {
            if (pending_.compare(at, 3, "\x1b[c") == 0) {
                const std::string attributes = kind_.garbage + late_ + "\x1b[?64;1;2c";
                answers += kind_.reversed ? "" : attributes;
                attributesHeld_ += kind_.reversed ? attributes : "";
                late_.clear();
                pending_.erase(0, at + 3);
                continue;
            }
            const size_t end = pending_.find("\x1b\\", at);
            if (pending_.compare(at, 2, "\x1b]") != 0 || end == std::string::npos) break;
            const std::string reply = Command(pending_.substr(at + 2, end - at - 2));
            colourReplies.push_back(reply);
            answers += kind_.reversed ? "" : reply;
            pending_.erase(0, end + 2);
        }
        if (kind_.reversed) {
            for (auto reply = colourReplies.rbegin(); reply != colourReplies.rend(); ++reply) {
                answers += *reply;
            }
            answers += std::exchange(attributesHeld_, "");
        }
        return answers;
    }

    const std::array<std::optional<std::string>, 16>& Slots() const { return slots_; }
    const std::vector<std::string>& Commands() const { return commands_; }

private:
    std::string Reply(const std::string& body) const {
        return kind_.garbage + "\x1b]" + body + kind_.ending;
    }

    std::string SlotReply(int slot) const {
        if (!kind_.answersSlots || !slots_[slot]) return "";
        std::string colour = *slots_[slot];
        if (kind_.halfAnswers && slot % 2 == 1) colour.resize(colour.size() - 2);
        return Reply(kind_.namesSlots ? "4;" + std::to_string(slot) + ";" + colour : "4;" + colour);
    }

    std::string Command(const std::string& body) {
        commands_.push_back(body);
        if (body == "10;?" || body == "11;?") {
            if (!kind_.answersDefaults) return "";
            const std::string reply = Reply(body.substr(0, 3) + (body[1] == '0' ? kForeground : kBackground));
            if (kind_.defaultsLate) {
                late_ += reply;
                return "";
            }
            return reply;
        }
        if (body.rfind("4;", 0) == 0) {
            const size_t second = body.find(';', 2);
            const int slot = std::stoi(body.substr(2, second - 2));
            const std::string what = body.substr(second + 1);
            if (what != "?") {
                if (kind_.showsSets) slots_[slot] = what;
                return "";
            }
            return SlotReply(slot);
        }
        if (body.rfind("104;", 0) == 0) {
            const int slot = std::stoi(body.substr(4));
            if (kind_.answersUnsetSlots) {
                slots_[slot] = kStartSlots[slot];
            } else {
                slots_[slot].reset();
            }
        }
        return "";
    }

    Kind kind_;
    std::array<std::optional<std::string>, 16> slots_;
    std::vector<std::string> commands_;
    std::string pending_;
    std::string late_;  // answers that come after the next Device Attributes reply
    std::string attributesHeld_;
};

struct Asked {
    bool returned = false;  // the asking ended (not killed by the guard)
    std::optional<ColourTexts> colours;
};

// What the child writes back: one line a colour, "-" for one not told; "nothing" for no colours.
std::string Serialise(const std::optional<ColourTexts>& colours) {
    if (!colours) return "nothing\n";
    std::string text;
    auto line = [&text](const std::optional<std::string>& colour) { text += colour.value_or("-") + "\n"; };
    for (const auto& slot : colours->slots) line(slot);
    line(colours->foreground);
    line(colours->background);
    return text;
}

std::optional<ColourTexts> Deserialise(const std::string& text) {
    if (text == "nothing\n") return std::nullopt;
    std::vector<std::optional<std::string>> lines;
    size_t at = 0;
    for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string line = text.substr(at, end - at);
        lines.push_back(line == "-" ? std::nullopt : std::optional<std::string>(line));
    }
    ColourTexts colours;
    if (lines.size() != 18) return colours;
    for (size_t slot = 0; slot < 16; ++slot) colours.slots[slot] = lines[slot];
    colours.foreground = lines[16];
    colours.background = lines[17];
    return colours;
}

// Asks in a child process whose controlling terminal is a new pseudo-terminal, with the
// terminal side played here. A guard of 20 seconds ends a child that would hang.
Asked AskOnFakeTerminal(FakeTerminal& terminal) {
    Asked asked;
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return asked;
    const std::string slaveName = ptsname(master);
    int result[2];
    if (pipe(result) != 0) return asked;
    const pid_t child = fork();
    if (child == 0) {
        close(master);
        close(result[0]);
        setsid();
        const int slave = open(slaveName.c_str(), O_RDWR);  // becomes the controlling terminal
        if (slave < 0) _exit(3);
        dup2(slave, STDIN_FILENO);
        dup2(slave, STDOUT_FILENO);
        const std::string text = Serialise(AskTerminalColours(STDOUT_FILENO));
        if (write(result[1], text.data(), text.size()) < 0) _exit(4);
        _exit(0);
    }
    close(result[1]);
    std::string fromChild;
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (bool childDone = false; !childDone && std::chrono::steady_clock::now() < guard;) {
        pollfd ready[2] = {{master, POLLIN, 0}, {result[0], POLLIN, 0}};
        if (poll(ready, 2, 100) <= 0) continue;
        char bytes[512];
        if ((ready[0].revents & POLLIN) != 0) {
            const ssize_t n = read(master, bytes, sizeof bytes);
            if (n > 0) {
                const std::string answers = terminal.Take(std::string(bytes, static_cast<size_t>(n)));
                if (!answers.empty() && write(master, answers.data(), answers.size()) < 0) break;
            }
        }
        if ((ready[1].revents & (POLLIN | POLLHUP)) != 0) {
            const ssize_t n = read(result[0], bytes, sizeof bytes);
            if (n > 0) fromChild.append(bytes, static_cast<size_t>(n));
            childDone = n <= 0;
        }
    }
    // What the child wrote last (the put-back after the probe) may still be in the terminal.
    pollfd rest = {master, POLLIN, 0};
    char bytes[512];
    while (poll(&rest, 1, 0) > 0) {
        const ssize_t n = read(master, bytes, sizeof bytes);
        if (n <= 0) break;
        terminal.Take(std::string(bytes, static_cast<size_t>(n)));
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(result[0]);
    close(master);
    asked.returned = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (asked.returned) asked.colours = Deserialise(fromChild);
    return asked;
}

bool Asks(const FakeTerminal& terminal, const std::string& question) {
    for (const std::string& command : terminal.Commands()) {
        if (command == question) return true;
    }
    return false;
}

TEST(AskTerminalColours, TakesOnlyWhatTheTerminalMeantAndLeavesItsColoursAsTheyWere) {
    // A lone ESC ends rxvt-unicode's replies; this one answers no default colour either.
    const char* const names[] = {"xterm",        "xterm-bel", "urxvt-no-defaults", "reports",
                                 "half-answers", "reversed",  "tmux"};
    for (const char* name : names) {
        const Kind kind = Named(name);
        FakeTerminal terminal(kind);
        const auto before = terminal.Slots();
        const Asked asked = AskOnFakeTerminal(terminal);
        ASSERT_TRUE(asked.returned) << kind.name;
        ASSERT_TRUE(asked.colours.has_value()) << kind.name << ": the terminal shows colours set";
        for (size_t slot = 0; slot < 16; ++slot) {
            const bool told = kind.answersUnsetSlots && !(kind.halfAnswers && slot % 2 == 1);
            EXPECT_EQ(asked.colours->slots[slot],
                      told ? std::optional<std::string>(kStartSlots[slot]) : std::nullopt)
                << kind.name << ", slot " << slot;
        }
        const bool defaults = kind.answersDefaults;
        EXPECT_EQ(asked.colours->foreground, defaults ? std::optional(kForeground) : std::nullopt)
            << kind.name;
        EXPECT_EQ(asked.colours->background, defaults ? std::optional(kBackground) : std::nullopt)
            << kind.name;
        EXPECT_EQ(terminal.Slots(), before) << kind.name << ": the probed slot put back";
    }
}

TEST(AskTerminalColours, ATerminalThatDoesNotShowColoursSetGivesNothingAndIsNotAskedOn) {
    // Answers, but ignores every colour set (konsole, zutty); answers the Device Attributes
    // request only; answers no slot, and its default colours after the Device Attributes reply
    // (GNU screen).
    for (const char* name : {"konsole", "attributes-only", "screen"}) {
        const Kind kind = Named(name);
        FakeTerminal terminal(kind);
        const auto before = terminal.Slots();
        const Asked asked = AskOnFakeTerminal(terminal);
        ASSERT_TRUE(asked.returned) << kind.name;
        EXPECT_FALSE(asked.colours.has_value()) << kind.name << ": the run is to be emulated";
        // No question whose answer could come after the reading has ended.
        EXPECT_FALSE(Asks(terminal, "10;?")) << kind.name;
        EXPECT_FALSE(Asks(terminal, "11;?")) << kind.name;
        EXPECT_EQ(terminal.Slots(), before) << kind.name;
    }
}

}  // namespace
