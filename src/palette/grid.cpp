// SPDX-License-Identifier: MIT
// "/D": the 16 by 16 grid of all text attributes, each cell showing its value in itself. Row b
// holds background b, column f foreground f.
#include "palette/grid.h"

#include "console/attributes.h"
#include "console/console_state.h"
#include "runtime/text_stream.h"
#include "text/text_ops.h"

void ShowAttributeGrid() {
    const uint8_t saved = Console.CurrentAttr;
    TextStream& out = StandardOutput();
    for (uint8_t background = 0; background < 16; ++background) {
        for (uint8_t foreground = 0; foreground < 16; ++foreground) {
            SetForeground(foreground);
            SetBackground(background);
            Write(out, Centre(HexByte(static_cast<uint8_t>(background * 16 + foreground)), 4));
            Console.CurrentAttr = saved;
            // Separators between cells carry the saved attribute.
            if (foreground < 15) Write(out, ' ');
        }
        WriteLine(out);
    }
}
