// SPDX-License-Identifier: MIT
// When the Linux program may colour what it writes, as --color=WHEN asks.
#pragma once

#include <stdint.h>

// auto: as the output and the environment allow; always: into a pipe or a file too; never.
enum class ColourWhen : uint8_t { Auto, Always, Never };
