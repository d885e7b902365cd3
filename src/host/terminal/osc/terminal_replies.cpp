// SPDX-License-Identifier: MIT
// Reading the terminal's replies and matching them to the questions asked.
#include "host/terminal/osc/terminal_replies.h"

#include <algorithm>
#include <utility>

#include "host/terminal/osc/osc_colours.h"

namespace {

constexpr char kEsc = '\x1b';
constexpr char kBel = '\x07';
// A reply never gets this long; bytes that pile up without an end are passed over.
constexpr size_t kLongestReply = 256;

bool IsDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// The body of an OSC reply: "4;n;colour", "4;colour", "10;colour" or "11;colour".
std::optional<TerminalReply> ColourReply(std::string_view body) {
    const size_t separator = body.find(';');
    if (separator == std::string_view::npos || !IsDigits(body.substr(0, separator))) {
        return std::nullopt;
    }
    const std::string number(body.substr(0, separator));
    std::string_view rest = body.substr(separator + 1);
    TerminalReply reply{TerminalReply::Kind::Colour, 0, std::nullopt, ""};
    if (number == std::to_string(osc::kSlotColour)) {
        reply.oscNumber = osc::kSlotColour;
        const size_t slotEnd = rest.find(';');
        if (slotEnd != std::string_view::npos) {
            if (!IsDigits(rest.substr(0, slotEnd)) || slotEnd > 3) return std::nullopt;
            reply.slot = std::stoi(std::string(rest.substr(0, slotEnd)));
            rest = rest.substr(slotEnd + 1);
        }
    } else if (number == std::to_string(osc::kForegroundColour) ||
               number == std::to_string(osc::kBackgroundColour)) {
        reply.oscNumber = std::stoi(number);
    } else {
        return std::nullopt;
    }
    reply.colour = std::string(rest);
    if (!ParseColourText(reply.colour)) return std::nullopt;
    return reply;
}

}  // namespace

std::vector<TerminalReply> TerminalReplyReader::Feed(std::string_view bytes) {
    pending_.append(bytes);
    std::vector<TerminalReply> replies;
    size_t at = 0;
    while (at < pending_.size()) {
        if (pending_[at] != kEsc) {
            typed_ += pending_[at++];  // not part of a reply: typed
            continue;
        }
        if (at + 1 >= pending_.size()) break;  // the rest of the sequence is still to come
        const char kind = pending_[at + 1];
        if (kind == ']') {
            const size_t esc = pending_.find(kEsc, at + 2);
            const size_t bel = pending_.find(kBel, at + 2);
            size_t bodyEnd = 0;
            size_t next = 0;
            if (bel < esc) {
                bodyEnd = bel;
                next = bel + 1;
            } else if (esc == std::string::npos || esc + 1 >= pending_.size()) {
                break;  // not ended yet
            } else if (pending_[esc + 1] == '\\') {
                bodyEnd = esc;
                next = esc + 2;
            } else if (pending_[esc + 1] == kEsc) {
                bodyEnd = esc;  // ended by a lone ESC (rxvt-unicode), the next sequence after it
                next = esc + 1;
            } else {
                at = esc;  // broken off by another sequence: passed over
                continue;
            }
            const std::string_view body = std::string_view(pending_).substr(at + 2, bodyEnd - at - 2);
            if (auto reply = ColourReply(body)) replies.push_back(*reply);
            at = next;
        } else if (kind == '[') {
            size_t final = at + 2;
            while (final < pending_.size() && (pending_[final] < 0x40 || pending_[final] > 0x7E)) {
                ++final;
            }
            if (final >= pending_.size()) break;  // not ended yet
            if (pending_[final] == 'c' && pending_[at + 2] == '?') {
                replies.push_back({TerminalReply::Kind::DeviceAttributes, 0, std::nullopt, ""});
            } else {
                typed_.append(pending_, at, final + 1 - at);  // a key such as an arrow
            }
            at = final + 1;
        } else {
            typed_ += pending_[at++];  // a key sent with ESC before it (F1, Alt)
        }
    }
    pending_.erase(0, at);
    if (pending_.size() > kLongestReply) pending_.clear();
    return replies;
}

std::string TerminalReplyReader::TakeTyped() { return std::exchange(typed_, {}); }

ColourAnswers::ColourAnswers(std::vector<ColourQuestion> questions)
    : questions_(std::move(questions)), answers_(questions_.size()) {}

void ColourAnswers::Add(const TerminalReply& reply) {
    anyReply_ = true;
    if (reply.kind == TerminalReply::Kind::DeviceAttributes) {
        ++closed_;
        return;
    }
    for (size_t i = closed_; i < questions_.size(); ++i) {
        const ColourQuestion& question = questions_[i];
        // A default colour's code names its question, and so does a slot the terminal gives.
        const bool named = reply.oscNumber != osc::kSlotColour || reply.slot.has_value();
        const bool matches = question.oscNumber == reply.oscNumber &&
                             (named ? question.slot == reply.slot : i == closed_);
        if (matches) {
            answers_[i] = reply.colour;
            return;
        }
    }
}

std::optional<std::string> ColourAnswers::AnswerTo(const ColourQuestion& question) const {
    const auto found = std::find(questions_.begin(), questions_.end(), question);
    if (found == questions_.end()) return std::nullopt;
    return answers_[static_cast<size_t>(found - questions_.begin())];
}
