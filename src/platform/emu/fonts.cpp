// SPDX-License-Identifier: MIT
// The video BIOS ROM and its character generator functions (int 10h AH = 11h): ROM fonts, user
// fonts, the rows and page size that follow a font's height, the fonts of the characters drawn
// in graphics modes, and font information.
//
// The ROM fonts are the code page 437 glyphs made at build time (rom_fonts.h), held at fixed
// addresses in C000h where 1130h reports them.
#include <algorithm>
#include <stdexcept>

#include "platform/emu/machine_state.h"
#include "platform/emu/rom_fonts.h"

namespace emu {

namespace {

constexpr uint16_t kRom8x14Offset = 0x1000;
constexpr uint16_t kRom8x8Offset = 0x2000;
constexpr uint16_t kRom8x8UpperHalfOffset = 0x2400;  // characters 80h-FFh
constexpr uint16_t kRom8x16Offset = 0x3000;
// The 9-dot replacement tables of the 8x14 and 8x16 fonts, each a list of a character code and
// its glyph, ended by code 0; both are empty.
constexpr uint16_t kAlternate9x14Offset = 0x4000;
constexpr uint16_t kAlternate9x16Offset = 0x4010;

uint16_t RomFontOffset(uint8_t height) {
    switch (height) {
    case 8: return kRom8x8Offset;
    case 14: return kRom8x14Offset;
    default: return kRom8x16Offset;
    }
}

FontKind RomFontKind(uint8_t height) {
    switch (height) {
    case 8: return FontKind::Rom8x8;
    case 14: return FontKind::Rom8x14;
    default: return FontKind::Rom8x16;
    }
}

const uint8_t* RomFontGlyphs(uint8_t height) {
    switch (height) {
    case 8: return kRomFont8x8;
    case 14: return kRomFont8x14;
    default: return kRomFont8x16;
    }
}

// Copies count glyphs of height bytes from source into a character generator block.
void LoadGlyphs(Machine::State& state, FontLoad load) {
    const uint8_t block = load.block & (kFontBlocks - 1);
    for (unsigned i = 0; i < load.count && load.firstCharacter + i < 256; ++i) {
        const size_t slot =
            (block * 256u + load.firstCharacter + i) * kFontBytesPerCharacter;
        for (unsigned line = 0; line < kFontBytesPerCharacter; ++line) {
            const uint16_t from = static_cast<uint16_t>(load.source.offset + i * load.height + line);
            state.characterGenerator[slot + line] =
                line < load.height ? state.At(load.source.segment, from) : 0;
        }
    }
    state.loadedFont = load;
}

// A font load that activates the font recalculates the screen: as many rows as fit the scan lines
// of the text mode (400, or 350 or 200 when selected before the mode set), and the page size (regen length) that goes with them. The page offset stays: the BIOS
// expects page 0 to be active for these loads and does not move the active page.
void RecalculateRows(Machine::State& state, uint8_t height) {
    const unsigned rows = std::min<unsigned>(state.textScanLines / height, 255u);
    const uint16_t pageSize = TextPageSize(state.Columns(), static_cast<uint8_t>(rows));
    state.SetBda(bda::kRowsMinusOne, static_cast<uint8_t>(rows - 1));
    state.SetBdaWord(bda::kCharacterHeight, height);
    state.SetBdaWord(bda::kPageSize, pageSize);
}

void LoadUserFont(Machine::State& state, const Registers& regs, bool recalculate) {
    const uint8_t height = HighByte(regs.bx);
    if (height == 0 || height > kFontBytesPerCharacter) return;
    LoadGlyphs(state, {FontKind::User, LowByte(regs.bx), height, regs.dx, regs.cx,
                       {regs.bp, regs.es}});
    if (recalculate) RecalculateRows(state, height);
}

// Functions 1121h-1124h: the font of the characters drawn in a graphics mode (int 43h) and the
// rows of the screen: BL = 1, 2 or 3 for 14, 25 or 43 rows, 0 for DL rows.
void LoadGraphicsFont(Machine::State& state, FarAddress font, uint8_t height,
                      const Registers& regs) {
    constexpr uint8_t kRowsOfSpecifier[] = {0, 14, 25, 43};
    const uint8_t specifier = LowByte(regs.bx);
    if (specifier > 3 || height == 0) return;
    const uint8_t rows = specifier == 0 ? LowByte(regs.dx) : kRowsOfSpecifier[specifier];
    if (rows == 0) return;
    state.SetVector(0x43, font);
    state.SetBda(bda::kRowsMinusOne, static_cast<uint8_t>(rows - 1));
    state.SetBdaWord(bda::kCharacterHeight, height);
}

void RunGraphicsFontFunction(Machine::State& state, Registers& regs) {
    const FarAddress user = {regs.bp, regs.es};
    switch (LowByte(regs.ax)) {
    case 0x20: state.SetVector(0x1F, user); break;  // characters 80h-FFh of the 8x8 font
    case 0x21: LoadGraphicsFont(state, user, LowByte(regs.cx), regs); break;
    case 0x22: LoadGraphicsFont(state, {kRom8x14Offset, kVideoBiosSegment}, 14, regs); break;
    case 0x23: LoadGraphicsFont(state, {kRom8x8Offset, kVideoBiosSegment}, 8, regs); break;
    case 0x24: LoadGraphicsFont(state, {kRom8x16Offset, kVideoBiosSegment}, 16, regs); break;
    default: break;
    }
}

// Function 1130h: ES:BP = the font BH names, CX = character height, DL = rows - 1.
void GetFontInformation(Machine::State& state, Registers& regs) {
    FarAddress font = {0, 0};
    switch (HighByte(regs.bx)) {
    case 0x00: font = state.Vector(0x1F); break;
    case 0x01: font = state.Vector(0x43); break;
    case 0x02: font = {kRom8x14Offset, kVideoBiosSegment}; break;
    case 0x03: font = {kRom8x8Offset, kVideoBiosSegment}; break;
    case 0x04: font = {kRom8x8UpperHalfOffset, kVideoBiosSegment}; break;
    case 0x05: font = {kAlternate9x14Offset, kVideoBiosSegment}; break;
    case 0x06: font = {kRom8x16Offset, kVideoBiosSegment}; break;
    case 0x07: font = {kAlternate9x16Offset, kVideoBiosSegment}; break;
    default: return;
    }
    regs.es = font.segment;
    regs.bp = font.offset;
    regs.cx = state.BdaWord(bda::kCharacterHeight);
    regs.dx = MakeWord(HighByte(regs.dx), state.Bda(bda::kRowsMinusOne));
}

}  // namespace

void ResetVideoRom(Machine::State& state) {
    const uint32_t rom = static_cast<uint32_t>(kVideoBiosSegment) << 4;
    state.memory[rom] = 0x55;  // option ROM signature and size in 512-byte blocks
    state.memory[rom + 1] = 0xAA;
    state.memory[rom + 2] = 0x40;
    for (uint8_t height : {uint8_t{8}, uint8_t{14}, uint8_t{16}}) {
        std::copy_n(RomFontGlyphs(height), 256 * height,
                    state.memory.begin() + rom + RomFontOffset(height));
    }
    state.memory[rom + kAlternate9x14Offset] = 0;
    state.memory[rom + kAlternate9x16Offset] = 0;
    state.SetVector(0x1F, {kRom8x8UpperHalfOffset, kVideoBiosSegment});
    state.SetVector(0x43, {kRom8x8Offset, kVideoBiosSegment});
}

void LoadRomFont(Machine::State& state, uint8_t height, uint8_t block, bool recalculate) {
    LoadGlyphs(state, {RomFontKind(height), block, height, 0, 256,
                       {RomFontOffset(height), kVideoBiosSegment}});
    if (recalculate) RecalculateRows(state, height);
}

void PointGraphicsFont(Machine::State& state, uint8_t height) {
    state.SetVector(0x43, {RomFontOffset(height), kVideoBiosSegment});
}

uint8_t CharacterShownInGraphics(const Machine::State& state, uint8_t character) {
    const FarAddress font = state.Vector(0x43);
    const uint8_t height = state.Bda(bda::kCharacterHeight);
    const auto glyphByte = [&](unsigned code, unsigned line) {
        return state.ReadByte(font.segment, static_cast<uint16_t>(font.offset + code * height + line));
    };
    for (unsigned candidate = 0; candidate < character; ++candidate) {
        unsigned line = 0;
        while (line < height && glyphByte(candidate, line) == glyphByte(character, line)) ++line;
        if (line == height) return static_cast<uint8_t>(candidate);
    }
    return character;
}

// The text-mode character generator functions change nothing in a graphics mode, and the
// graphics font functions nothing in a text mode.
void RunFontFunction(Machine::State& state, Registers& regs) {
    const uint8_t function = LowByte(regs.ax);
    if (function == 0x30) {
        GetFontInformation(state, regs);
        return;
    }
    if ((function & 0xF0) == 0x20) {
        if (state.GraphicsMode()) RunGraphicsFontFunction(state, regs);
        return;
    }
    if (state.GraphicsMode()) return;
    const bool recalculate = (function & 0x10) != 0;
    const uint8_t block = LowByte(regs.bx);
    switch (function & ~0x10) {
    case 0x00: LoadUserFont(state, regs, recalculate); break;
    case 0x01: LoadRomFont(state, 14, block, recalculate); break;
    case 0x02: LoadRomFont(state, 8, block, recalculate); break;
    case 0x04: LoadRomFont(state, 16, block, recalculate); break;
    default: break;
    }
}

FontLoad Machine::LoadedFont() const { return state_->loadedFont; }

uint8_t Machine::FontByte(uint8_t block, uint8_t character, uint8_t scanLine) const {
    const size_t slot = ((block & (kFontBlocks - 1)) * 256u + character) * kFontBytesPerCharacter;
    return state_->characterGenerator[slot + (scanLine & (kFontBytesPerCharacter - 1))];
}

void Machine::LoadRomFontForTest(uint8_t height) {
    if (height != 8 && height != 14 && height != 16) {
        throw std::invalid_argument("the video BIOS has ROM fonts of 8, 14 and 16 scan lines only");
    }
    LoadRomFont(*state_, height, 0, true);
}

}  // namespace emu
