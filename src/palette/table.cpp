// SPDX-License-Identifier: MIT
// "/T": one line for each of the 16 text colours with its palette register value, its red,
// green and blue from the program's copy, and a sample drawn in that colour.
#include "palette/table.h"

#include "console/attributes.h"
#include "console/console_state.h"
#include "palette/palette_state.h"
#include "runtime/text_stream.h"
#include "text/text_ops.h"

namespace {

// A sample whose colour is this dark is drawn on background 7 so that it can be seen.
constexpr uint16_t kDarkSampleSum = 16;
constexpr uint8_t kDarkSampleBackground = 7;

}  // namespace

void ShowPaletteTable() {
    const uint8_t saved = Console.CurrentAttr;
    TextStream& out = StandardOutput();
    const Text gap = Spaces(4);
    for (uint8_t colour = 0; colour < 16; ++colour) {
        const uint8_t entry = Palette.PaletteRegisters[colour];
        const uint8_t* rgb = &Palette.DacTable[entry * 3];
        Write(out, ' ', "Color:", ' ', PadRight(IntToText(colour), 2), gap, "Palette Value: 0x",
              HexByte(entry), gap, "RGB Value:", ' ', HexByte(rgb[0]), ',', HexByte(rgb[1]), ',',
              HexByte(rgb[2]), gap);
        SetForeground(colour);
        if (rgb[0] + rgb[1] + rgb[2] < kDarkSampleSum) SetBackground(kDarkSampleBackground);
        Write(out, gap, "DEMO TEXT", gap);
        Console.CurrentAttr = saved;
        WriteLine(out);
    }
}
