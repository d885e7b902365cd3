// SPDX-License-Identifier: MIT
// Timed waits in BIOS ticks, speaker tones and keyboard input.
#pragma once

#include <stdint.h>

void WaitMilliseconds(uint16_t milliseconds);
void StartTone(int16_t frequency);
void StopTone();
bool KeyWaiting();
uint8_t ReadKeyChar();
bool EnhancedKeyWaiting();
uint16_t ReadEnhancedKey();
