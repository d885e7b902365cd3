// SPDX-License-Identifier: MIT
// "/F n": fade to black, clear the window, give the colours back.
#pragma once

#include <stdint.h>

#include "text/bounded_text.h"

void FadeToBlack(const Text& slowText);
void FadeDacBlock(uint16_t first, uint16_t count, const uint8_t* source, uint8_t slowDown);
