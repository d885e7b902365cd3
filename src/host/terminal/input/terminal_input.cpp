// SPDX-License-Identifier: MIT
// The terminal's bytes cut into tokens, one byte at a time, as a VT terminal's own parser cuts
// what it is sent.
#include "host/terminal/input/terminal_input.h"

#include <utility>

namespace {

// Runs a state machine over the bytes: Feed hands each one to Take, which acts on state_, and
// Ground reads a byte that stands at the start of a token. The token grows in token_ between
// calls, so a sequence split over two reads still comes out as one. Emit moves it out and returns
// the machine to kGround; Drop does the same with the kind kDropped. A byte that breaks a
// character or sequence off is read again as the start of the next token, so it is not lost.
constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kBel = 0x07;
constexpr uint8_t kCan = 0x18;
constexpr uint8_t kSub = 0x1A;
// The C1 controls a terminal sends in its 8-bit form.
constexpr uint8_t kC1Dcs = 0x90;
constexpr uint8_t kC1Sos = 0x98;
constexpr uint8_t kC1Csi = 0x9B;
constexpr uint8_t kC1St = 0x9C;
constexpr uint8_t kC1Osc = 0x9D;
constexpr uint8_t kC1Pm = 0x9E;
constexpr uint8_t kC1Apc = 0x9F;
constexpr uint8_t kC1Ss3 = 0x8F;

bool IsContinuation(uint8_t byte) { return byte >= 0x80 && byte <= 0xBF; }
bool IsFinal(uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }

// The continuation bytes a UTF-8 lead byte announces; 0 for a byte that leads nothing.
int Utf8Continuations(uint8_t byte) {
    // C0h and C1h could only start overlong forms and F5h up would pass U+10FFFF, so neither leads
    // a character.
    if (byte >= 0xC2 && byte <= 0xDF) return 1;
    if (byte >= 0xE0 && byte <= 0xEF) return 2;
    if (byte >= 0xF0 && byte <= 0xF4) return 3;
    return 0;
}

// The string a byte after ESC introduces, or 0.
char StringIntroducer(uint8_t byte) {
    switch (byte) {
    case ']':
    case 'P':
    case '_':
    case '^':
    case 'X': return static_cast<char>(byte);
    default: return 0;
    }
}

// The same for a C1 byte.
char C1StringIntroducer(uint8_t byte) {
    switch (byte) {
    case kC1Osc: return ']';
    case kC1Dcs: return 'P';
    case kC1Apc: return '_';
    case kC1Pm: return '^';
    case kC1Sos: return 'X';
    default: return 0;
    }
}

}  // namespace

std::vector<InputToken> TerminalInput::Feed(std::string_view bytes) {
    std::vector<InputToken> out;
    // A plain char may be signed, while the C1 and UTF-8 tests compare values from 80h up, hence
    // the cast.
    for (const char byte : bytes) Take(static_cast<uint8_t>(byte), out);
    return out;
}

std::vector<InputToken> TerminalInput::EndPending() {
    std::vector<InputToken> out;
    if (state_ == State::kEscape) {
        token_.kind = InputToken::Kind::kEscape;
        Emit(out);
    } else if (state_ != State::kGround) {
        // A string waiting in kStringEscape is dropped here too: its ESC alone does not end it
        // until another byte tells how.
        Drop(out);
    }
    return out;
}

// The bytes gathered so far stay in the token: after ESC [ both must still be there for the
// console key test in kCsi.
void TerminalInput::Start(State state, InputToken::Kind kind, bool eightBit) {
    state_ = state;
    token_.kind = kind;
    token_.eightBit = eightBit;
}

// Past the limit a byte is left out and the token marked cut, but the state machine still follows
// it to its real end, so the rest is not read as typed characters. ReplyOf refuses a cut token.
void TerminalInput::Keep(std::string& where, uint8_t byte, size_t longest) {
    if (where.size() < longest) {
        where += static_cast<char>(byte);
    } else {
        token_.cut = true;
    }
}

