// Video BIOS function 00h, set video mode: the modes this VGA knows and what a mode set resets
// (BIOS data area fields, attribute controller, DAC, font, screen contents).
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
};

constexpr VideoModeInfo kModes[] = {
    {0x00, 40, 25, 16, 0x0607, 0x2C, 0x0C, ModeColours::Colour16},
    {0x01, 40, 25, 16, 0x0607, 0x28, 0x0C, ModeColours::Colour16},
    {0x02, 80, 25, 16, 0x0607, 0x2D, 0x0C, ModeColours::Colour16},
    {0x03, 80, 25, 16, 0x0607, 0x29, 0x0C, ModeColours::Colour16},
    {0x07, 80, 25, 16, 0x0B0C, 0x29, 0x0E, ModeColours::Mono},
    {0x13, 40, 25, 8, 0x0607, 0x29, 0x41, ModeColours::Colour256},
};

constexpr uint8_t kColourTextPalette[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                            0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
constexpr uint8_t kMonoTextPalette[16] = {0x00, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08,
                                          0x10, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18};
constexpr uint16_t kGraphicsPageSize = 0xFA00;  // 320 x 200 bytes
constexpr uint32_t kTextMemorySize = 0x8000;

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

// The monochrome display's 64 entries: bit 3 is video, bit 4 intensity.
Rgb MonoColour(uint8_t index) {
    const uint8_t grey = static_cast<uint8_t>(42 * ((index >> 3) & 1) + 21 * ((index >> 4) & 1));
    return {grey, grey, grey};
}

// Mode 13h's first 32 entries: the 16 CGA colours (the EGA set at the text palette's entries),
// then a ramp of 16 greys. The rest stay zero here; nothing in textpal draws with them.
void LoadGraphicsDac(Machine::State& state) {
    for (uint8_t i = 0; i < 16; ++i) state.dac[i] = EgaColour(kColourTextPalette[i]);
    for (uint8_t i = 0; i < 16; ++i) {
        const uint8_t grey = static_cast<uint8_t>(i * 63 / 15);
        state.dac[16 + i] = {grey, grey, grey};
    }
}

void LoadModeColours(Machine::State& state, ModeColours colours) {
    state.dac.fill(Rgb{0, 0, 0});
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
    if (info.colours == ModeColours::Colour256) {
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

bool Machine::State::GraphicsMode() const { return Bda(bda::kMode) == 0x13; }

// Modes this VGA does not have leave everything as it was, as a real BIOS does.
void SetVideoMode(Machine::State& state, uint8_t modeAndFlags) {
    const uint8_t mode = modeAndFlags & 0x7F;
    const VideoModeInfo* info = FindMode(mode);
    if (info == nullptr) return;
    const bool graphics = info->colours == ModeColours::Colour256;

    state.SetBda(bda::kMode, mode);
    state.SetBdaWord(bda::kColumns, info->columns);
    state.SetBdaWord(bda::kPageSize,
                     graphics ? kGraphicsPageSize : TextPageSize(info->columns, info->rows));
    state.SetBdaWord(bda::kPageOffset, 0);
    for (uint8_t page = 0; page < 8; ++page) state.SetBdaWord(bda::kCursorPositions + 2 * page, 0);
    state.SetBdaWord(bda::kCursorShape, info->cursorShape);
    state.SetBda(bda::kActivePage, 0);
    state.SetBdaWord(bda::kCrtcPort, info->colours == ModeColours::Mono ? 0x03B4 : 0x03D4);
    state.SetBda(bda::kModeControl, info->modeControl);
    state.SetBda(bda::kRowsMinusOne, static_cast<uint8_t>(info->rows - 1));
    state.SetBdaWord(bda::kCharacterHeight, info->characterHeight);

    state.attributeMode = info->attributeMode;
    LoadModeColours(state, info->colours);
    LoadRomFont(state, info->characterHeight, 0, false);
    state.graphicsGrid.clear();
    if (graphics) {
        state.graphicsGrid.assign(static_cast<size_t>(info->columns) * info->rows,
                                  Cell{0x20, 0x07});
    }
    if ((modeAndFlags & 0x80) == 0) ClearScreen(state, *info);
}

}  // namespace emu
