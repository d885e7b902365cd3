// SPDX-License-Identifier: MIT
// Names for the cases of parameterised tests, so that a test's name says which case it is, in
// the letters, digits and underscores that GoogleTest takes.
#pragma once

#include <gtest/gtest.h>
#include <stdint.h>

#include <string>
#include <string_view>

// One character of a case name: letters and digits as they are, a blank as "_", every other
// character by its name or its code.
inline std::string CharacterName(unsigned char c) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
        return std::string(1, static_cast<char>(c));
    }
    switch (c) {
        case ' ': return "_";
        case '/': return "Slash";
        case '\\': return "Backslash";
        case '$': return "Dollar";
        case '-': return "Minus";
        case '+': return "Plus";
        case '.': return "Dot";
        case ':': return "Colon";
        case '?': return "Question";
        case '\t': return "Tab";
        default: return std::string("Char") + "0123456789ABCDEF"[c >> 4] + "0123456789ABCDEF"[c & 0x0F];
    }
}

// A text as a case name, character by character ("/R $F" is "Slash_R_DollarF"), a run of more
// than three of one character as the character and its count ("0000009" is "0Times6_9"),
// "Empty" for no text.
inline std::string CaseNameOf(std::string_view text) {
    if (text.empty()) return "Empty";
    std::string name;
    for (size_t at = 0; at < text.size();) {
        size_t run = 1;
        while (at + run < text.size() && text[at + run] == text[at]) ++run;
        const std::string character = CharacterName(static_cast<unsigned char>(text[at]));
        if (run > 3) {
            name += character + "Times" + std::to_string(run) + "_";
        } else {
            for (size_t i = 0; i < run; ++i) name += character;
        }
        at += run;
    }
    return name;
}

// A number in hexadecimal as the PC's documentation writes it: "13h", "0003h".
inline std::string HexName(uint32_t value, int digits) {
    std::string text;
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
        text += "0123456789ABCDEF"[(value >> shift) & 0xF];
    }
    return text + "h";
}

// A signed number as a case name: "Minus3" for -3.
inline std::string NumberName(int64_t value) {
    return value < 0 ? "Minus" + std::to_string(-value) : std::to_string(value);
}

// The name generator of INSTANTIATE_TEST_SUITE_P that names each case by one of its text
// fields: NameByField<&Case::name>().
template <auto Field>
struct NameByField {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return CaseNameOf(info.param.*Field);
    }
};
