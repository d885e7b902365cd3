// The help screen.
#pragma once

#include "text/bounded_text.h"

extern const BoundedText<255> VersionText;
extern const BoundedText<5> YearText;
extern const BoundedText<3> LineBreak;

[[noreturn]] void ShowHelp();
