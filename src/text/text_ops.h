// The nine text operations.
#pragma once

#include <stdint.h>

#include "text/bounded_text.h"

Text LowerCase(Text text);
Text Trim(Text text);
Text HexByte(uint8_t value);
uint8_t PosFrom(Text needle, Text text, uint8_t start);
uint8_t LastPos(Text needle, Text text);
Text Spaces(uint8_t count);
Text PadRight(Text text, uint8_t width);
Text Centre(Text text, uint8_t width);
BoundedText<20> IntToText(int32_t value);
