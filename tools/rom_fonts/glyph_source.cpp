// SPDX-License-Identifier: MIT
#include "glyph_source.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <optional>
#include <stdexcept>

namespace {

// Characters the console fonts lack, and the one they draw in the same shape: the PC's pointers
// 10h and 11h are kept there under the names of the triangles.
struct LookAlike {
    char32_t character;
    char32_t drawnAs;
};
constexpr LookAlike kLookAlikes[] = {
    {U'\u25BA', U'\u25B6'},  // ► black right-pointing pointer: ▶ triangle
    {U'\u25C4', U'\u25C0'},  // ◄ black left-pointing pointer: ◀ triangle
};

std::string CodePointName(char32_t character) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(character));
    return name;
}

// Subtracts the smaller from the larger, since an unsigned difference below zero would wrap to a
// huge distance.
unsigned HeightDistance(const PsfFont& font, unsigned height) {
    return font.height > height ? font.height - height : height - font.height;
}

// A family's fonts, nearest to height first.
std::vector<const PsfFont*> ByNearestHeight(const FontFamily& family, unsigned height) {
    std::vector<const PsfFont*> order;
    // The pointers lead into family, so the order is usable only while the family exists
    // unchanged.
    for (const PsfFont& font : family) order.push_back(&font);
    // Stable, so fonts equally far away keep the family's order: for height 15, of fonts 14 and 16
    // the one listed first wins.
    std::stable_sort(order.begin(), order.end(), [height](const PsfFont* a, const PsfFont* b) {
        return HeightDistance(*a, height) < HeightDistance(*b, height);
    });
    return order;
}

// No value means the font lacks the character, which is different from a glyph that is there but
// blank.
std::optional<std::vector<uint8_t>> GlyphOf(const PsfFont& font, char32_t character) {
    const auto glyph = font.glyphFor.find(character);
    if (glyph == font.glyphFor.end()) return std::nullopt;
    return font.Lines(glyph->second);
}

bool IsBlank(const std::vector<uint8_t>& lines) {
    return std::all_of(lines.begin(), lines.end(), [](uint8_t line) { return line == 0; });
}

// Exclusive or leaves a 1 for each dot that differs: 18h against 3Ch gives 24h, two dots. Both
// glyphs need the same number of lines, which is why LentByAnother scales the judge's glyphs
// first.
unsigned DotsApart(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    unsigned apart = 0;
    for (size_t line = 0; line < a.size(); ++line) apart += std::popcount(unsigned(a[line] ^ b[line]));
    return apart;
}

// Whether the dots that font draws character with are rather another code page character's,
// judged by the family's font of the next height (blanks, which several characters rightly
// share, are nobody's).
bool LentByAnother(const FontFamily& family, const PsfFont& font, char32_t character,
                   const std::vector<uint8_t>& dots, const std::set<char32_t>& codePage) {
    if (IsBlank(dots)) return false;
    const std::vector<const PsfFont*> others = ByNearestHeight(family, font.height);
    // The font is in the family itself, so the first entry is at distance 0 and the second is
    // taken as judge. A family of one font has no judge, and then any shared shape is refused.
    const PsfFont* judge = others.size() > 1 ? others[1] : nullptr;
    const auto own = judge ? GlyphOf(*judge, character) : std::nullopt;
    for (char32_t other : codePage) {
        // A font without the other character yields no value, which never equals dots, so that
        // character is passed over.
        if (other == character || GlyphOf(font, other) != dots) continue;
        const auto theirs = judge ? GlyphOf(*judge, other) : std::nullopt;
        if (!own || !theirs) return true;  // nothing tells who owns them: trust neither
        // Strictly less: on a tie the character keeps its dots.
        if (DotsApart(dots, ScaleGlyph(*theirs, font.height)) <
            DotsApart(dots, ScaleGlyph(*own, font.height))) {
            return true;
        }
    }
    return false;
}

bool FindInFamilies(const std::vector<FontFamily>& families, unsigned height, char32_t character,
                    const std::set<char32_t>& codePage, FoundGlyph& found) {
    // The family outranks the height: a glyph scaled from an earlier family is taken before one of
    // the exact height in a later family. A font whose glyph is absent or lent is skipped for the
    // next nearest.
    for (const FontFamily& family : families) {
        for (const PsfFont* font : ByNearestHeight(family, height)) {
            const auto dots = GlyphOf(*font, character);
            if (!dots || LentByAnother(family, *font, character, *dots, codePage)) continue;
            found.lines = ScaleGlyph(*dots, height);
            // The note stays empty only for a glyph of the exact height from the first family.
            // Scaling is reported ahead of the family, so a scaled glyph from a later family says
            // "scaled from".
            if (font->height != height) {
                found.note = "scaled from " + font->name;
            } else if (&family != &families.front()) {
                found.note = "from " + font->name;
            }
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<uint8_t> ScaleGlyph(const std::vector<uint8_t>& lines, unsigned height) {
    const unsigned from = static_cast<unsigned>(lines.size());
    std::vector<uint8_t> scaled(height, 0);
    for (unsigned line = 0; line < height; ++line) {
        const unsigned first = line * from / height;
        const unsigned last = std::max(first + 1, (line + 1) * from / height);
        for (unsigned source = first; source < last; ++source) scaled[line] |= lines[source];
    }
    return scaled;
}

// Tries the character itself in every family before any look-alike, so a substitute never
// displaces a real glyph. The note collects how the glyph was come by, for example "drawn as
// U+25B6, scaled from " and the font's name. Failing both ways throws, so the caller never
// receives an empty glyph.
FoundGlyph FindGlyph(const std::vector<FontFamily>& families, unsigned height, char32_t character,
                     const std::set<char32_t>& codePage) {
    FoundGlyph found;
    if (FindInFamilies(families, height, character, codePage, found)) return found;
    for (const LookAlike& lookAlike : kLookAlikes) {
        if (lookAlike.character != character) continue;
        if (FindInFamilies(families, height, lookAlike.drawnAs, codePage, found)) {
            const std::string how = found.note.empty() ? "" : ", " + found.note;
            found.note = "drawn as " + CodePointName(lookAlike.drawnAs) + how;
            return found;
        }
    }
    throw std::runtime_error("no font has a glyph for " + CodePointName(character));
}
