// SPDX-License-Identifier: MIT
// The Linux console's palette, on a console made up by the test: what is sent to the console's
// own palette, what goes into its colour map, and what is said when the map cannot be set.
#include "host/terminal/linux_console/linux_console_palette.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <sstream>
#include <string>
#include <vector>

#include "host/fresh_pc.h"
#include "host/terminal/palette_follower.h"
#include "host/terminal/terminal_run.h"

namespace {

// The kernel's boot map, with colour 4 (blue) one step off the VGA's 6-bit scale, so that a
// colour put back as the map holds it is told apart from one read through 6 bits.
ConsoleColourMap BootMap() {
    ConsoleColourMap map{};
    const uint8_t red[16] = {0, 170, 0, 170, 0, 170, 0, 170, 85, 255, 85, 255, 85, 255, 85, 255};
    const uint8_t green[16] = {0, 0, 170, 85, 0, 0, 170, 170, 85, 85, 255, 255, 85, 85, 255, 255};
    // Slot 4 holds 171 (ABh). Six-bit 42 widens to 42 * 255 / 63 = 170 (AAh), so a colour that
    // went through the DAC comes back as AAh and one taken from the map as ABh.
    const uint8_t blue[16] = {0, 0, 0, 0, 171, 170, 170, 170, 85, 85, 85, 85, 255, 255, 255, 255};
    for (size_t i = 0; i < 16; ++i) map[i] = {red[i], green[i], blue[i]};
    return map;
}

// A console in memory. Tests set its fields directly to choose how it answers, and read back what
// the palette did to it. It outlives a single run, so its map can carry colours from one run to
// the next.
class FakeConsole : public ConsoleDevice {
public:
    Mode mode = Mode::Text;
    ConsoleColourMap map = BootMap();
    // Kept apart from the current map, so that a reset can be seen to restore this one. Emptied,
    // it stands for a boot map that cannot be read.
    std::optional<ConsoleColourMap> boot = BootMap();
    MapWrite answer = MapWrite::Done;  // what a write of the map meets
    // True stands for a console where cells already drawn keep their old colours until they are
    // drawn again.
    bool keepsDrawnColours = false;
    bool cellsMayOpen = false;
    std::vector<ConsoleColourMap> writes;
    // Not owned. It points at a stream local to RunOnConsole() and is null outside a run.
    const std::ostringstream* terminal = nullptr;  // what the run writes
    std::vector<std::string> redrawnAfter;         // what it had written at each cells' redraw

    Mode ConsoleMode() override { return mode; }
    std::optional<ConsoleColourMap> ReadColourMap() override { return map; }
    // The attempt is recorded before the answer is looked at, so refused writes count in "writes"
    // too, but only Done changes the map.
    MapWrite WriteColourMap(const ConsoleColourMap& newMap) override {
        writes.push_back(newMap);
        if (answer == MapWrite::Done) map = newMap;
        return answer;
    }
    std::optional<ConsoleColourMap> BootColourMap() override { return boot; }
    bool KeepsDrawnColours() override { return keepsDrawnColours; }
    bool OpenCells() override { return cellsMayOpen; }
    // Stores the whole text so far instead of a count, so that a test can tell which palette
    // changes came before each redraw. Outside a run it stores an empty string, which still counts
    // as a redraw.
    void RedrawCells() override { redrawnAfter.push_back(terminal ? terminal->str() : ""); }
};

struct Outcome {
    int exitCode;
    std::string terminal;
    std::string notes;
};

// Plays one whole run of the program on the given console, with a new palette and a new PC each
// time. Whatever a second call sees of the first has therefore passed through the console's
// fields.
Outcome RunOnConsole(FakeConsole& console, const std::vector<std::string>& arguments) {
    std::ostringstream terminal;
    std::ostringstream notes;
    console.terminal = &terminal;
    LinuxConsolePalette palette(console, notes);
    // The start colours are read first because RunOnTerminal() takes them as an argument. If there
    // are none, the check fails but the run goes on with default ones, so the caller still gets an
    // outcome.
    const std::optional<StartColours> start = palette.ReadStartColours();
    EXPECT_TRUE(start.has_value());
    const HostRun run = {arguments, "C:\\TEXTPAL", ColourDepth::TrueColour, ""};
    const int exitCode = RunOnTerminal(FreshPc(), run, palette, start.value_or(StartColours{}), {80, 25},
                                       terminal, notes);
    // The stream ends with this function, while the console lives on and may be asked to redraw
    // later. A pointer left in place would then dangle.
    console.terminal = nullptr;
    return {exitCode, terminal.str(), notes.str()};
}

// Searches again one character after each hit. The pieces looked for here cannot overlap
// themselves, so every occurrence counts once.
size_t Count(const std::string& text, const std::string& piece) {
    size_t count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
        ++count;
    }
    return count;
}

