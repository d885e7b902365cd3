// SPDX-License-Identifier: MIT
// The replies textpal asks a terminal for, beside the keys (keys.h): which tokens of what a
// terminal sends (terminal_input.h) are such replies. Everything else the terminal sends is a
// key (keys.h) or nothing at all.
#pragma once

#include <string_view>

#include "host/terminal/input/terminal_input.h"

enum class ReplyKind {
    kNone,
    // Primary Device Attributes (DA1): CSI ? Ps ; ... c. Every terminal answers it; its reply
    // closes the question asked before it. Secondary ones (CSI > ... c) are no such reply.
    kDeviceAttributes,
    // A colour: OSC 4 ; n ; colour, OSC 4 ; colour, OSC 10 or 11 ; colour, ended by ST, BEL or
    // a lone ESC (the quirks of tmux and rxvt-unicode: osc/quirks.h). Read by
    // osc/terminal_replies.h.
    kColour,
};

struct ReplyForm {
    ReplyKind kind;
    InputToken::Kind token;
    char introducerOrFinal;    // a string's introducer, a sequence's final byte
    std::string_view starts;   // what its parameters or body start with (any of, ',' between)
};

inline constexpr ReplyForm kReplyForms[] = {
    {ReplyKind::kDeviceAttributes, InputToken::Kind::kCsi, 'c', "?"},
    {ReplyKind::kColour, InputToken::Kind::kString, ']', "4;,10;,11;"},
};

// The reply a token is, in either form (7- or 8-bit); kNone for anything else, a string cut
// short or broken off included.
ReplyKind ReplyOf(const InputToken& token);
