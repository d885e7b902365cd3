// SPDX-License-Identifier: MIT
// The nine text operations.
#pragma once

#include <stdint.h>

#include "text/bounded_text.h"

// Declares the case, trimming, search, padding and formatting operations; they return new texts or
// 1-based positions, 0 meaning not found, and leave their arguments unchanged.
Text LowerCase(const Text& text);
Text Trim(const Text& text);
Text HexByte(uint8_t value);
uint8_t PosFrom(const Text& needle, const Text& text, uint8_t start);
uint8_t LastPos(const Text& needle, const Text& text);
Text Spaces(uint8_t count);
Text PadRight(const Text& text, uint8_t width);
Text Centre(const Text& text, uint8_t width);
BoundedText<20> IntToText(int32_t value);
