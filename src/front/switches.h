// Switch matching and dispatch.
#pragma once

#include "text/bounded_text.h"

bool MatchesSwitch(int16_t index, Text name, Text secondName);
bool SwitchPresent(Text name, Text secondName);
void DispatchSwitches();
