// SPDX-License-Identifier: MIT
// Text attributes: operations on CurrentAttr.
#pragma once

#include <stdint.h>

void SetForeground(uint8_t colour);
void SetBackground(uint8_t colour);
void ClearIntensity();
void SetIntensity();
void RestoreStartAttr();
