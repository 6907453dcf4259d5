#pragma once

#include <cmath>

namespace zelk {

/// The linear-light value of an sRGB component (0 to 1), as glTF's vertex
/// colours hold it and as POV-Ray's `srgb` reads it.
inline double linearFromSrgb(double component) {
  return component <= 0.04045 ? component / 12.92 : std::pow((component + 0.055) / 1.055, 2.4);
}

/// The sRGB component (0 to 1) of a linear-light value, the inverse of
/// linearFromSrgb.
inline double srgbFromLinear(double light) {
  return light <= 0.0031308 ? light * 12.92 : 1.055 * std::pow(light, 1.0 / 2.4) - 0.055;
}

}  // namespace zelk
