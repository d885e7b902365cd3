// Numeric arguments and range errors.
#pragma once

#include <stdint.h>

#include "text/bounded_text.h"

int16_t ParseNumber(Text text);
[[noreturn]] void ReportColorRange(Text text);
[[noreturn]] void ReportRgbRange(Text text);
