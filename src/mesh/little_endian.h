#pragma once

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "scene_text/scene_text.h"

namespace zelk {

/// Stores `value` at `at` as 4 little-endian bytes and moves `at` past them.
inline void storeUint32(char*& at, std::uint32_t value) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(at, &value, 4);
    at += 4;
  } else {
    for (int b = 0; b < 4; ++b) *at++ = static_cast<char>((value >> (8 * b)) & 0xFF);
  }
}

/// `value` as a float32. A value beyond the float32 range (or not finite)
/// cannot be written: the check is made on the double, so that no
/// conversion ever overflows.
inline float float32Of(double value) {
  if (!(std::fabs(value) <= FLT_MAX)) throw NumberOutOfRange{};
  return static_cast<float>(value);
}

}  // namespace zelk
