// SPDX-License-Identifier: MIT
// Keys typed on a terminal as a PC keyboard gives them: the bytes a terminal sends for each key
// (characters in UTF-8, control characters, and the escape sequences of xterm, VT terminals and
// the Linux console) turned into the key words that the keyboard BIOS returns from int 16h
// function 10h, the scan code in the high byte and the character code in the low byte.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string_view>
#include <vector>

struct TypedKey {
    enum class Kind : uint8_t { Key, CtrlBreak };
    Kind kind;
    uint16_t word;  // for a Key: scan code << 8 | character code
    bool operator==(const TypedKey&) const = default;
};

struct DecodedKeys {
    std::vector<TypedKey> keys;
    size_t consumed;  // bytes of the input taken; the rest is the start of an unfinished key
};

// Decodes the keys at the start of input. A key whose bytes may not all have come yet (an Esc
// alone at the end, the start of an escape sequence or of a UTF-8 character) is left in the
// input for the next call, unless idle says that no byte has come for a while: then a lone Esc
// is the Esc key and an unfinished sequence is dropped. Ctrl-C is Ctrl-Break. A sequence that
// is no key this decoder knows, and a character that code page 437 lacks, are dropped whole:
// they never turn into other keys.
DecodedKeys DecodeTerminalKeys(std::string_view input, bool idle);
