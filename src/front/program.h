// SPDX-License-Identifier: MIT
// The program: process start-up, console start-up and the main sequence.
#pragma once

#include "runtime/program_entry.h"

[[noreturn]] void MainSequence();
