// SPDX-License-Identifier: MIT
// Keys typed on a terminal as a PC keyboard gives them: the tokens a terminal sends for each key
// (characters in UTF-8, control characters, and the escape sequences of xterm, VT terminals and
// the Linux console, in their 7- and 8-bit forms) turned into the key words that the keyboard
// BIOS returns from int 16h function 10h, the scan code in the high byte and the character code
// in the low byte. The key table, beside the table of replies (replies.h).
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <optional>
#include <string_view>
#include <vector>

#include "host/terminal/input/terminal_input.h"

struct TypedKey {
    enum class Kind : uint8_t { Key, CtrlBreak };
    Kind kind;
    uint16_t word;  // for a Key: scan code << 8 | character code
    bool operator==(const TypedKey&) const = default;
};

// The key a token is: Ctrl-C is Ctrl-Break. A sequence that is no key this table knows, and a
// character that code page 437 lacks, are no key: they never turn into other keys.
std::optional<TypedKey> KeyOf(const InputToken& token);

// Whether a token is something the user typed, to be given back to the terminal's input for
// the shell: a character, a control key (but NUL), Esc, an Alt key or a key sequence of the key
// table. Replies, sequences no key sends, NULs and broken bytes are not.
bool IsTypedKey(const InputToken& token);

// The keys in a terminal's bytes, which come in pieces of any size. A key whose bytes may not
// all have come yet (an Esc alone at the end, the start of an escape sequence or of a UTF-8
// character) waits for the next piece, or for EndPending once no byte has come for a while:
// then a lone Esc is the Esc key and an unfinished sequence is dropped.
class KeyDecoder {
public:
    std::vector<TypedKey> Feed(std::string_view bytes);
    std::vector<TypedKey> EndPending();
    bool Pending() const { return input_.Pending(); }

private:
    static std::vector<TypedKey> Keys(const std::vector<InputToken>& tokens);
    TerminalInput input_;
};