void TerminalInput::Emit(std::vector<InputToken>& out) {
    // A string's text is in body; bytes holds no more than the ESC or C1 byte that began it.
    if (token_.kind == InputToken::Kind::kString) token_.bytes.clear();
    // The exchange leaves a default token behind, so no parameters, cut mark or final byte reach
    // the next one.
    out.push_back(std::exchange(token_, {}));
    state_ = State::kGround;
    utf8Left_ = 0;
    altCharacter_ = false;
}

void TerminalInput::Drop(std::vector<InputToken>& out) {
    token_.kind = InputToken::Kind::kDropped;
    Emit(out);
}

void TerminalInput::Ground(uint8_t byte, std::vector<InputToken>& out) {
    token_.bytes = static_cast<char>(byte);
    if (byte == kEsc) {
        Start(State::kEscape, InputToken::Kind::kEscape, false);
    } else if (byte < 0x20 || byte == 0x7F) {
        token_.kind = InputToken::Kind::kControl;
        Emit(out);
    } else if (byte < 0x7F) {
        token_.kind = InputToken::Kind::kCharacter;
        Emit(out);
    } else if (byte == kC1Csi) {
        // C1 bytes count as controls only where a token starts. In C2h 9Bh the lead byte has
        // already moved the state to kUtf8, which takes 9Bh as a continuation.
        Start(State::kCsi, InputToken::Kind::kCsi, true);
    } else if (byte == kC1Ss3) {
        Start(State::kSs3, InputToken::Kind::kSs3, true);
    } else if (const char introducer = C1StringIntroducer(byte)) {
        Start(State::kString, InputToken::Kind::kString, true);
        token_.introducer = introducer;
    } else if (const int continuations = Utf8Continuations(byte)) {
        Start(State::kUtf8, InputToken::Kind::kCharacter, false);
        utf8Left_ = continuations;
    } else {
        Drop(out);  // another C1 control (a stray ST among them), or a byte no UTF-8 starts with
    }
}

