// SPDX-License-Identifier: MIT
// Switch matching and dispatch.
#pragma once

#include "text/bounded_text.h"

bool MatchesSwitch(int16_t index, const Text& name, const Text& secondName);
bool SwitchPresent(const Text& name, const Text& secondName);
void DispatchSwitches();
