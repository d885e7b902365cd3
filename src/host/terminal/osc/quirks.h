// SPDX-License-Identifier: MIT
// The quirks of the xterm-like terminals textpal has met, in one table: what a terminal does that
// xterm's way does not lead one to expect, the terminal that showed it, and what textpal does
// about it. A quirk found goes here; the code that deals with it names its entry, and takes from
// here what it sends because of it.
#pragma once

#include <string_view>

struct TerminalQuirk {
    std::string_view terminal;  // the terminal that showed it
    std::string_view does;      // what it does
    std::string_view answer;    // what textpal does about it, and where
};

namespace quirk {

inline constexpr TerminalQuirk kBareSlotResetIgnored = {
    "mlterm, st", "a bare OSC 104 resets no slot, though a slot named after it is reset",
    "the 16 slots are reset one by one (osc_colours.cpp: ResetAllColours)"};

inline constexpr TerminalQuirk kUnknownOscShowsBackslash = {
    "rxvt-unicode",
    "an OSC it does not know (110, 111) ends at the ESC of ST and the backslash after it is shown",
    "the default colours' resets end with BEL (osc_colours.cpp: ResetDefaultColour)"};
inline constexpr std::string_view kDefaultColourResetEnd = "\x07";

inline constexpr TerminalQuirk kDefaultColoursNeitherToldNorReset = {
    "rxvt-unicode", "OSC 10 and 11 go unanswered, OSC 110 and 111 are ignored",
    "default colours the terminal did not tell are left alone: nothing could put them back "
    "(palette_follower.cpp: DefaultColoursTold)"};

inline constexpr TerminalQuirk kReplyEndedByLoneEsc = {
    "rxvt-unicode", "a reply ends with a lone ESC instead of ST (ESC \\) or BEL",
    "the one tokenizer ends a string at an ESC followed by another ESC, which starts the next "
    "sequence (input/terminal_input.cpp)"};

inline constexpr TerminalQuirk kSlotLeftOutOfReply = {
    "tmux", "OSC 4 ; n ; ? is answered OSC 4 ; colour, without the slot",
    "a slot reply without the slot belongs to the question still open "
    "(terminal_replies.cpp: ColourAnswers)"};

inline constexpr TerminalQuirk kUnsetSlotsUnanswered = {
    "tmux", "only slots set since it started are answered",
    "the Device Attributes reply after each question closes it unanswered; the set probe then "
    "sets slot 0 near-black and puts it back with OSC 104;0 (set_probe.cpp: ChooseSetProbe)"};

inline constexpr TerminalQuirk kSetsNotShown = {
    "konsole, zutty; GNU screen takes the sets itself",
    "colour questions are answered, but every colour set is ignored",
    "one slot is set and read back before anything else; a terminal that does not show it gets "
    "emulated mode (set_probe.h)"};

inline constexpr TerminalQuirk kDeviceAttributesAnsweredByMultiplexer = {
    "GNU screen",
    "the Device Attributes request is answered by screen itself, OSC 11 passed on to the "
    "terminal it runs in, whose answer comes after that reply",
    "the default colours are asked last, only of a terminal that shows the colours it is told "
    "(terminal_query.cpp: DefaultColourQuestions)"};

inline constexpr TerminalQuirk kAnswerTakesLaterSets = {
    "alacritty",
    "a question is answered with the colour the slot has when the terminal gets round to it, "
    "after the rest of what came with the question",
    "the set probe's put-back is sent once its answer has come (set_probe.h: SetProbeText)"};

inline constexpr TerminalQuirk kFourDigitChannels = {
    "VTE", "a channel of 8 bits is written with 4 digits by padding, not repeating: c000 for c0",
    "a channel is read by its top eight bits, whatever its digits (osc_colours.cpp: "
    "ParseColourText)"};

inline constexpr TerminalQuirk kColourChangeDrawnOnMoreOutput = {
    "xterm",
    "a colour change is drawn on what is already on the screen only when more output follows",
    "a NUL, which terminals pass over, follows the changes (osc_palette.h: ShowChanges)"};
inline constexpr std::string_view kShowChangesText = {"\0", 1};

}  // namespace quirk
