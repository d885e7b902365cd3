// SPDX-License-Identifier: MIT
// What a terminal answers to colour questions (OSC 4, 10, 11) and to the Device Attributes
// request (ESC [ c) asked after each of them, read from the bytes as they come.
#pragma once

#include <stdint.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/terminal/input/terminal_input.h"

// The Device Attributes request (DA1), which every terminal answers: sent after each question,
// its reply closes the question.
constexpr char kDeviceAttributesRequest[] = "\x1b[c";

struct TerminalReply {
    enum class Kind { Colour, DeviceAttributes };
    Kind kind;
    int oscNumber;                // for a colour: osc::kSlotColour, kForegroundColour or kBackgroundColour
    std::optional<int> slot;  // for a slot: the slot the terminal named, if it named one
    std::string colour;    // for a colour: the colour text as the terminal wrote it
    bool operator==(const TerminalReply&) const = default;
};

// Takes the terminal's bytes in pieces of any size (through the one tokenizer,
// input/terminal_input.h) and gives back the whole replies found: colour replies (ended by ST,
// BEL or a lone ESC (quirk::kReplyEndedByLoneEsc), in 7- or 8-bit form) that carry a colour text this program
// reads (rgb:R/G/B), and Device Attributes replies (CSI ? ... c). A reply of any length is
// consumed whole; one that cannot be read is passed over. Of everything else only what the user
// typed (input/keys.h: IsTypedKey) is kept, to be given back; the rest is dropped.
class TerminalReplyReader {
public:
    std::vector<TerminalReply> Feed(std::string_view bytes);
    // Whether the user has typed among the replies.
    bool Typing() const { return !typed_.empty(); }
    // Whether a reply is under way (a string not ended yet).
    bool InReply() const { return input_.InString(); }
    // The keys typed among the replies so far.
    const std::string& Typed() const { return typed_; }
    // The same, taken out: whole keys, no more than most bytes of them.
    std::string TakeTyped(size_t most = std::string::npos);

private:
    TerminalInput input_;
    std::string typed_;
    std::vector<size_t> keyEnds_;  // where each key in typed_ ends
};

// One question: OSC 4 for a slot (0-15), OSC 10 or 11 for a default colour (no slot).
struct ColourQuestion {
    int oscNumber;
    std::optional<int> slot;
    bool operator==(const ColourQuestion&) const = default;
};

// The questions as sent, each followed by a Device Attributes request: the n-th Device
// Attributes reply closes the n-th question, so a question that got none of its own
// (quirk::kUnsetSlotsUnanswered) is known to have no answer as soon as that reply comes. A
// colour reply belongs to the question it names (its slot, or the default colour), one without
// the slot (quirk::kSlotLeftOutOfReply) to the question still open. Replies to closed questions are late and left out.
class ColourAnswers {
public:
    explicit ColourAnswers(std::vector<ColourQuestion> questions);
    void Add(const TerminalReply& reply);
    bool AllClosed() const { return closed_ >= questions_.size(); }
    bool AnyReply() const { return anyReply_; }
    // The colour text answered to a question, if any (nothing for a question not asked).
    std::optional<std::string> AnswerTo(const ColourQuestion& question) const;

private:
    std::vector<ColourQuestion> questions_;
    std::vector<std::optional<std::string>> answers_;
    size_t closed_ = 0;
    bool anyReply_ = false;
};
