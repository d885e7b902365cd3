// SPDX-License-Identifier: MIT
#include "psf_font.h"

#include <zlib.h>

#include <stdexcept>

namespace {

constexpr uint8_t kMagic0 = 0x36;
constexpr uint8_t kMagic1 = 0x04;
constexpr uint8_t kMode512 = 0x01;       // 512 glyphs instead of 256
constexpr uint8_t kModeHasTable = 0x02;  // a Unicode table follows the glyphs
constexpr uint8_t kModeHasSequences = 0x04;
constexpr uint16_t kSequenceStart = 0xFFFE;
constexpr uint16_t kGlyphEnd = 0xFFFF;

std::vector<uint8_t> ReadGzipFile(const std::string& path) {
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr) throw std::runtime_error(path + ": cannot open");
    std::vector<uint8_t> bytes;
    uint8_t buffer[16384];
    int read;
    while ((read = gzread(file, buffer, sizeof buffer)) > 0) bytes.insert(bytes.end(), buffer, buffer + read);
    const bool failed = read < 0;
    gzclose(file);
    if (failed) throw std::runtime_error(path + ": not a readable gzip file");
    return bytes;
}

}  // namespace

std::vector<uint8_t> PsfFont::Lines(unsigned glyph) const {
    const auto first = glyphs.begin() + glyph * height;
    return std::vector<uint8_t>(first, first + height);
}

PsfFont ReadPsfFont(const std::string& path) {
    const std::vector<uint8_t> bytes = ReadGzipFile(path);
    if (bytes.size() < 4 || bytes[0] != kMagic0 || bytes[1] != kMagic1) {
        throw std::runtime_error(path + ": not a PSF version 1 font");
    }
    const uint8_t mode = bytes[2];
    if ((mode & (kModeHasTable | kModeHasSequences)) == 0) {
        throw std::runtime_error(path + ": the font has no Unicode table");
    }
    PsfFont font;
    font.name = path.substr(path.find_last_of('/') + 1);
    font.name = font.name.substr(0, font.name.find(".psf"));
    font.height = bytes[3];
    const unsigned count = (mode & kMode512) ? 512 : 256;
    const size_t tableStart = 4 + size_t{count} * font.height;
    if (font.height == 0 || bytes.size() < tableStart) throw std::runtime_error(path + ": cut short");
    font.glyphs.assign(bytes.begin() + 4, bytes.begin() + tableStart);

    // Each glyph's entry: the UCS-2 characters it shows, then sequences (each after FFFEh) that
    // combine to it, ended by FFFFh. Only the single characters matter here; the first glyph
    // that names a character is the one the console would take.
    unsigned glyph = 0;
    bool inSequence = false;
    for (size_t at = tableStart; at + 1 < bytes.size() && glyph < count; at += 2) {
        const uint16_t unit = static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
        if (unit == kGlyphEnd) {
            ++glyph;
            inSequence = false;
        } else if (unit == kSequenceStart) {
            inSequence = true;
        } else if (!inSequence) {
            font.glyphFor.emplace(unit, glyph);
        }
    }
    return font;
}
