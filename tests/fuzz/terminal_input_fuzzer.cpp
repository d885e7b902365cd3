// SPDX-License-Identifier: MIT
// libFuzzer target: everything a terminal may send, through the one tokenizer
// (host/terminal/input), as keys and as replies, in 7- and 8-bit forms, with the invariants
// that hold whatever the bytes are.
//
// An input is a piece size byte (1-16: how many bytes each Feed gets) followed by the bytes.
//
// - Fed in pieces or whole, the bytes give the same tokens, the same keys and the same replies.
// - Every token is bounded: a string keeps at most kLongestBody bytes of its body, a sequence
//   at most kLongestSequence of its parameters, whatever the input's length.
// - A key's bytes are bytes that came, in a row.
// - Wrapped in a control string (ESC ] ... ST, DCS ... BEL, OSC 9Dh ... ST 9Ch), the bytes
//   (less those that end a string) make one string and no key at all: no part of a reply is ever
//   given back as typed. (A 9Ch that continues a UTF-8 character of the body ends nothing.)
#include <stddef.h>
#include <stdint.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "host/terminal/input/keys.h"
#include "host/terminal/input/replies.h"
#include "host/terminal/input/terminal_input.h"
#include "host/terminal/osc/terminal_replies.h"

namespace {

void Check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

std::vector<InputToken> Tokens(std::string_view bytes, size_t piece) {
    TerminalInput input;
    std::vector<InputToken> tokens;
    for (size_t at = 0; at < bytes.size(); at += piece) {
        for (InputToken& token : input.Feed(bytes.substr(at, piece))) tokens.push_back(token);
    }
    for (InputToken& token : input.EndPending()) tokens.push_back(token);
    return tokens;
}

bool Same(const InputToken& a, const InputToken& b) {
    return a.kind == b.kind && a.eightBit == b.eightBit && a.cut == b.cut &&
           a.introducer == b.introducer && a.terminated == b.terminated && a.final == b.final &&
           a.parameters == b.parameters && a.intermediates == b.intermediates &&
           a.body == b.body && a.bytes == b.bytes;
}

std::vector<TypedKey> Keys(std::string_view bytes, size_t piece) {
    KeyDecoder decoder;
    std::vector<TypedKey> keys;
    for (size_t at = 0; at < bytes.size(); at += piece) {
        for (const TypedKey& key : decoder.Feed(bytes.substr(at, piece))) keys.push_back(key);
    }
    for (const TypedKey& key : decoder.EndPending()) keys.push_back(key);
    return keys;
}

struct Read {
    std::vector<TerminalReply> replies;
    std::string typed;
};

Read Replies(std::string_view bytes, size_t piece) {
    TerminalReplyReader reader;
    Read read;
    for (size_t at = 0; at < bytes.size(); at += piece) {
        for (const TerminalReply& reply : reader.Feed(bytes.substr(at, piece))) {
            read.replies.push_back(reply);
        }
    }
    read.typed = reader.TakeTyped();
    return read;
}

// The bytes with those that end or cancel a control string left out.
std::string StringBody(std::string_view bytes) {
    std::string body;
    for (const char byte : bytes) {
        switch (static_cast<uint8_t>(byte)) {
        case 0x07:
        case 0x18:
        case 0x1A:
        case 0x1B:
        case 0x9C: break;
        default: body += byte;
        }
    }
    return body;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t piece = data[0] % 16 + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::vector<InputToken> whole = Tokens(bytes, bytes.size() + 1);
    const std::vector<InputToken> pieces = Tokens(bytes, piece);
    Check(whole.size() == pieces.size(), "the same tokens in pieces as whole");
    for (size_t i = 0; i < whole.size(); ++i) {
        Check(Same(whole[i], pieces[i]), "the same tokens in pieces as whole");
    }
    for (const InputToken& token : whole) {
        Check(token.body.size() <= TerminalInput::kLongestBody, "a string's body bounded");
        Check(token.parameters.size() <= TerminalInput::kLongestSequence &&
                  token.intermediates.size() <= TerminalInput::kLongestSequence &&
                  token.bytes.size() <= TerminalInput::kLongestSequence + 4,
              "a sequence bounded");
        if (IsTypedKey(token)) {
            Check(bytes.find(token.bytes) != std::string_view::npos, "a key's bytes came");
        }
        ReplyOf(token);
    }
    Check(Keys(bytes, piece) == Keys(bytes, bytes.size() + 1), "the same keys in pieces");
    const Read read = Replies(bytes, piece);
    const Read readWhole = Replies(bytes, bytes.size() + 1);
    Check(read.replies == readWhole.replies && read.typed == readWhole.typed,
          "the same replies and keys in pieces");

    const std::string body = StringBody(bytes);
    for (const std::string& wrapped : {"\x1b]" + body + "\x1b\\", "\x1bP" + body + "\x07",
                                       "\x9d" + body + "\x9c"}) {
        const std::vector<InputToken> tokens = Tokens(wrapped, piece);
        // A 9Ch that continues a UTF-8 character of the body is no ST: that string is not ended.
        const bool eightBit = wrapped[0] != '\x1b';
        Check(tokens.size() == 1 && tokens[0].kind == (eightBit && !tokens[0].terminated
                                                           ? InputToken::Kind::kDropped
                                                           : InputToken::Kind::kString) &&
                  (tokens[0].terminated || eightBit),
              "a control string is one token, ended");
        Check(Replies(wrapped, piece).typed.empty(), "no part of a control string typed");
    }
    return 0;
}
