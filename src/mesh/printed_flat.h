#pragma once

#include <algorithm>

#include "core/vector3.h"
#include "scene_text/scene_text.h"

namespace zelk {

/// True when the triangle's corners, as printed in trimmed decimals at
/// `precision` (the text meshes: OBJ, 3MF), coincide or lie on one line.
/// Printing moves each coordinate by half a unit of the last decimal
/// (`quantum`) at most, so only a triangle whose height is within a few
/// such units can flatten; only those are printed and read back to tell.
inline bool printsFlat(const Vector3& a, const Vector3& b, const Vector3& c, int precision,
                       double quantum) {
  const Vector3 ab = b - a, ac = c - a, bc = c - b;
  const Vector3 n = cross(ab, ac);
  const double longest = std::max({dot(ab, ab), dot(ac, ac), dot(bc, bc)});
  // |n|² is the square of the longest edge times the height across it.
  if (dot(n, n) > 12 * quantum * quantum * longest) return false;
  auto printed = [&](const Vector3& p) {
    return Vector3{valueAsWritten(precision, p.x), valueAsWritten(precision, p.y),
                   valueAsWritten(precision, p.z)};
  };
  const Vector3 pa = printed(a);
  return cross(printed(b) - pa, printed(c) - pa) == Vector3{};
}

}  // namespace zelk
