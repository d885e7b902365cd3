// SPDX-License-Identifier: MIT
// "/R n" prints a colour's red, green and blue from the program's copy; "/W n r g b" changes
// them in the copy and writes DAC entries 0..254 to the adapter.
#include "palette/entry_commands.h"

#include "palette/palette_state.h"
#include "palette/range_errors.h"
#include "runtime/text_stream.h"
#include "text/numbers.h"
#include "text/text_ops.h"

namespace {

constexpr int16_t kLastColour = 15;
constexpr int16_t kLastIntensity = 63;

// The first byte of the DAC table entry that shows text colour n.
uint8_t* ColourEntry(int16_t n) { return &Palette.DacTable[Palette.PaletteRegisters[n] * 3]; }

int16_t ColourNumber(const Text& text) {
    const int16_t n = ParseNumber(text);
    if (n < 0 || n > kLastColour) ReportColorRange(text);
    return n;
}

uint8_t Intensity(const Text& text) {
    const int16_t v = ParseNumber(text);
    if (v < 0 || v > kLastIntensity) ReportRgbRange(text);
    return static_cast<uint8_t>(v);
}

}  // namespace

void ReadPaletteEntry(const Text& nText) {
    const uint8_t* rgb = ColourEntry(ColourNumber(nText));
    WriteLine(StandardOutput(), "0x", HexByte(rgb[0]), ' ', "0x", HexByte(rgb[1]), ' ', "0x",
              HexByte(rgb[2]));
}

void WritePaletteEntry(const Text& nText, const Text& rText, const Text& gText,
                       const Text& bText) {
    // Every value is checked, in command-line order, before anything changes.
    const int16_t n = ColourNumber(nText);
    const uint8_t red = Intensity(rText);
    const uint8_t green = Intensity(gText);
    const uint8_t blue = Intensity(bText);
    uint8_t* rgb = ColourEntry(n);
    rgb[0] = red;
    rgb[1] = green;
    rgb[2] = blue;
    SetDacBlock(0, kExchangedDacEntries, Palette.DacTable);
}
