// SPDX-License-Identifier: MIT
// The help screen.
#pragma once

#include "text/bounded_text.h"

// The version the banner shows, in a text exactly as long as it (a constant of the full 255
// characters would take 256 bytes of the program for 11 characters).
inline constexpr char kVersionCharacters[] = "0.10 (beta)";
extern const BoundedText<sizeof kVersionCharacters - 1> VersionText;
extern const BoundedText<5> YearText;
extern const BoundedText<3> LineBreak;

[[noreturn]] void ShowHelp();