bool Has(const std::string& text, const std::string& piece) { return Count(text, piece) > 0; }

// Reverse video for the whole screen, on and off again. The switch makes the Linux console draw
// all its cells anew, with the palette as it is then.
constexpr const char* kRedraw = "\x1b[?5h\x1b[?5l";

TEST(LinuxConsolePalette, StartsFromTheColourMapOnlyOnAConsoleShowingText) {
    FakeConsole console;
    std::ostringstream notes;
    LinuxConsolePalette palette(console, notes);
    const std::optional<StartColours> start = palette.ReadStartColours();
    ASSERT_TRUE(start.has_value());
    // The slots must equal the map to the last bit, ABh in slot 4 included, so nothing may be
    // rounded to six bits on the way in.
    for (size_t slot = 0; slot < 16; ++slot) EXPECT_EQ(start->slots[slot], BootMap()[slot]);
    EXPECT_EQ(start->foreground, BootMap()[7]) << "the console's default colours are 7 and 0";
    EXPECT_EQ(start->background, BootMap()[0]);

    // The same palette object is asked again after the mode has changed, so the mode has to be
    // looked at on each call.
    for (auto mode : {ConsoleDevice::Mode::NotConsole, ConsoleDevice::Mode::Graphics}) {
        console.mode = mode;
        EXPECT_FALSE(palette.ReadStartColours().has_value()) << int(mode);
    }
}

TEST(LinuxConsolePalette, AWriteShowsAtOnceOnThisConsoleAndLastsInTheColourMap) {
    FakeConsole console;
    const Outcome write = RunOnConsole(console, {"/W", "1", "63", "0", "0", "/R", "1"});
    EXPECT_EQ(write.exitCode, 0);
    // VGA colour 1 is blue, which is slot 4 on the console, and 63 widens to FFh. The change is
    // therefore ESC ] P, the slot digit 4 and ff0000.
    EXPECT_TRUE(Has(write.terminal, "\x1b]P4ff0000")) << write.terminal;
    EXPECT_TRUE(Has(write.terminal, "0x3F 0x00 0x00")) << write.terminal;
    EXPECT_FALSE(Has(write.terminal, "\x1b]4;")) << "no OSC 4 on the console";
    EXPECT_FALSE(Has(write.terminal, kRedraw)) << "the VGA text console redraws by itself";
    ASSERT_EQ(console.writes.size(), 1u) << "one write of the map, at the end";
    ConsoleColourMap expected = BootMap();
    // Only this slot may differ. The others must come back exactly as they were, not rounded
    // through the DAC.
    expected[4] = {0xFF, 0, 0};
    EXPECT_EQ(console.map, expected);
    EXPECT_EQ(write.notes, "");

    // This run has a new PC and a new palette, so the red can only come from the console's map,
    // where FFh reads as 3Fh in six bits.
    const Outcome read = RunOnConsole(console, {"/R", "1"});
    EXPECT_TRUE(Has(read.terminal, "0x3F 0x00 0x00")) << "a later run reads what /W left";
    EXPECT_EQ(console.writes.size(), 1u) << "a run that changes nothing leaves the map alone";
}

TEST(LinuxConsolePalette, AFadeDarkensEverySlotAndGivesTheMapsOwnColoursBack) {
    FakeConsole console;
    const Outcome fade = RunOnConsole(console, {"/F", "0"});
    EXPECT_EQ(fade.exitCode, 0);
    // The default colours are slots 0 and 7: they darken as slots, not through OSC 10 and 11.
    EXPECT_TRUE(Has(fade.terminal, "\x1b]P7555555")) << fade.terminal;
    // Both the grey slot 7 and bright white, whose slot is the hex digit f, have to reach full
    // black at the bottom of the fade.
    EXPECT_TRUE(Has(fade.terminal, "\x1b]P7000000")) << fade.terminal;
    EXPECT_TRUE(Has(fade.terminal, "\x1b]Pf000000")) << fade.terminal;
    // OSC 10 and OSC 11 both begin with these three characters, so one search rules out both.
    EXPECT_FALSE(Has(fade.terminal, "\x1b]1")) << fade.terminal;
    // Given back as the map holds them, not through the DAC's 6 bits (171 would read as 170).
    const size_t back = fade.terminal.rfind("\x1b]P4");
    ASSERT_NE(back, std::string::npos);
    // The last change of slot 4 in the text is the one that stays on the screen. Ten characters
    // cover it: ESC, ], P, the slot digit and six colour digits.
    EXPECT_EQ(fade.terminal.substr(back, 10), "\x1b]P40000ab");
    EXPECT_TRUE(console.writes.empty()) << "the map already holds the colours after the fade";
}

