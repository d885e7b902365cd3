// SPDX-License-Identifier: MIT
// A program built on the console library: the whole programming interface in one header, and
// the one function such a program defines.
//
// The program defines ConsoleMain. The library's process entry starts the process (its exit
// chain, the Ctrl-Break, division-error and critical-error handlers, the standard streams) and
// the console (standard output bound to the console text device "CRT"), then calls
// ConsoleMain. When ConsoleMain returns, the process ends with exit code 0; Halt(code) ends it
// at once with another code. Every end, Ctrl-Break (exit code 255) included, runs the exit
// chain, whose console step puts back the attribute, the video mode and font, the cursor shape
// and the hardware cursor, and silences the speaker.
#pragma once

#include "console/attributes.h"
#include "console/console_device.h"
#include "console/console_state.h"
#include "console/cursor.h"
#include "console/cursor_shapes.h"
#include "console/delay_tone_keyboard.h"
#include "console/key_codes.h"
#include "console/screen.h"
#include "console/scrolling.h"
#include "runtime/process.h"
#include "runtime/text_stream.h"
#include "text/bounded_text.h"
#include "text/text_ops.h"

void ConsoleMain();
