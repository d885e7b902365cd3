// SPDX-License-Identifier: MIT
// The text screen drawn dot by dot as the VGA draws it.
#include "host/picture/screen_image.h"

namespace {

constexpr unsigned kDotsPerCharacter = 9;
constexpr unsigned kFontBlock = 0;
constexpr uint8_t kFirstLineDrawing = 0xC0;
constexpr uint8_t kLastLineDrawing = 0xDF;

bool IsTextMode(uint8_t mode) { return mode <= 0x03 || mode == 0x07; }

// The nine dots of one scan line of a glyph, the leftmost first.
uint16_t NineDots(uint8_t character, uint8_t glyphLine) {
    // The eight font bits move up by one and bit 0 becomes the ninth dot: a glyph line of FFh
    // gives 1FFh for character C4h, whose line then joins the next cell, but 1FEh for a letter.
    const bool repeatEighth = character >= kFirstLineDrawing && character <= kLastLineDrawing;
    return static_cast<uint16_t>((glyphLine << 1) | (repeatEighth ? glyphLine & 1 : 0));
}

}  // namespace

std::optional<ScreenImage> DrawTextScreen(const emu::Machine& machine) {
    if (!IsTextMode(machine.VideoMode())) return std::nullopt;
    const unsigned columns = machine.Columns();
    const unsigned rows = machine.Rows();
    const unsigned cellHeight = machine.CharacterHeight();
    // Doubling gives 40 columns the width of 80: 40 * 9 * 2 = 80 * 9 = 720 dots.
    const unsigned dotWidth = columns <= 40 ? 2 : 1;
    const unsigned cellWidth = kDotsPerCharacter * dotWidth;
    const uint8_t page = machine.ActivePage();

    ScreenImage image;
    image.width = columns * cellWidth;
    image.height = rows * cellHeight;
    // Sized in full before drawing, as the loops below write straight into the rows by index.
    image.pixels.resize(size_t{image.width} * image.height);
    for (unsigned row = 0; row < rows; ++row) {
        for (unsigned column = 0; column < columns; ++column) {
            const emu::Cell cell = machine.CellAt(static_cast<uint8_t>(column),
                                                  static_cast<uint8_t>(row), page);
            // The colours hold for the whole cell, so they are looked up once here and not for
            // each dot.
            const AttributeColours colours = ColoursOf(machine, cell.attribute);
            const Rgb8 foreground = ShownColour(machine, colours.foreground);
            const Rgb8 background = ShownColour(machine, colours.background);
            for (unsigned line = 0; line < cellHeight; ++line) {
                const uint16_t dots = NineDots(
                    cell.character,
                    machine.FontByte(kFontBlock, cell.character, static_cast<uint8_t>(line)));
                Rgb8* out = &image.pixels[(row * cellHeight + line) * image.width + column * cellWidth];
                for (unsigned x = 0; x < cellWidth; ++x) {
                    const unsigned dot = x / dotWidth;
                    // Dot 0 is bit 8 and dot 8 is bit 0. In a doubled mode x = 0 and x = 1 both
                    // show dot 0.
                    out[x] = (dots >> (kDotsPerCharacter - 1 - dot)) & 1 ? foreground : background;
                }
            }
        }
    }
    return image;
}
