// SPDX-License-Identifier: MIT
// The colour depth of the output and the 256-colour palette's nearest entries.
#include "host/picture/colour_depth.h"

#include <string.h>

namespace {

constexpr uint8_t kCubeLevels[6] = {0, 95, 135, 175, 215, 255};
constexpr uint8_t kFirstCubeEntry = 16;
constexpr uint8_t kFirstGreyEntry = 232;
// A terminal type with fewer colours than the eight of ANSI is taken as one without colour.
constexpr int kFewestColours = 8;

// A variable that is set but empty counts as unset.
bool HasValue(const char* variable) { return variable != nullptr && variable[0] != '\0'; }

bool Is(const char* variable, const char* value) {
    return variable != nullptr && strcmp(variable, value) == 0;
}

// The "redmean" distance, squared and scaled by 256.
int32_t Distance(Rgb8 a, Rgb8 b) {
    // Red weighs more and blue less as the pair gets redder: the factors go from 512 and 767 at a
    // mean of 0 to 767 and 512 at 255, with green fixed at 1024. Black against white gives about
    // 150 million, well within int32_t.
    const int32_t redMean = (a.red + b.red) / 2;
    const int32_t red = a.red - b.red;
    const int32_t green = a.green - b.green;
    const int32_t blue = a.blue - b.blue;
    return (512 + redMean) * red * red + 1024 * green * green + (767 - redMean) * blue * blue;
}

}  // namespace

ColourDepth ChooseColourDepth(const ColourSettings& settings) {
    const ColourDepth colour = Is(settings.colorTerm, "truecolor") || Is(settings.colorTerm, "24bit")
                                   ? ColourDepth::TrueColour
                                   : ColourDepth::Palette256;
    switch (settings.when) {
        case ColourWhen::Never:
            return ColourDepth::None;
        case ColourWhen::Always:
            return colour;
        case ColourWhen::Auto:
            break;
    }
    // Tested before CLICOLOR_FORCE, so NO_COLOR wins when both hold values.
    if (HasValue(settings.noColor)) return ColourDepth::None;
    if (HasValue(settings.cliColorForce) && !Is(settings.cliColorForce, "0")) return colour;
    if (!settings.outputIsTerminal || !HasValue(settings.term) || Is(settings.term, "dumb")) {
        return ColourDepth::None;
    }
    if (settings.terminfoColours != nullptr) {
        const std::optional<int> colours = settings.terminfoColours(settings.term);
        // An empty answer, for a type terminfo does not know, goes on to colour; an answer of 0
        // does not.
        if (colours && *colours < kFewestColours) return ColourDepth::None;
    }
    return colour;
}

// The entry must be 16 or higher, since a lower one would give a negative cube index.
Rgb8 XtermPaletteColour(uint8_t entry) {
    if (entry >= kFirstGreyEntry) {
        const uint8_t grey = static_cast<uint8_t>(8 + 10 * (entry - kFirstGreyEntry));
        return {grey, grey, grey};
    }
    // Entry 208 is cube index 192, with digits 5, 2 and 0 in base 6, which gives red 255, green
    // 135 and blue 0.
    const int cube = entry - kFirstCubeEntry;
    return {kCubeLevels[cube / 36], kCubeLevels[cube / 6 % 6], kCubeLevels[cube % 6]};
}

uint8_t NearestXtermEntry(Rgb8 colour) {
    uint8_t nearest = kFirstCubeEntry;
    int32_t nearestDistance = Distance(colour, XtermPaletteColour(nearest));
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int entry = kFirstCubeEntry + 1; entry <= 255; ++entry) {
        const int32_t distance = Distance(colour, XtermPaletteColour(static_cast<uint8_t>(entry)));
        // On a tie the lower entry stays, so the cube goes before the greys.
        if (distance < nearestDistance) {
            nearest = static_cast<uint8_t>(entry);
            nearestDistance = distance;
        }
    }
    return nearest;
}

// Gives the parameters alone, without the escape and the closing m, so that callers can join
// several. Red 255, green 135, blue 0 as a background is "48;5;208" or "48;2;255;135;0". None is
// not told apart from TrueColour here, so callers must rule it out first.
std::string SgrColour(ColourDepth depth, Rgb8 colour, bool background) {
    const std::string layer = background ? "48" : "38";
    if (depth == ColourDepth::Palette256) {
        return layer + ";5;" + std::to_string(NearestXtermEntry(colour));
    }
    return layer + ";2;" + std::to_string(colour.red) + ';' + std::to_string(colour.green) + ';' +
           std::to_string(colour.blue);
}
