// SPDX-License-Identifier: MIT
// Scrolling, clearing and insertion in the window.
#pragma once

#include <stdint.h>

void ScrollUp(uint8_t lines);
void ScrollDown(uint8_t lines);
void ClearWindow();
void ClearToLineEnd();
void InsertLine();
void DeleteLine();
void InsertChar();
void DeleteChar();
void InsertColumn();
void DeleteColumn();
void ScrollLeft(uint8_t columns);
void ScrollRight(uint8_t columns);
uint16_t ReadCell();
void SeekLineEnd();
