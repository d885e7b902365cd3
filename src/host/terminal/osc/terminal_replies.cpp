// SPDX-License-Identifier: MIT
// Reading the terminal's replies and matching them to the questions asked.
#include "host/terminal/osc/terminal_replies.h"

#include <algorithm>
#include <utility>

#include "host/terminal/input/keys.h"
#include "host/terminal/input/replies.h"
#include "host/terminal/osc/osc_colours.h"

namespace {

// Empty text is refused too, so that what passes can go to std::stoi without a sign or a missing
// number to trip on.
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
    // The number is compared as text, so 04 is not taken for 4.
    const std::string number(body.substr(0, separator));
    std::string_view rest = body.substr(separator + 1);
    TerminalReply reply{TerminalReply::Kind::Colour, 0, std::nullopt, ""};
    if (number == std::to_string(osc::kSlotColour)) {
        reply.oscNumber = osc::kSlotColour;
        // A second semicolon is what tells the two slot forms apart: 4;12;rgb:c0/00/00 gives slot
        // 12, while 4;rgb:c0/00/00 leaves the slot empty for ColourAnswers to work out.
        const size_t slotEnd = rest.find(';');
        if (slotEnd != std::string_view::npos) {
            // Three digits at most keep std::stoi within range. A slot such as 999 passes here but
            // matches no question unless one asked for it.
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
    // The parse is only a check: the text is kept as the terminal wrote it, and a reply whose
    // colour cannot be read is dropped.
    if (!ParseColourText(reply.colour)) return std::nullopt;
    return reply;
}

}  // namespace

// The tokenizer is a member and keeps its state between calls, so a reply may arrive split over
// several reads, even byte by byte.
std::vector<TerminalReply> TerminalReplyReader::Feed(std::string_view bytes) {
    std::vector<TerminalReply> replies;
    for (const InputToken& token : input_.Feed(bytes)) {
        switch (ReplyOf(token)) {
        case ReplyKind::kDeviceAttributes:
            replies.push_back({TerminalReply::Kind::DeviceAttributes, 0, std::nullopt, ""});
            break;
        case ReplyKind::kColour:
            if (auto reply = ColourReply(token.body)) replies.push_back(*reply);
            break;
        case ReplyKind::kNone:
            if (IsTypedKey(token)) {
                typed_ += token.bytes;
                // The end of each key is noted so that TakeTyped can cut between keys, never
                // inside a sequence.
                keyEnds_.push_back(typed_.size());
            }
            break;
        }
    }
    return replies;
}

// Gives the longest run of whole keys that fits in most bytes and forgets the rest. With keys of 1
// and 3 bytes the ends are 1 and 4, so a limit of 3 returns only the first.
std::string TerminalReplyReader::TakeTyped(size_t most) {
    size_t end = 0;
    for (const size_t keyEnd : keyEnds_) {
        if (keyEnd > most) break;
        end = keyEnd;
    }
    std::string keys = typed_.substr(0, end);
    typed_.clear();
    keyEnds_.clear();
    return keys;
}

// The answers are sized from the member, as the parameter has been moved from by then.
ColourAnswers::ColourAnswers(std::vector<ColourQuestion> questions)
    : questions_(std::move(questions)), answers_(questions_.size()) {}

// Each Device Attributes reply closes the oldest open question, answered or not, so closed_ is
// also the index of the first open one. After three of them a colour without a slot goes to
// question 3, counted from 0, if that asks for a slot. A colour for a question already closed
// finds no match and is dropped.
void ColourAnswers::Add(const TerminalReply& reply) {
    anyReply_ = true;
    if (reply.kind == TerminalReply::Kind::DeviceAttributes) {
        ++closed_;
        return;
    }
    for (size_t i = closed_; i < questions_.size(); ++i) {
        const ColourQuestion& question = questions_[i];
        // A default colour's code names its question, and so does a slot the terminal gives
        // (quirk::kSlotLeftOutOfReply: not always).
        const bool named = reply.oscNumber != osc::kSlotColour || reply.slot.has_value();
        const bool matches = question.oscNumber == reply.oscNumber &&
                             (named ? question.slot == reply.slot : i == closed_);
        if (matches) {
            answers_[i] = reply.colour;
            return;
        }
    }
}

// A question that was never asked and one left unanswered both give nothing.
std::optional<std::string> ColourAnswers::AnswerTo(const ColourQuestion& question) const {
    const auto found = std::find(questions_.begin(), questions_.end(), question);
    if (found == questions_.end()) return std::nullopt;
    return answers_[static_cast<size_t>(found - questions_.begin())];
}
