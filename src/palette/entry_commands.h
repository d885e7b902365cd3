// SPDX-License-Identifier: MIT
// "/R n" and "/W n r g b".
#pragma once

#include "text/bounded_text.h"

void ReadPaletteEntry(const Text& nText);
void WritePaletteEntry(const Text& nText, const Text& rText, const Text& gText,
                       const Text& bText);
