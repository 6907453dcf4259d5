#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "core/dot_point.h"
#include "core/srgb_light.h"
#include "mesh/little_endian.h"

namespace zelk {

/// An sRGB component (0 to 1) as a byte, rounded, as PLY's uchar colours
/// hold it; anything outside 0 to 1 is clamped.
inline std::uint8_t byteFromSrgb(double component) {
  if (!(component > 0)) return 0;
  if (component >= 1) return 255;
  return static_cast<std::uint8_t>(component * 255 + 0.5);
}

/// A shell's vertex colours as glTF holds them (linear, float32), per
/// position: red, green, blue and a 0, 16 bytes apiece.
struct LinearColours {
  std::vector<float> linear;
  /// The last colour converted and its linear values: a shell's positions
  /// share one or two colours, so each is converted once, not per vertex.
  bool known = false;
  DotColour last;
  float lastLinear[3] = {0, 0, 0};
};

/// Converts `colours` (sRGB, per position) into `into.linear`.
inline void linearColoursOf(LinearColours& into, std::span<const DotColour> colours) {
  into.linear.resize(4 * colours.size());
  float* to = into.linear.data();
  for (const DotColour& c : colours) {
    // Compared to the bit, so that a colour of -0 is converted as itself.
    if (!into.known || std::memcmp(&c, &into.last, sizeof c) != 0) {
      const float linear[3] = {float32Of(linearFromSrgb(c.red)),
                               float32Of(linearFromSrgb(c.green)),
                               float32Of(linearFromSrgb(c.blue))};
      std::memcpy(into.lastLinear, linear, sizeof linear);
      into.last = c;
      into.known = true;
    }
    std::memcpy(to, into.lastLinear, sizeof into.lastLinear);
    to[3] = 0;
    to += 4;
  }
}

}  // namespace zelk