TEST(LinuxConsolePalette, CtrlCMidFadePutsBackWhatTheMapHolds) {
    FakeConsole console;
    // With cells that keep their colours and no access to them, the redraw has to appear in the
    // text, where the end of this test looks for it.
    console.keepsDrawnColours = true;
    std::ostringstream notes;
    LinuxConsolePalette palette(console, notes);
    emu::Machine machine;
    PaletteFollower follower(palette, palette.ReadStartColours().value(), machine);
    // Taken before the loop, which overwrites the DAC entries these colours come from.
    const TextColours before = TextColoursOf(machine);
    for (uint8_t c = 0; c < 16; ++c) {
        // A text colour reaches the DAC through its palette register, so the entry to darken is
        // the register's value and not the colour number. The mask keeps the six bits a register
        // has.
        machine.SetDac(machine.PaletteRegister(c) & 0x3F,
                       {static_cast<uint8_t>(before[c].red >> 1),
                        static_cast<uint8_t>(before[c].green >> 1),
                        static_cast<uint8_t>(before[c].blue >> 1)});
    }
    // Halving 42 gives 21, which widens to 85 (55h). VGA colour 1 is slot 4, so its blue part
    // alone is sent as 000055.
    EXPECT_TRUE(Has(follower.Follow(machine), "\x1b]P4000055")) << "half of 6-bit 42";
    const std::string back = follower.PutBack(machine);
    for (uint8_t slot = 1; slot < 16; ++slot) {  // slot 0, black, stays black in a fade
        // The expected colours come from the boot map, so slot 4 must return as ABh. A value put
        // back from the DAC would be AAh and fail here.
        const Rgb8 colour = BootMap()[slot];
        char expected[16];
        // The slot is printed as a single hex digit because the sequence has exactly seven digits
        // after the P. That makes ten characters and the closing NUL, which fits the buffer.
        snprintf(expected, sizeof expected, "\x1b]P%x%02x%02x%02x", slot, colour.red, colour.green,
                 colour.blue);
        EXPECT_TRUE(Has(back, expected)) << "slot " << int(slot) << ": " << back;
    }
    EXPECT_EQ(back.substr(back.size() - std::string(kRedraw).size()), kRedraw)
        << "redrawn after the colours are back";
    // Called after the colours are back, as at the end of a run. The palette must see that nothing
    // differs from the map any more, or half-dark colours would be written into it.
    palette.KeepColours();
    EXPECT_TRUE(console.writes.empty()) << "the map keeps the colours before the fade";
}

TEST(LinuxConsolePalette, WhereTheMapIsRefusedTheConsolesPaletteAloneAndOneNote) {
    for (ConsoleDevice::MapWrite refusal :
         {ConsoleDevice::MapWrite::Refused, ConsoleDevice::MapWrite::Failed}) {
        FakeConsole console;
        console.answer = refusal;
        // Two colours are changed in one run, so a note given for each change would show up as a
        // count of 2.
        const Outcome write =
            RunOnConsole(console, {"/W", "1", "63", "0", "0", "/W", "2", "0", "0", "63"});
        EXPECT_TRUE(Has(write.terminal, "\x1b]P4ff0000")) << write.terminal;
        EXPECT_TRUE(Has(write.terminal, "\x1b]P20000ff")) << write.terminal;
        EXPECT_EQ(console.map, BootMap());
        EXPECT_EQ(Count(write.notes, "textpal: the console's colour map cannot be set"), 1u)
            << write.notes;
        // The hint about the controlling terminal belongs to Refused alone. A write that Failed
        // gets the same first words without it.
        EXPECT_EQ(Has(write.notes, "controlling terminal"),
                  refusal == ConsoleDevice::MapWrite::Refused) << write.notes;
    }
}

