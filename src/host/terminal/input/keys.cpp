// SPDX-License-Identifier: MIT
// Terminal bytes to PC key words. The key words are those of the IBM enhanced keyboard's BIOS
// (int 16h function 10h): the separate cursor and editing block's keys carry E0h in the low
// byte, function keys and the Alt forms a scan code and character 0.
#include "host/terminal/input/keys.h"

#include <array>
#include <optional>
#include <string>

#include "host/shared/cp437.h"

namespace {

// The scan codes of the US layout's keys for the characters 20h-7Eh, the character with and
// without Shift on the same key.
constexpr std::array<uint8_t, 0x5F> kScanCodes = {
    //  SP    !     "     #     $     %     &     '     (     )     *     +     ,     -     .     /
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,
    //  0     1     2     3     4     5     6     7     8     9     :     ;     <     =     >     ?
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,
    //  @     A     B     C     D     E     F     G     H     I     J     K     L     M     N     O
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    //  P     Q     R     S     T     U     V     W     X     Y     Z     [     \     ]     ^     _
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,
    //  `     a     b     c     d     e     f     g     h     i     j     k     l     m     n     o
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    //  p     q     r     s     t     u     v     w     x     y     z     {     |     }     ~
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29};

uint8_t ScanCodeOf(char ch) { return kScanCodes[static_cast<uint8_t>(ch) - 0x20]; }

uint16_t Word(uint8_t scan, uint8_t character) {
    return static_cast<uint16_t>(scan << 8 | character);
}

// A key that is not a character, in its four forms; the BIOS takes Alt before Ctrl before
// Shift when more than one is held.
struct NamedKey {
    uint16_t plain, shift, ctrl, alt;
};

enum Named : uint8_t {
    kUp, kDown, kRight, kLeft, kHome, kEnd, kPageUp, kPageDown, kInsert, kDelete,
    kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12, kNamedKeys
};

constexpr std::array<NamedKey, kNamedKeys> kNamed = {{
    {0x48E0, 0x48E0, 0x8DE0, 0x9800}, {0x50E0, 0x50E0, 0x91E0, 0xA000},
    {0x4DE0, 0x4DE0, 0x74E0, 0x9D00}, {0x4BE0, 0x4BE0, 0x73E0, 0x9B00},
    {0x47E0, 0x47E0, 0x77E0, 0x9700}, {0x4FE0, 0x4FE0, 0x75E0, 0x9F00},
    {0x49E0, 0x49E0, 0x84E0, 0x9900}, {0x51E0, 0x51E0, 0x76E0, 0xA100},
    {0x52E0, 0x52E0, 0x92E0, 0xA200}, {0x53E0, 0x53E0, 0x93E0, 0xA300},
    {0x3B00, 0x5400, 0x5E00, 0x6800}, {0x3C00, 0x5500, 0x5F00, 0x6900},
    {0x3D00, 0x5600, 0x6000, 0x6A00}, {0x3E00, 0x5700, 0x6100, 0x6B00},
    {0x3F00, 0x5800, 0x6200, 0x6C00}, {0x4000, 0x5900, 0x6300, 0x6D00},
    {0x4100, 0x5A00, 0x6400, 0x6E00}, {0x4200, 0x5B00, 0x6500, 0x6F00},
    {0x4300, 0x5C00, 0x6600, 0x7000}, {0x4400, 0x5D00, 0x6700, 0x7100},
    {0x8500, 0x8700, 0x8900, 0x8B00}, {0x8600, 0x8800, 0x8A00, 0x8C00},
}};

// Modifier bits as xterm counts them in a sequence's parameter (1 + the bits).
constexpr unsigned kShift = 1, kAlt = 2, kCtrl = 4, kMeta = 8;

uint16_t WithModifiers(Named key, unsigned modifiers) {
    const NamedKey& forms = kNamed[key];
    if (modifiers & (kAlt | kMeta)) return forms.alt;
    if (modifiers & kCtrl) return forms.ctrl;
    if (modifiers & kShift) return forms.shift;
    return forms.plain;
}

// The key of the final byte of a cursor or SS3 sequence (A-D, H, F, P-S).
std::optional<Named> CursorOrFunctionKey(char final) {
    switch (final) {
    case 'A': return kUp;
    case 'B': return kDown;
    case 'C': return kRight;
    case 'D': return kLeft;
    case 'H': return kHome;
    case 'F': return kEnd;
    case 'P': return kF1;
    case 'Q': return kF2;
    case 'R': return kF3;
    case 'S': return kF4;
    default: return std::nullopt;
    }
}

// "CSI n ~": VT editing keys and function keys; 25-34 are the Linux console's Shift-F1-F8.
std::optional<uint16_t> TildeKey(unsigned number, unsigned modifiers) {
    static constexpr std::array<Named, 25> kByNumber = {
        kNamedKeys, kHome, kInsert, kDelete, kEnd, kPageUp, kPageDown, kHome, kEnd,
        kNamedKeys, kNamedKeys, kF1, kF2, kF3, kF4, kF5, kNamedKeys, kF6, kF7, kF8, kF9, kF10,
        kNamedKeys, kF11, kF12};
    if (number < kByNumber.size() && kByNumber[number] != kNamedKeys) {
        return WithModifiers(kByNumber[number], modifiers);
    }
    static constexpr std::array<std::pair<unsigned, Named>, 8> kConsoleShifted = {{
        {25, kF1}, {26, kF2}, {28, kF3}, {29, kF4}, {31, kF5}, {32, kF6}, {33, kF7}, {34, kF8}}};
    for (const auto& [n, key] : kConsoleShifted) {
        if (n == number) return kNamed[key].shift;
    }
    return std::nullopt;
}

// The key of a control character or a printable ASCII character, typed alone.
uint16_t PlainKey(char ch) {
    switch (ch) {
    case '\r': return 0x1C0D;
    case '\n': return 0x240A;  // Ctrl-J
    case '\t': return 0x0F09;
    case '\b':
    case '\x7F': return 0x0E08;  // Backspace, as terminals send it (DEL) or with Ctrl (BS)
    case '\0': return 0x0300;    // Ctrl-@, Ctrl-2 on the PC
    case '\x1C': return 0x2B1C;  // Ctrl-Backslash
    case '\x1D': return 0x1B1D;  // Ctrl-]
    case '\x1E': return 0x071E;  // Ctrl-^
    case '\x1F': return 0x0C1F;  // Ctrl-_
    default: break;
    }
    const uint8_t code = static_cast<uint8_t>(ch);
    if (code < 0x20) return Word(ScanCodeOf(static_cast<char>('a' + code - 1)), code);  // Ctrl
    return Word(ScanCodeOf(ch), code);
}

// The Alt form of a key that a terminal sends as Esc and the key's own byte.
std::optional<uint16_t> AltKey(char ch) {
    switch (ch) {
    case '\r': return 0x1C00;
    case '\t': return 0xA500;
    case '\x7F':
    case '\b': return 0x0E00;
    case '-': return 0x8200;
    case '=': return 0x8300;
    default: break;
    }
    if (ch >= '1' && ch <= '9') return Word(static_cast<uint8_t>(0x78 + ch - '1'), 0);
    if (ch == '0') return 0x8100;
    if (ch > 0x20 && ch < 0x7F) return Word(ScanCodeOf(ch), 0);
    return std::nullopt;
}

// The numbers of a sequence's parameter bytes ("1;5"), or nothing when they hold anything
// but digits and semicolons. An empty parameter counts as 0.
std::optional<std::vector<unsigned>> Parameters(std::string_view bytes) {
    std::vector<unsigned> numbers(1, 0);
    for (char ch : bytes) {
        if (ch == ';') {
            numbers.push_back(0);
        } else if (ch >= '0' && ch <= '9' && numbers.back() < 1000) {
            numbers.back() = numbers.back() * 10 + static_cast<unsigned>(ch - '0');
        } else {
            return std::nullopt;
        }
    }
    return numbers;
}

// The modifier bits of a sequence's second parameter (xterm: 1 + bits), 0 without one.
unsigned ModifiersOf(const std::vector<unsigned>& parameters) {
    return parameters.size() >= 2 && parameters[1] >= 1 ? parameters[1] - 1 : 0;
}

// The key that CSI parameters final names, if any.
std::optional<uint16_t> CsiKey(std::string_view parameterBytes, char final) {
    const auto parameters = Parameters(parameterBytes);
    if (!parameters || parameters->size() > 2) return std::nullopt;
    const unsigned modifiers = ModifiersOf(*parameters);
    if (final == '~') return TildeKey(parameters->front(), modifiers);
    if (final == 'Z' && parameterBytes.empty()) return 0x0F00;  // Shift-Tab
    // With a modifier the first parameter is 1: "CSI 12 ; 5 R" is a cursor position report.
    if (parameters->front() > 1) return std::nullopt;
    if (const auto key = CursorOrFunctionKey(final)) return WithModifiers(*key, modifiers);
    return std::nullopt;
}

// The Linux console sends F1-F5 as "ESC [ [ A" to "ESC [ [ E".
std::optional<uint16_t> ConsoleFunctionKey(char final) {
    if (final < 'A' || final > 'E') return std::nullopt;
    return kNamed[kF1 + (final - 'A')].plain;
}

// SS3: "ESC O" and a final byte, in application cursor mode and for F1-F4; a modifier may
// stand between them ("ESC O 5 P", "ESC O 1;5 P"). "ESC O M" is the keypad's Enter.
std::optional<uint16_t> Ss3Key(std::string_view parameterBytes, char final) {
    const auto parameters = Parameters(parameterBytes);
    if (!parameters || parameters->size() > 2) return std::nullopt;
    const unsigned modifier = parameters->back();
    const unsigned modifiers = modifier >= 1 ? modifier - 1 : 0;
    if (final == 'M') return 0x1C0D;
    if (const auto key = CursorOrFunctionKey(final)) return WithModifiers(*key, modifiers);
    return std::nullopt;
}

// A UTF-8 character: the key of its code page 437 code (scan code 0, as the PC gives a
// character typed with Alt and the keypad), or nothing when code page 437 lacks it.
std::optional<uint16_t> CharacterKey(std::string_view bytes) {
    if (bytes.size() == 1) return PlainKey(bytes[0]);
    const std::string code = Cp437FromUtf8(bytes);
    if (code.size() != 1 || code[0] == '?') return std::nullopt;
    return static_cast<uint8_t>(code[0]);
}

}  // namespace

