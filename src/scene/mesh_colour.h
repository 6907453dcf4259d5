#pragma once

#include <cmath>
#include <cstdint>

namespace zelk {

/// The linear-light value of an sRGB component (0 to 1), as glTF's vertex
/// colours hold it.
inline double linearFromSrgb(double component) {
  return component <= 0.04045 ? component / 12.92 : std::pow((component + 0.055) / 1.055, 2.4);
}

/// An sRGB component (0 to 1) as a byte, rounded, as PLY's uchar colours
/// hold it; anything outside 0 to 1 is clamped.
inline std::uint8_t byteFromSrgb(double component) {
  if (!(component > 0)) return 0;
  if (component >= 1) return 255;
  return static_cast<std::uint8_t>(component * 255 + 0.5);
}

}  // namespace zelk
