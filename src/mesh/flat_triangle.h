#pragma once

namespace zelk {

/// True when three corners (x, y, z each), as a mesh file holds them (float32, or those
/// floats widened to double), coincide or lie on one line: a triangle of no
/// area in the file. Their differences and products are taken in double,
/// where they are exact for the corners of one shell, so the test is on the
/// numbers as written. The cross product's first component, from y and z
/// alone, is not 0 for almost every triangle, so x is looked at only where
/// it is.
template <typename Number>
bool isFlatTriangle(const Number* a, const Number* b, const Number* c) {
  const double uy = double{b[1]} - a[1], uz = double{b[2]} - a[2];
  const double vy = double{c[1]} - a[1], vz = double{c[2]} - a[2];
  if (uy * vz - uz * vy != 0) return false;
  const double ux = double{b[0]} - a[0], vx = double{c[0]} - a[0];
  return uz * vx - ux * vz == 0 && ux * vy - uy * vx == 0;
}

}  // namespace zelk