TEST(LinuxConsolePalette, ResetPutsTheBootMapBackAndReloadsThisConsole) {
    // Starts from a map that differs from the boot map in slot 4, so a reset that did nothing
    // would be noticed.
    ConsoleColourMap changed = BootMap();
    changed[4] = {0xFF, 0, 0};
    struct Case {
        const char* what;
        ConsoleDevice::MapWrite answer;
        bool bootReadable;
        size_t entriesSent;
        bool noted;
    };
    // When the map is set, the reload alone brings the boot colours. When it is refused, a reload
    // brings back the old map, so all 16 boot colours are sent as well. Without a boot map there
    // is nothing to set or send, and the reload and a note are all that remain.
    const Case cases[] = {
        {"map set", ConsoleDevice::MapWrite::Done, true, 0, false},
        {"map refused: the boot colours on this console", ConsoleDevice::MapWrite::Refused, true,
         16, true},
        {"no boot map: reloaded from the map", ConsoleDevice::MapWrite::Done, false, 0, true},
    };
    for (const Case& c : cases) {
        FakeConsole console;
        console.map = changed;
        console.answer = c.answer;
        if (!c.bootReadable) console.boot.reset();
        std::ostringstream notes;
        LinuxConsolePalette palette(console, notes);
        const std::string sent = palette.Reset();
        // A search backwards from position 0 can only match at the start. The reload has to come
        // first, because it would wipe out entries sent before it.
        EXPECT_EQ(sent.rfind("\x1b]R", 0), 0u) << c.what << ": " << sent;
        EXPECT_EQ(Count(sent, "\x1b]P"), c.entriesSent) << c.what << ": " << sent;
        if (c.entriesSent > 0) {
            EXPECT_TRUE(Has(sent, "\x1b]P40000ab")) << c.what;
        }
        // The map becomes the boot map only if that could be read and the write went through. In
        // the other two cases the red in slot 4 stays.
        EXPECT_EQ(console.map, c.answer == ConsoleDevice::MapWrite::Done && c.bootReadable
                                   ? BootMap()
                                   : changed)
            << c.what;
        EXPECT_EQ(!notes.str().empty(), c.noted) << c.what << ": " << notes.str();
    }
}

// The redraws a run made: after which part of what it wrote each came, by reverse video in the
// text or through the cells.
std::vector<std::string> RedrawnAfter(const FakeConsole& console, const Outcome& run) {
    std::vector<std::string> after;
    for (size_t at = run.terminal.find(kRedraw); at != std::string::npos;
         at = run.terminal.find(kRedraw, at + 1)) {
        after.push_back(run.terminal.substr(0, at));
    }
    // Either way each entry is the full text written before one redraw, so the callers can treat
    // both kinds alike. With the cells open, the fake's own record is used and the text is not.
    return console.cellsMayOpen ? console.redrawnAfter : after;
}

TEST(LinuxConsolePalette, OnADeepFramebufferEachPaletteChangeIsRedrawnOnceThroughTheCellsIfItMay) {
    struct Case {
        const char* what;
        bool keepsDrawnColours;
        bool cellsMayOpen;
        bool reverseVideo;  // the redraw in the text
        bool redrawn;
    };
    // The third case leaves the cells open on purpose: access to them must not cause a redraw
    // where the palette shows by itself.
    const Case cases[] = {
        {"deep framebuffer, cells open: redrawn through them", true, true, false, true},
        {"deep framebuffer, cells refused: reverse video", true, false, true, true},
        {"VGA text or 8 bits: the palette shows by itself", false, true, false, false},
    };
    for (const Case& c : cases) {
        FakeConsole console;
        console.keepsDrawnColours = c.keepsDrawnColours;
        console.cellsMayOpen = c.cellsMayOpen;
        const Outcome write = RunOnConsole(console, {"/W", "1", "63", "0", "0"});
        EXPECT_EQ(Has(write.terminal, kRedraw), c.reverseVideo) << c.what;
        const std::vector<std::string> writeRedraws = RedrawnAfter(console, write);
        ASSERT_EQ(writeRedraws.size(), c.redrawn ? 1u : 0u) << c.what << ": " << write.terminal;
        if (c.redrawn) {
            const std::string& before = writeRedraws[0];
            // The last ten characters before the redraw are the whole palette entry, so the redraw
            // follows the change directly. Made any earlier, it would draw the cells in the old
            // blue.
            EXPECT_EQ(before.substr(before.size() - 10), "\x1b]P4ff0000") << c.what;
        }

        // Each step of a fade redrawn once, after its changes, and nothing changed after the
        // last redraw.
        console.redrawnAfter.clear();
        const Outcome fade = RunOnConsole(console, {"/F", "0"});
        const std::vector<std::string> fadeRedraws = RedrawnAfter(console, fade);
        // A fade has several steps, so more than one redraw is due. The next check is needed as
        // well, since this one would also pass with a single redraw where none is wanted.
        EXPECT_EQ(fadeRedraws.size() > 1, c.redrawn) << c.what;
        EXPECT_EQ(fadeRedraws.empty(), !c.redrawn) << c.what;
        // Marks where the text before the previous redraw ended. Each slice from here to the next
        // redraw must hold a palette change, so no redraw is made for nothing.
        size_t from = 0;
        for (const std::string& before : fadeRedraws) {
            EXPECT_GE(Count(before.substr(from), "\x1b]P"), 1u) << c.what;
            from = before.size();
        }
        if (c.redrawn) {
            // What follows the last redraw may hold text but no palette entry, or the cells would
            // stay in colours that no longer apply.
            EXPECT_FALSE(Has(fade.terminal.substr(from), "\x1b]P")) << c.what;
        }

        console.redrawnAfter.clear();
        std::ostringstream notes;
        LinuxConsolePalette palette(console, notes);
        // Reset() only returns text. It can carry the reverse video itself, but it cannot redraw
        // through the cells, because the caller has not sent the colours yet.
        EXPECT_EQ(Has(palette.Reset(), kRedraw), c.reverseVideo) << c.what;
        // Stands for the moment after the caller has written the text from Reset(). A redraw
        // through the cells is due only now, and exactly once.
        palette.ShowWrittenChanges();
        EXPECT_EQ(console.redrawnAfter.size(), c.redrawn && c.cellsMayOpen ? 1u : 0u) << c.what;
    }
}

