// SPDX-License-Identifier: MIT
// How a kind of terminal is told the size of its cursor: each room for a kind of terminal
// (osc/, linux_console/) gives its own. Hiding and showing the cursor (DECTCEM) is the same on
// all of them.
#pragma once

#include <string_view>

struct CursorDialect {
    std::string_view underline;
    std::string_view halfBlock;
    std::string_view fullBlock;
    std::string_view ownCursor;  // gives the terminal its own cursor back, shown
};
