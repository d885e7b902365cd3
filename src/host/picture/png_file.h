// SPDX-License-Identifier: MIT
// Writing a screen image to a PNG file (8-bit RGB), with libpng.
#pragma once

#include <string>

#include "host/picture/screen_image.h"

// Writes image to path, replacing the file. On failure returns false and says why in error.
bool WritePngFile(const ScreenImage& image, const std::string& path, std::string& error);
