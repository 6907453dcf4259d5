#pragma once

namespace zelk {

/// An sRGB colour as colour pickers show it, each component 0 to 1.
struct DotColour {
  double red = 0.0;
  double green = 0.0;
  double blue = 0.0;
};

/// One dot of the chain: a centre and a radius.
struct DotPoint {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  double radius = 0.0;
  bool coloured = false;  ///< the dot has a colour (ZELK 2 files only)
  DotColour colour;       ///< its colour, when `coloured`
};

/// True when two dots have one centre: the segment between them has no
/// length, and the spline of /k reads past it.
inline bool atOnePlace(const DotPoint& a, const DotPoint& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

}  // namespace zelk