TEST(ConsoleRendition, BrightBackgroundsAsBlinkAndBlinkingCellsSteady) {
    struct Case {
        uint8_t attribute;
        // Decides what bit 7 of the attribute means: blinking when true, a bright background when
        // false. Hence 9Fh is listed twice with different results.
        bool blinkEnabled;
        const char* rendition;
    };
    // The low four bits are the foreground and the next three the background, and red and blue
    // trade places between VGA and console. For 1Fh, foreground 15 gives 97 and background 1
    // becomes 4, hence 44. For E1h with blink off, foreground 1 gives 34, and background 14 is 6
    // plus the bright bit, so 43 with a 5 for the brightness.
    const Case cases[] = {
        {0x1F, true, "\x1b[0;97;44m"},    // bright white on blue
        {0x4E, true, "\x1b[0;93;41m"},    // yellow on red (VGA 14 and 4: the console's 11 and 1)
        {0x9F, true, "\x1b[0;97;44m"},    // blinking: drawn steady, on the dark background
        {0x9F, false, "\x1b[0;97;44;5m"}, // bright blue background: the console's blink bit
        {0xE1, false, "\x1b[0;34;43;5m"}, // blue on bright yellow
        {0x07, true, "\x1b[0;37;40m"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConsoleRendition(c.attribute, c.blinkEnabled), c.rendition)
            << std::hex << int(c.attribute) << " blink " << c.blinkEnabled;
    }
}

// Every SGR parameter a text sends.
std::vector<int> SgrParameters(const std::string& text) {
    std::vector<int> parameters;
    for (size_t at = text.find("\x1b["); at != std::string::npos; at = text.find("\x1b[", at + 1)) {
        // Finds the first character that is neither digit nor semicolon, which ends a plain
        // sequence. Only 'm' marks a rendition. Cursor moves, and the redraw with its '?', are
        // passed over, as is a sequence cut off at the end of the text.
        const size_t end = text.find_first_not_of("0123456789;", at + 2);
        if (end == std::string::npos || text[end] != 'm') continue;
        // The added semicolon closes the last parameter like the others: "0;97;44" becomes
        // "0;97;44;" and gives 0, 97 and 44. An empty list gives a single 0, which is what a bare
        // ESC [ m means.
        std::string list = text.substr(at + 2, end - at - 2) + ';';
        for (size_t from = 0, semicolon; (semicolon = list.find(';', from)) != std::string::npos;
             from = semicolon + 1) {
            parameters.push_back(std::atoi(list.substr(from, semicolon - from).c_str()));
        }
    }
    return parameters;
}

TEST(ConsoleRendition, IsWhatARunOnTheConsoleDrawsWith) {
    FakeConsole console;
    const Outcome grid = RunOnConsole(console, {"/I", "/D"});
    // All parameters of the run land in one flat list, so the checks below tell whether a number
    // was sent at all, not in which sequence it stood.
    const std::vector<int> parameters = SgrParameters(grid.terminal);
    for (const int parameter : parameters) {
        EXPECT_FALSE(parameter >= 100 && parameter <= 107) << "no SGR 100-107 on the console";
    }
    // Bright backgrounds as the console's blink bit, on white for attributes F0h-FFh.
    EXPECT_NE(std::find(parameters.begin(), parameters.end(), 5), parameters.end());
    // A background of 15 has no code of its own here. It goes out as 47, the white of colour 7,
    // with the 5 checked above for its brightness.
    EXPECT_NE(std::find(parameters.begin(), parameters.end(), 47), parameters.end());
}

}  // namespace