std::optional<TypedKey> KeyOf(const InputToken& token) {
    using Kind = InputToken::Kind;
    auto key = [](std::optional<uint16_t> word) -> std::optional<TypedKey> {
        if (!word) return std::nullopt;
        return TypedKey{TypedKey::Kind::Key, *word};
    };
    switch (token.kind) {
    case Kind::kCharacter: return key(CharacterKey(token.bytes));
    case Kind::kControl:
        if (token.bytes[0] == '\x03') return TypedKey{TypedKey::Kind::CtrlBreak, 0};
        return key(PlainKey(token.bytes[0]));
    case Kind::kEscape: return key(0x011B);
    case Kind::kAlt:
        return token.bytes.size() == 2 ? key(AltKey(token.bytes[1])) : std::nullopt;
    case Kind::kCsi:
        if (token.cut || !token.intermediates.empty()) return std::nullopt;
        if (token.parameters == "[") return key(ConsoleFunctionKey(token.final));
        return key(CsiKey(token.parameters, token.final));
    case Kind::kSs3:
        if (token.cut) return std::nullopt;
        return key(Ss3Key(token.parameters, token.final));
    case Kind::kString:
    case Kind::kDropped: break;
    }
    return std::nullopt;
}

bool IsTypedKey(const InputToken& token) {
    switch (token.kind) {
    case InputToken::Kind::kCharacter:
    case InputToken::Kind::kEscape:
    case InputToken::Kind::kAlt: return true;
    case InputToken::Kind::kControl: return token.bytes[0] != '\0';
    case InputToken::Kind::kCsi:
    case InputToken::Kind::kSs3: return KeyOf(token).has_value();
    case InputToken::Kind::kString:
    case InputToken::Kind::kDropped: break;
    }
    return false;
}

std::vector<TypedKey> KeyDecoder::Feed(std::string_view bytes) { return Keys(input_.Feed(bytes)); }

std::vector<TypedKey> KeyDecoder::EndPending() { return Keys(input_.EndPending()); }

std::vector<TypedKey> KeyDecoder::Keys(const std::vector<InputToken>& tokens) {
    std::vector<TypedKey> keys;
    for (const InputToken& token : tokens) {
        if (const auto typed = KeyOf(token)) keys.push_back(*typed);
    }
    return keys;
}
