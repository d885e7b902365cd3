// SPDX-License-Identifier: MIT
#include "host/terminal/input/replies.h"

namespace {

// Finds the first row of kReplyForms that a token fits and gives that row's kind. The prefix test
// walks a row's list in place, so "4;,10;,11;" tries "4;", "10;" and "11;" in turn.
bool StartsWithAny(std::string_view text, std::string_view starts) {
    while (!starts.empty()) {
        const size_t comma = starts.find(',');
        const std::string_view start = starts.substr(0, comma);
        // The semicolon is part of the start: a body "104;1" fails "10;", where a bare "10" would
        // match it.
        if (text.substr(0, start.size()) == start) return true;
        if (comma == std::string_view::npos) break;
        starts.remove_prefix(comma + 1);
    }
    return false;
}

}  // namespace

ReplyKind ReplyOf(const InputToken& token) {
    if (token.cut) return ReplyKind::kNone;
    for (const ReplyForm& form : kReplyForms) {
        if (form.token != token.kind) continue;
        if (token.kind == InputToken::Kind::kString) {
            if (token.terminated && token.introducer == form.introducerOrFinal &&
                StartsWithAny(token.body, form.starts)) {
                return form.kind;
            }
        } else if (token.final == form.introducerOrFinal && token.intermediates.empty() &&
                   StartsWithAny(token.parameters, form.starts)) {
            return form.kind;
        }
    }
    return ReplyKind::kNone;
}
