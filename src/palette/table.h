// SPDX-License-Identifier: MIT
// "/T": the table of the 16 text colours.
#pragma once

void ShowPaletteTable();
