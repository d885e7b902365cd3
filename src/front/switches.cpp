// SPDX-License-Identifier: MIT
// Switch matching and the dispatch that carries out the switches in command-line order.
#include "front/switches.h"

#include "front/arguments.h"
#include "palette/entry_commands.h"
#include "palette/fade.h"
#include "palette/grid.h"
#include "palette/palette_state.h"
#include "palette/table.h"
#include "text/text_ops.h"

namespace {

// The switches in the order an argument is tested against them.
constexpr char kSwitchOrder[] = {'I', 'B', 'D', 'T', 'F', 'R', 'W'};

// "/" and the lower-cased name; the empty name stays empty.
Text SwitchForm(const Text& name) {
    if (name.Empty()) return name;
    return Join(Text("/"), LowerCase(name));
}

// The first switch of the table that argument p matches, or 0 for none.
char MatchingSwitch(int16_t p) {
    for (char name : kSwitchOrder) {
        const char nameText[] = {name, '\0'};
        if (MatchesSwitch(p, Text(nameText), Text())) return name;
    }
    return 0;
}

}  // namespace

bool MatchesSwitch(int16_t index, const Text& name, const Text& secondName) {
    const Text argument = LowerCase(ArgumentText(index));
    return argument == SwitchForm(name) || argument == SwitchForm(secondName);
}

bool SwitchPresent(const Text& name, const Text& secondName) {
    const int16_t count = ArgumentCount();
    for (int16_t i = 1; i <= count; ++i) {
        if (MatchesSwitch(i, name, secondName)) return true;
    }
    return false;
}

void DispatchSwitches() {
    // Values are consumed whatever they look like; they are never dispatched themselves.
    for (int16_t p = 1; p <= ArgumentCount(); ++p) {
        switch (MatchingSwitch(p)) {
            case 'I': SetBlinking(false); break;
            case 'B': SetBlinking(true); break;
            case 'D': ShowAttributeGrid(); break;
            case 'T': ShowPaletteTable(); break;
            case 'F': FadeToBlack(ArgumentText(++p)); break;
            case 'R': ReadPaletteEntry(ArgumentText(++p)); break;
            case 'W':
                WritePaletteEntry(ArgumentText(static_cast<int16_t>(p + 1)),
                                  ArgumentText(static_cast<int16_t>(p + 2)),
                                  ArgumentText(static_cast<int16_t>(p + 3)),
                                  ArgumentText(static_cast<int16_t>(p + 4)));
                p = static_cast<int16_t>(p + 4);
                break;
            default: break;  // not a switch of the program: skipped without a message
        }
    }
}
