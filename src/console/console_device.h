// SPDX-License-Identifier: MIT
// The console text device "CRT": text streams bound to it draw on the screen.
#pragma once

#include <stdint.h>

#include "platform/platform.h"
#include "runtime/text_stream.h"
#include "text/bounded_text.h"

void BindConsoleDevice(TextStream& stream);
uint16_t ConsoleOpen(TextStream& stream);
uint16_t ConsoleInOut(TextStream& stream);
uint16_t ConsoleFlush(TextStream& stream);
uint16_t ConsoleClose(TextStream& stream);

// Draw texts at the cursor without interpreting any character, then place the hardware cursor.
void WriteText(const Text& text);
void WriteZeroText(FarAddress zeroText);
