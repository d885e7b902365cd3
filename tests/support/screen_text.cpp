// SPDX-License-Identifier: MIT
#include "support/screen_text.h"

#include "platform/emu/machine.h"

// Reads screen rows from the emulated PC and cuts their trailing blanks. For an all-blank row the
// search gives npos, and npos + 1 wraps to 0, so the whole row is erased.
std::string TrimmedRow(uint8_t row) {
    std::string text = emu::Pc().RowText(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::vector<std::string> TrimmedRows(uint8_t first, uint8_t count) {
    std::vector<std::string> rows;
    for (uint8_t row = first; row < first + count; ++row) rows.push_back(TrimmedRow(row));
    return rows;
}
