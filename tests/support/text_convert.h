// SPDX-License-Identifier: MIT
// Conversions between BoundedText and std::string for tests.
#pragma once

#include <string>

#include "text/bounded_text.h"

inline Text ToText(const std::string& s) {
    return Text::FromBytes(reinterpret_cast<const uint8_t*>(s.data()),
                           static_cast<uint16_t>(s.size()));
}

template <uint8_t C>
std::string ToString(const BoundedText<C>& text) {
    return std::string(reinterpret_cast<const char*>(text.Data()), text.Length());
}