void TerminalInput::Take(uint8_t byte, std::vector<InputToken>& out) {
    switch (state_) {
    case State::kGround:
        Ground(byte, out);
        return;
    case State::kUtf8:
        if (!IsContinuation(byte)) {
            Drop(out);  // a character broken off
            Ground(byte, out);
            return;
        }
        // For E2h 82h ACh the lead byte set utf8Left_ to 2; 82h brings it to 1 and ACh to 0, which
        // sends the whole character out.
        token_.bytes += static_cast<char>(byte);
        if (--utf8Left_ == 0) {
            token_.kind = altCharacter_ ? InputToken::Kind::kAlt : InputToken::Kind::kCharacter;
            Emit(out);
        }
        return;
    case State::kEscape:
        // ESC [ and ESC O always open a sequence here, so Alt with either character gives no kAlt
        // token: with nothing after it, EndPending drops it.
        if (byte == '[') {
            token_.bytes += '[';
            Start(State::kCsi, InputToken::Kind::kCsi, false);
        } else if (byte == 'O') {
            token_.bytes += 'O';
            Start(State::kSs3, InputToken::Kind::kSs3, false);
        } else if (const char introducer = StringIntroducer(byte)) {
            Start(State::kString, InputToken::Kind::kString, false);
            token_.introducer = introducer;
        } else if (byte == kEsc) {
            Emit(out);  // the Esc key; the second ESC starts afresh
            Ground(byte, out);
        } else if (const int continuations = Utf8Continuations(byte)) {
            token_.bytes += static_cast<char>(byte);
            Start(State::kUtf8, InputToken::Kind::kAlt, false);
            utf8Left_ = continuations;
            altCharacter_ = true;
        } else if (byte >= 0x80) {
            // The ESC is dropped, but a C1 byte after it still opens its own sequence, as 9Bh
            // does.
            Drop(out);
            Ground(byte, out);
        } else {
            token_.bytes += static_cast<char>(byte);
            token_.kind = InputToken::Kind::kAlt;
            Emit(out);
        }
        return;
    case State::kCsi:
        // The Linux console sends F1 as ESC [ [ A. The second '[' lies in the range of final
        // bytes, so without this test it would end the sequence and the A would come out as a
        // typed letter. Kept as the parameter, it tells this key from ESC [ A, the up arrow.
        if (byte == '[' && !token_.eightBit && token_.bytes == "\x1b[") {
            token_.bytes += '[';
            token_.parameters.assign(1, '[');
            state_ = State::kConsoleKey;
            return;
        }
        if (byte >= 0x20 && byte <= 0x7E) {
            Keep(token_.bytes, byte, kLongestSequence);
            // Bytes from 40h end the sequence, 30h to 3Fh are parameters and 20h to 2Fh
            // intermediates: ESC [ 1 ; 5 A gives parameters "1;5" and final 'A'.
            if (IsFinal(byte)) {
                token_.final = static_cast<char>(byte);
                Emit(out);
            } else if (byte >= 0x30) {
                Keep(token_.parameters, byte, kLongestSequence);
            } else {
                Keep(token_.intermediates, byte, kLongestSequence);
            }
            return;
        }
        Drop(out);  // broken off: what came is dropped and the byte read afresh
        Ground(byte, out);
        return;
    case State::kConsoleKey:
        if (byte >= 0x20 && byte <= 0x7E) {
            token_.bytes += static_cast<char>(byte);
            token_.final = static_cast<char>(byte);
            token_.kind = InputToken::Kind::kCsi;
            Emit(out);
            return;
        }
        Drop(out);
        Ground(byte, out);
        return;
    case State::kSs3:
        // Parameters may stand before the final byte: ESC O 5 P gives "5" and 'P'.
        if ((byte >= '0' && byte <= '9') || byte == ';') {
            Keep(token_.bytes, byte, kLongestSequence);
            Keep(token_.parameters, byte, kLongestSequence);
            return;
        }
        if (IsFinal(byte)) {
            token_.bytes += static_cast<char>(byte);
            token_.final = static_cast<char>(byte);
            Emit(out);
            return;
        }
        Drop(out);
        Ground(byte, out);
        return;
    case State::kString:
        if (utf8Left_ > 0 && IsContinuation(byte)) {
            --utf8Left_;  // inside a character of the body: even 9Ch is no ST here
            Keep(token_.body, byte, kLongestBody);
            return;
        }
        // A character broken off in the body must not leave its count behind, or a later 9Ch would
        // be taken as text and the string would run on.
        utf8Left_ = 0;
        if (byte == kBel || byte == kC1St) {
            token_.terminated = true;
            Emit(out);
        } else if (byte == kEsc) {
            state_ = State::kStringEscape;
        } else if (byte == kCan || byte == kSub) {
            Drop(out);  // cancelled, as a terminal's own parser cancels a string
        } else {
            // A lead byte sets the count for the test above: after E2h, the 9Ch in E2h 9Ch 93h is
            // text. Other bytes set it to 0.
            utf8Left_ = Utf8Continuations(byte);
            Keep(token_.body, byte, kLongestBody);
        }
        return;
    case State::kStringEscape:
        if (byte == '\\') {
            token_.terminated = true;
            Emit(out);
        } else if (byte == kEsc) {
            // A lone ESC ends it (osc/quirks.h: quirk::kReplyEndedByLoneEsc); this ESC
            // starts the next.
            token_.terminated = true;
            Emit(out);
            Ground(byte, out);
        } else {
            // The token goes out with terminated still false, so ReplyOf does not take it for a
            // reply.
            Emit(out);  // broken off by another sequence, which starts at that ESC
            Ground(kEsc, out);
            // Ground has left the state at kEscape, so this byte is read as the one after that
            // ESC: a '[' here opens a CSI. The call goes no deeper, as kEscape never calls Take.
            Take(byte, out);
        }
        return;
    }
}
