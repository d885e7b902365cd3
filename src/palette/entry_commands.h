// "/R n" and "/W n r g b".
#pragma once

#include "text/bounded_text.h"

void ReadPaletteEntry(Text nText);
void WritePaletteEntry(Text nText, Text rText, Text gText, Text bText);
