// SPDX-License-Identifier: MIT
// The one reader of everything a terminal sends: the user's keys and the terminal's replies,
// in their 7-bit forms (ESC [, ESC ], ESC P, ESC \) and their 8-bit C1 forms (CSI 9Bh, OSC 9Dh,
// DCS 90h, ST 9Ch, SS3 8Fh), cut into tokens as they come, in pieces of any size. A control
// string (OSC, DCS, APC, PM, SOS) of any length is taken whole in bounded memory: only its first
// bytes are kept. What the tokens mean is told by the tables beside it: the keys (keys.h) and the
// replies textpal asks for (replies.h).
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <string_view>
#include <vector>

struct InputToken {
    enum class Kind : uint8_t {
        kCharacter,  // one character: printable ASCII or a whole UTF-8 sequence (bytes)
        kControl,    // a C0 control byte or DEL (bytes)
        kEscape,     // ESC alone, seen as such once the terminal fell idle or another ESC came
        kAlt,        // ESC and one character or control byte (bytes: all of it)
        kCsi,        // a control sequence: prefix and parameter bytes, intermediates, final
        kSs3,        // SS3 (ESC O or 8Fh), its parameter bytes and final
        kString,     // a control string: introducer, body, and how it ended
        kDropped,    // bytes that make nothing: a broken or unfinished sequence, a stray byte
    };
    Kind kind = Kind::kDropped;
    bool eightBit = false;   // introduced by a C1 byte
    bool cut = false;        // longer than is kept: parameters or body incomplete
    char introducer = 0;     // a string's: ']' OSC, 'P' DCS, '_' APC, '^' PM, 'X' SOS
    bool terminated = false;  // a string ended by ST, BEL or a lone ESC (not broken off)
    char final = 0;          // a CSI's or SS3's final byte
    std::string parameters;  // a CSI's or SS3's bytes 30h-3Fh (and the Linux console's '[')
    std::string intermediates;  // a CSI's bytes 20h-2Fh
    std::string body;        // a string's, its first kLongestBody bytes
    std::string bytes;       // the bytes as they came, but for strings (bounded too)
};

class TerminalInput {
public:
    // What a token keeps at most: no reply or key textpal knows comes near.
    static constexpr size_t kLongestBody = 512;
    static constexpr size_t kLongestSequence = 64;

    // Takes the next bytes; gives back the tokens they complete.
    std::vector<InputToken> Feed(std::string_view bytes);
    // The terminal has sent nothing for a while: an ESC waiting alone is the Esc key, and any
    // other unfinished token is dropped.
    std::vector<InputToken> EndPending();
    // Whether a token is under way.
    bool Pending() const { return state_ != State::kGround; }
    // Whether the token under way is a control string (a reply, never a key).
    bool InString() const { return state_ == State::kString || state_ == State::kStringEscape; }

private:
    enum class State : uint8_t {
        kGround, kUtf8, kEscape, kCsi, kConsoleKey, kSs3, kString, kStringEscape
    };
    void Take(uint8_t byte, std::vector<InputToken>& out);
    void Ground(uint8_t byte, std::vector<InputToken>& out);
    void Start(State state, InputToken::Kind kind, bool eightBit);
    void Keep(std::string& where, uint8_t byte, size_t longest);
    void Emit(std::vector<InputToken>& out);
    void Drop(std::vector<InputToken>& out);

    State state_ = State::kGround;
    InputToken token_;
    int utf8Left_ = 0;       // continuation bytes still to come (kUtf8, and in a string's body)
    bool altCharacter_ = false;  // the UTF-8 character under way follows an ESC
};
