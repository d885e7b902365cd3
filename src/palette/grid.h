// SPDX-License-Identifier: MIT
// The grid of all 256 text attributes.
#pragma once

void ShowAttributeGrid();
