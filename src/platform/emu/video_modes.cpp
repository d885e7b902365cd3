// SPDX-License-Identifier: MIT
// Video BIOS function 00h, set video mode: the modes this VGA knows and what a mode set resets
// (BIOS data area fields, attribute controller, DAC, font, screen contents), and what 12h BL = 30h
// and 31h choose for the mode sets after them: the scan lines of the text modes, and whether the
// palette is loaded.
#include <algorithm>

#include "platform/emu/machine_state.h"

namespace emu {

namespace {

enum class ModeColours : uint8_t { Colour16, Mono, Colour256 };

struct VideoModeInfo {
    uint8_t mode;
    uint8_t columns;
    uint8_t rows;
    uint8_t characterHeight;
    uint16_t cursorShape;     // as the BIOS keeps it in 0060h
    uint8_t modeControl;      // 0065h, the CGA/MDA mode register value
    uint8_t attributeMode;    // attribute controller mode control register
    ModeColours colours;
    uint16_t graphicsPageSize;  // 0 in a text mode, whose page size follows its cells
};

// A graphics mode has no cursor (shape 0000h, as the VGA parameter table has it) and leaves the
// mode control byte as it was (the CGA mode register has no such mode): that column holds 0.
constexpr VideoModeInfo kModes[] = {
    {0x00, 40, 25, 16, 0x0607, 0x2C, 0x0C, ModeColours::Colour16, 0},
    {0x01, 40, 25, 16, 0x0607, 0x28, 0x0C, ModeColours::Colour16, 0},
    {0x02, 80, 25, 16, 0x0607, 0x2D, 0x0C, ModeColours::Colour16, 0},
    {0x03, 80, 25, 16, 0x0607, 0x29, 0x0C, ModeColours::Colour16, 0},
    {0x07, 80, 25, 16, 0x0607, 0x29, 0x0E, ModeColours::Mono, 0},  // as DOSBox sets it
    // Page sizes as the VGA BIOS parameter table gives them (and DOSBox keeps them), not the
    // bytes one page covers.
    {0x12, 80, 30, 16, 0, 0, 0x01, ModeColours::Colour16, 0xA000},
    {0x13, 40, 25, 8, 0, 0, 0x41, ModeColours::Colour256, 0x2000},
};

constexpr uint8_t kColourTextPalette[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                            0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
constexpr uint8_t kMonoTextPalette[16] = {0x00, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08,
                                          0x10, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18};
constexpr uint32_t kTextMemorySize = 0x8000;

// The character height of a text mode set with the scan lines selected in 0089h: the 25 rows of
// 8, 14 or 16 lines that fill 200, 350 or 400 lines. The monochrome mode has no 200-line form
// and takes 350 lines then, as the EGA's monochrome mode has them.
uint8_t TextCharacterHeight(uint8_t vgaFlags, ModeColours colours) {
    if ((vgaFlags & bda::kVgaFlags400Lines) != 0) return 16;
    if ((vgaFlags & bda::kVgaFlags200Lines) != 0 && colours != ModeColours::Mono) return 8;
    return 14;
}

const VideoModeInfo* FindMode(uint8_t mode) {
    for (const VideoModeInfo& info : kModes) {
        if (info.mode == mode) return &info;
    }
    return nullptr;
}

// The EGA-compatible 64-colour set: bits 2/5 red, 1/4 green, 0/3 blue, the low bit of each
// pair worth 42 and the high one 21.
Rgb EgaColour(uint8_t index) {
    auto level = [index](int strong, int weak) {
        return static_cast<uint8_t>(42 * ((index >> strong) & 1) + 21 * ((index >> weak) & 1));
    };
    return {level(2, 5), level(1, 4), level(0, 3)};
}

// The monochrome display's 64 entries: bit 3 is video, bit 4 intensity; either alone gives the
// normal grey (as DOSBox loads them), both the bright one.
Rgb MonoColour(uint8_t index) {
    const unsigned bits = ((index >> 3) & 1) + ((index >> 4) & 1);
    const uint8_t grey = bits == 2 ? 63 : bits == 1 ? 42 : 0;
    return {grey, grey, grey};
}

// Mode 13h's default DAC, the standard VGA 256-colour table: the 16 CGA colours (the EGA set at
// the text palette's entries), a ramp of 16 greys, then nine rings of 24 hues at 32-247 (high,
// medium and low intensity, each at three saturations), and black at 248-255.
constexpr uint8_t kGreyRamp[16] = {0x00, 0x05, 0x08, 0x0B, 0x0E, 0x11, 0x14, 0x18,
                                   0x1C, 0x20, 0x24, 0x28, 0x2D, 0x32, 0x38, 0x3F};
// The five levels each ring walks between, from its weakest component to its strongest.
constexpr uint8_t kRingLevels[9][5] = {
    {0x00, 0x10, 0x1F, 0x2F, 0x3F}, {0x1F, 0x27, 0x2F, 0x37, 0x3F}, {0x2D, 0x31, 0x36, 0x3A, 0x3F},
    {0x00, 0x07, 0x0E, 0x15, 0x1C}, {0x0E, 0x11, 0x15, 0x18, 0x1C}, {0x14, 0x16, 0x18, 0x1A, 0x1C},
    {0x00, 0x04, 0x08, 0x0C, 0x10}, {0x08, 0x0A, 0x0C, 0x0E, 0x10}, {0x0B, 0x0C, 0x0D, 0x0F, 0x10},
};
constexpr size_t kFirstRingEntry = 32;
constexpr int kHueStepsPerPhase = 4;

// A ring starts at blue and walks the hue circle in six phases of four steps, moving one
// component a level at a time: red up, blue down, green up, red down, blue up, green down.
void LoadColourRing(Machine::State& state, size_t first, const uint8_t (&levels)[5]) {
    struct Move { int component; int direction; };  // component 0 red, 1 green, 2 blue
    constexpr Move kPhases[6] = {{0, +1}, {2, -1}, {1, +1}, {0, -1}, {2, +1}, {1, -1}};
    int level[3] = {0, 0, 4};
    size_t entry = first;
    for (const Move& move : kPhases) {
        for (int step = 0; step < kHueStepsPerPhase; ++step) {
            state.dac[entry++] = {levels[level[0]], levels[level[1]], levels[level[2]]};
            level[move.component] += move.direction;
        }
    }
}

void LoadGraphicsDac(Machine::State& state) {
    for (uint8_t i = 0; i < 16; ++i) state.dac[i] = EgaColour(kColourTextPalette[i]);
    for (uint8_t i = 0; i < 16; ++i) state.dac[16 + i] = {kGreyRamp[i], kGreyRamp[i], kGreyRamp[i]};
    size_t first = kFirstRingEntry;
    for (const auto& levels : kRingLevels) {
        LoadColourRing(state, first, levels);
        first += 6 * kHueStepsPerPhase;
    }
    std::fill(state.dac.begin() + first, state.dac.end(), Rgb{0, 0, 0});
}

// A text mode set loads the first 64 DAC entries and leaves the rest as they were.
void LoadModeColours(Machine::State& state, ModeColours colours) {
    state.paletteRegisters.fill(0);
    switch (colours) {
    case ModeColours::Colour16:
        std::copy(std::begin(kColourTextPalette), std::end(kColourTextPalette),
                  state.paletteRegisters.begin());
        for (uint8_t i = 0; i < 64; ++i) state.dac[i] = EgaColour(i);
        break;
    case ModeColours::Mono:
        std::copy(std::begin(kMonoTextPalette), std::end(kMonoTextPalette),
                  state.paletteRegisters.begin());
        for (uint8_t i = 0; i < 64; ++i) state.dac[i] = MonoColour(i);
        break;
    case ModeColours::Colour256:
        for (uint8_t i = 0; i < 16; ++i) state.paletteRegisters[i] = i;
        LoadGraphicsDac(state);
        break;
    }
}

void ClearScreen(Machine::State& state, const VideoModeInfo& info) {
    if (info.graphicsPageSize != 0) {
        std::fill_n(state.memory.begin() + 0xA0000, 0x10000, 0);
        return;
    }
    const uint32_t base = info.colours == ModeColours::Mono ? 0xB0000 : 0xB8000;
    for (uint32_t at = base; at < base + kTextMemorySize; at += 2) {
        state.memory[at] = 0x20;
        state.memory[at + 1] = 0x07;
    }
}

}  // namespace

uint16_t TextPageSize(uint8_t columns, uint8_t rows) {
    const uint32_t bytes = 2u * columns * rows;
    return static_cast<uint16_t>((bytes + 0xFF) & ~0xFFu);
}

bool IsGraphicsMode(uint8_t mode) {
    const VideoModeInfo* info = FindMode(mode);
    return info != nullptr && info->graphicsPageSize != 0;
}

bool Machine::State::GraphicsMode() const { return IsGraphicsMode(Bda(bda::kMode)); }

// Modes this VGA does not have leave everything as it was, as a real BIOS does.
void SetVideoMode(Machine::State& state, uint8_t modeAndFlags) {
    const uint8_t mode = modeAndFlags & 0x7F;
    const VideoModeInfo* info = FindMode(mode);
    if (info == nullptr) return;
    const bool graphics = info->graphicsPageSize != 0;
    const bool keepScreen = (modeAndFlags & 0x80) != 0;
    const uint8_t characterHeight = graphics ? info->characterHeight
                                             : TextCharacterHeight(state.Bda(bda::kVgaFlags),
                                                                   info->colours);
    if (!keepScreen) state.KeepRemovedRows(state.RowsInUse());

    state.SetBda(bda::kMode, mode);
    state.SetBdaWord(bda::kColumns, info->columns);
    state.SetBdaWord(bda::kPageSize,
                     graphics ? info->graphicsPageSize : TextPageSize(info->columns, info->rows));
    state.SetBdaWord(bda::kPageOffset, 0);
    for (uint8_t page = 0; page < 8; ++page) state.SetBdaWord(bda::kCursorPositions + 2 * page, 0);
    state.SetBdaWord(bda::kCursorShape, info->cursorShape);
    if (!graphics) state.SetBda(bda::kModeControl, info->modeControl);
    state.SetBda(bda::kActivePage, 0);
    state.SetBdaWord(bda::kCrtcPort, info->colours == ModeColours::Mono ? 0x03B4 : 0x03D4);
    state.SetBda(bda::kRowsMinusOne, static_cast<uint8_t>(info->rows - 1));
    state.SetBdaWord(bda::kCharacterHeight, characterHeight);
    if (!graphics) state.textScanLines = static_cast<uint16_t>(characterHeight * info->rows);
    state.SetBda(bda::kVideoControl, keepScreen ? 0xE0 : 0x60);

    state.attributeMode = info->attributeMode;
    state.colourSelect = 0;
    state.colourPlaneEnable = 0x0F;
    state.horizontalPanning = graphics ? 0 : 8;  // 9-dot text cells start one dot in
    // The pixel mask is the DAC's too: kept with it (as DOSBox keeps it).
    if ((state.Bda(bda::kVgaFlags) & bda::kVgaFlagsKeepPalette) == 0) {
        state.pelMask = 0xFF;
        LoadModeColours(state, info->colours);
    }
    LoadRomFont(state, characterHeight, 0, false);
    PointGraphicsFont(state, characterHeight);
    state.graphicsGrid.clear();
    if (graphics) {
        state.graphicsGrid.assign(static_cast<size_t>(info->columns) * info->rows,
                                  Cell{0x20, 0x07});
    }
    if (!keepScreen) {
        ClearScreen(state, *info);
        state.screenBlanked = true;
    }
}

void SelectScanLines(Machine::State& state, Registers& regs) {
    constexpr uint8_t kFlagsOfSelection[] = {bda::kVgaFlags200Lines, 0, bda::kVgaFlags400Lines};
    const uint8_t selection = LowByte(regs.ax);
    if (selection >= sizeof kFlagsOfSelection) return;
    const uint8_t others = state.Bda(bda::kVgaFlags) &
                           static_cast<uint8_t>(~(bda::kVgaFlags200Lines | bda::kVgaFlags400Lines));
    state.SetBda(bda::kVgaFlags, others | kFlagsOfSelection[selection]);
    regs.ax = MakeWord(HighByte(regs.ax), 0x12);  // the function is supported
}

void SetPaletteLoading(Machine::State& state, Registers& regs) {
    const uint8_t choice = LowByte(regs.ax);
    if (choice > 1) return;
    const uint8_t others =
        state.Bda(bda::kVgaFlags) & static_cast<uint8_t>(~bda::kVgaFlagsKeepPalette);
    state.SetBda(bda::kVgaFlags, choice == 1 ? others | bda::kVgaFlagsKeepPalette : others);
    regs.ax = MakeWord(HighByte(regs.ax), 0x12);  // the function is supported
}

void SwitchVideoAccess(Registers& regs) {
    if (LowByte(regs.ax) > 1) return;
    regs.ax = MakeWord(HighByte(regs.ax), 0x12);  // the function is supported
}

}  // namespace emu
