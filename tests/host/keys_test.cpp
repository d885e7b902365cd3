// SPDX-License-Identifier: MIT
// Terminal bytes to PC key words: characters, control keys, the escape sequences of xterm, VT
// terminals and the Linux console, a lone Esc told apart by the caller's idle time, and what is
// dropped whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/terminal/input/keys.h"

namespace {

// A key word holds the PC scan code in its high byte and the character in its low byte: 0x1E61 is
// scan code 1Eh with 'a' (61h). Keys without a character have 00h or E0h in the low byte, as
// 0x3B00 for F1 and 0x48E0 for the grey Up arrow.
TypedKey Key(uint16_t word) { return {TypedKey::Kind::Key, word}; }
// Byte 03h gives this kind of its own instead of a key word, so its word is 0. It keeps its place
// among the keys typed around it, as the case with "a" and "b" on either side checks.
const TypedKey kCtrlBreak = {TypedKey::Kind::CtrlBreak, 0};

// The name becomes the end of the test's name, so GoogleTest needs it unique within one
// instantiation and made of letters, digits and underscores. A NUL in the bytes survives only when
// the string is built with a length or a count, as the CtrlAt case does.
struct KeyCase {
    const char* name;
    std::string bytes;
    std::vector<TypedKey> keys;
};

// The fixture holds no state. Each test makes a decoder of its own, so no case can pass a
// half-read sequence on to the next.
class WholeInput : public testing::TestWithParam<KeyCase> {};

// Every case is complete: decoded the same whether or not the terminal has gone quiet, and
// nothing is left over.
TEST_P(WholeInput, DecodesToThePcKeyWords) {
    const KeyCase& c = GetParam();
    KeyDecoder decoder;
    EXPECT_EQ(decoder.Feed(c.bytes), c.keys);
    // Pending() tells the caller to wait for more bytes, and EndPending() gives what idle time
    // would settle. Both must be empty-handed here, or a key could still come out late, such as a
    // spare Esc after a sequence.
    EXPECT_FALSE(decoder.Pending());
    EXPECT_TRUE(decoder.EndPending().empty());
}

// Some literals are split, as in "a\x03" "b", because a hex escape swallows every hex digit after
// it and "\x03b" would be one byte. The two characters on one key share a scan code: '1' and '!'
// are both 02h. A character typed outside the US layout has scan code 0, so é (C3h A9h) becomes
// 0x0082, its CP437 code alone.
INSTANTIATE_TEST_SUITE_P(
    Characters, WholeInput,
    testing::Values(
        KeyCase{"Letters", "aZ", {Key(0x1E61), Key(0x2C5A)}},
        KeyCase{"DigitsAndShiftedDigits", "1!0)", {Key(0x0231), Key(0x0221), Key(0x0B30), Key(0x0B29)}},
        KeyCase{"Punctuation", " -=[]\\;',./`~", {Key(0x3920), Key(0x0C2D), Key(0x0D3D), Key(0x1A5B),
                Key(0x1B5D), Key(0x2B5C), Key(0x273B), Key(0x2827), Key(0x332C), Key(0x342E),
                Key(0x352F), Key(0x2960), Key(0x297E)}},
        KeyCase{"Enter", "\r", {Key(0x1C0D)}},
        KeyCase{"Tab", "\t", {Key(0x0F09)}},
        KeyCase{"BackspaceAsDel", "\x7F", {Key(0x0E08)}},
        KeyCase{"BackspaceAsBs", "\b", {Key(0x0E08)}},
        KeyCase{"CtrlLetters", std::string("\x01\x1A", 2), {Key(0x1E01), Key(0x2C1A)}},
        KeyCase{"CtrlAt", std::string(1, '\0'), {Key(0x0300)}},
        KeyCase{"CtrlCIsCtrlBreak", "a\x03" "b", {Key(0x1E61), kCtrlBreak, Key(0x3062)}},
        KeyCase{"Cp437Characters", "\xC3\xA9\xE2\x94\x80", {Key(0x0082), Key(0x00C4)}},
        KeyCase{"CharacterCp437LacksIsDropped", "a\xE2\x82\xAC" "b", {Key(0x1E61), Key(0x3062)}},
        KeyCase{"ContinuationByteAloneIsDropped", "\x80" "a", {Key(0x1E61)}}),
    [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// The modifier parameter is 1 plus Shift 1, Alt 2 and Ctrl 4. So 5 is Ctrl, 3 is Alt, and 7 is 1 +
// 2 + 4, where Alt wins and Up gives 0x9800. Shift changes F1 to 0x5400 but leaves an arrow as it
// was. In EscEsc the second Esc settles the first as the Esc key at once and then opens the
// arrow's own sequence. The bytes 9Bh and 8Fh stand for ESC [ and ESC O.
INSTANTIATE_TEST_SUITE_P(
    Sequences, WholeInput,
    testing::Values(
        KeyCase{"XtermArrows", "\x1B[A\x1B[B\x1B[C\x1B[D", {Key(0x48E0), Key(0x50E0), Key(0x4DE0), Key(0x4BE0)}},
        KeyCase{"ApplicationModeArrows", "\x1BOA\x1BOD", {Key(0x48E0), Key(0x4BE0)}},
        KeyCase{"XtermHomeEnd", "\x1B[H\x1B[F\x1BOH\x1BOF", {Key(0x47E0), Key(0x4FE0), Key(0x47E0), Key(0x4FE0)}},
        KeyCase{"VtEditingKeys", "\x1B[1~\x1B[2~\x1B[3~\x1B[4~\x1B[5~\x1B[6~",
                {Key(0x47E0), Key(0x52E0), Key(0x53E0), Key(0x4FE0), Key(0x49E0), Key(0x51E0)}},
        KeyCase{"RxvtHomeEnd", "\x1B[7~\x1B[8~", {Key(0x47E0), Key(0x4FE0)}},
        KeyCase{"XtermF1ToF4", "\x1BOP\x1BOQ\x1BOR\x1BOS", {Key(0x3B00), Key(0x3C00), Key(0x3D00), Key(0x3E00)}},
        KeyCase{"VtF1ToF12", "\x1B[11~\x1B[15~\x1B[17~\x1B[21~\x1B[23~\x1B[24~",
                {Key(0x3B00), Key(0x3F00), Key(0x4000), Key(0x4400), Key(0x8500), Key(0x8600)}},
        KeyCase{"LinuxConsoleF1ToF5", "\x1B[[A\x1B[[E", {Key(0x3B00), Key(0x3F00)}},
        KeyCase{"LinuxConsoleShiftedF1AndF8", "\x1B[25~\x1B[34~", {Key(0x5400), Key(0x5B00)}},
        KeyCase{"ShiftTab", "\x1B[Z", {Key(0x0F00)}},
        KeyCase{"CtrlArrows", "\x1B[1;5A\x1B[1;5D", {Key(0x8DE0), Key(0x73E0)}},
        KeyCase{"AltArrow", "\x1B[1;3B", {Key(0xA000)}},
        KeyCase{"ShiftArrowIsTheArrow", "\x1B[1;2C", {Key(0x4DE0)}},
        KeyCase{"CtrlDeleteAndPageUp", "\x1B[3;5~\x1B[5;5~", {Key(0x93E0), Key(0x84E0)}},
        KeyCase{"ShiftedCtrlAndAltF1", "\x1B[1;2P\x1B[1;5P\x1B[1;3P", {Key(0x5400), Key(0x5E00), Key(0x6800)}},
        KeyCase{"ModifiedF12", "\x1B[24;2~\x1B[24;5~\x1B[24;3~", {Key(0x8800), Key(0x8A00), Key(0x8C00)}},
        KeyCase{"AltTakesPrecedenceOverCtrl", "\x1B[1;7A", {Key(0x9800)}},
        KeyCase{"Ss3WithModifier", "\x1BO5P\x1BO1;2Q", {Key(0x5E00), Key(0x5500)}},
        KeyCase{"KeypadEnter", "\x1BOM", {Key(0x1C0D)}},
        KeyCase{"AltLetterAndDigit", "\x1B" "a\x1B" "1\x1B" "0", {Key(0x1E00), Key(0x7800), Key(0x8100)}},
        KeyCase{"AltEnterAndBackspace", "\x1B\r\x1B\x7F", {Key(0x1C00), Key(0x0E00)}},
        KeyCase{"EscEsc", "\x1B\x1B[A", {Key(0x011B), Key(0x48E0)}},
        KeyCase{"EightBitCsiAndSs3", "\x9B" "A\x8F" "P", {Key(0x48E0), Key(0x3B00)}}),
    [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// Sequences that are no key: each goes whole, and the keys around it stay.
INSTANTIATE_TEST_SUITE_P(
    Dropped, WholeInput,
    testing::Values(
        KeyCase{"UnknownCsiFinal", "a\x1B[2J" "b", {Key(0x1E61), Key(0x3062)}},
        KeyCase{"UnknownTildeNumber", "a\x1B[99~b", {Key(0x1E61), Key(0x3062)}},
        KeyCase{"PrivateParameters", "\x1B[?1;2c" "x", {Key(0x2D78)}},
        KeyCase{"Intermediates", "\x1B[1 q" "x", {Key(0x2D78)}},
        KeyCase{"TooManyParameters", "\x1B[1;5;7A" "x", {Key(0x2D78)}},
        KeyCase{"UnknownSs3", "\x1BOz" "x", {Key(0x2D78)}},
        KeyCase{"UnknownLinuxConsoleKey", "\x1B[[Z" "x", {Key(0x2D78)}},
        KeyCase{"OscReplyEndedByBel", "\x1B]4;1;rgb:ff/00/00\x07" "x", {Key(0x2D78)}},
        KeyCase{"OscReplyEndedBySt", "\x1B]11;rgb:0/0/0\x1B\\x", {Key(0x2D78)}},
        KeyCase{"DcsReply", "\x1BP1$r0m\x1B\\x", {Key(0x2D78)}},
        KeyCase{"EightBitOscReply", "\x9D" "4;1;rgb:ff/00/00\x9C" "x", {Key(0x2D78)}},
        KeyCase{"EightBitDeviceAttributes", "\x9B?64;1c" "x", {Key(0x2D78)}},
        KeyCase{"AReplyLongerThanIsKeptTakesItsTailAlong",
                "\x1B]4;1;" + std::string(5000, 'x') + ";echo PWNED\n\x1B\\x", {Key(0x2D78)}}),
    [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// Input that breaks off inside a key. The name follows the same GoogleTest rules as in KeyCase.
struct PartCase {
    const char* name;
    std::string bytes;
    std::vector<TypedKey> before;  // the keys decoded before the unfinished one
    // This is the full list, with the keys of "before" repeated at its start. LoneEsc has 'a'
    // before, then 'a' and Esc when idle. Where both lists are equal, the unfinished piece was
    // dropped.
    std::vector<TypedKey> idle;    // the keys when it is
};

// A fixture apart from WholeInput, because its test demands the opposite after Feed(): Pending()
// must be true.
class UnfinishedInput : public testing::TestWithParam<PartCase> {};

// An unfinished key is waited for while more may come, and settled once the terminal is idle:
// a lone Esc is the Esc key, a piece of a sequence or character is dropped.
TEST_P(UnfinishedInput, WaitsForTheRestUntilTheTerminalIsIdle) {
    const PartCase& c = GetParam();
    KeyDecoder decoder;
    std::vector<TypedKey> keys = decoder.Feed(c.bytes);
    EXPECT_EQ(keys, c.before);
    // This must hold even when Feed() returned no key, since it is the caller's only sign that
    // idle time has to be watched for.
    EXPECT_TRUE(decoder.Pending());
    // The settled keys are added behind those from Feed(), so one comparison checks both the keys
    // and their order.
    for (const TypedKey& key : decoder.EndPending()) keys.push_back(key);
    EXPECT_EQ(keys, c.idle);
    // Once settled, the piece must be gone, or the next bytes typed would be read as its
    // continuation.
    EXPECT_FALSE(decoder.Pending());
}

// Each input is a true beginning of something longer. E2h 94h are the first two bytes of E2h 94h
// 80h, which decodes to 0x00C4 when whole, and "\x1B[1;5" lacks only its final letter.
INSTANTIATE_TEST_SUITE_P(
    Parts, UnfinishedInput,
    testing::Values(
        PartCase{"LoneEsc", "a\x1B", {Key(0x1E61)}, {Key(0x1E61), Key(0x011B)}},
        PartCase{"CsiStart", "\x1B[", {}, {}},
        PartCase{"CsiParameters", "a\x1B[1;5", {Key(0x1E61)}, {Key(0x1E61)}},
        PartCase{"LinuxConsoleStart", "\x1B[[", {}, {}},
        PartCase{"Ss3Start", "\x1BO", {}, {}},
        PartCase{"OscReply", "\x1B]4;1;rgb:ff", {}, {}},
        PartCase{"Utf8Start", "a\xE2\x94", {Key(0x1E61)}, {Key(0x1E61)}}),
    [](const testing::TestParamInfo<PartCase>& info) { return info.param.name; });

// Feeding single bytes puts a read boundary at every place in the sequence where one can fall.
TEST(TerminalKeys, ASequenceSplitAcrossReadsDecodesOnceWhole) {
    const std::string bytes = "\x1B[1;5C";
    KeyDecoder decoder;
    std::vector<TypedKey> keys;
    for (char ch : bytes) {
        for (const TypedKey& key : decoder.Feed(std::string(1, ch))) keys.push_back(key);
    }
    // Exactly one word, Ctrl-Right, may come out. After the first byte the decoder holds what
    // looks like a lone Esc, and a decoder that gave it up without EndPending() would leave extra
    // keys in this list.
    EXPECT_EQ(keys, (std::vector<TypedKey>{Key(0x74E0)}));
    EXPECT_FALSE(decoder.Pending());
}

}  // namespace
