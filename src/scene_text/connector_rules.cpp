/*
 * Tests a connector by its printed numbers, since rounding can flatten a cone or merge its two
 * ends.
 */
#include "scene_text/connector_rules.h"

#include <cmath>
#include <string_view>

#include "raytracers/povray37_text.h"
#include "scene_text/scene_text.h"

namespace zelk {

bool writtenShapeKeepsSlope(const TaperedShape& shape, int precision) {
  double bigRim = valueAsWritten(precision, shape.bigRim);
  double smallRim = valueAsWritten(precision, shape.smallRim);
  // 0.504 and 0.496 both print as 0.5 at two decimals, leaving no slope.
  if (bigRim == smallRim) return false;
  double stretch = valueAsWritten(precision, shape.stretch);
  // Printed stretch times rim difference must match the unrounded frustum length within one
  // percent.
  return !(std::fabs(stretch * std::fabs(bigRim - smallRim) - shape.frustumLength) >
           0.01 * shape.frustumLength);
}

bool endsPrintAlike(const Vector3& a, const Vector3& b, int precision) {
  char first[povRay37VectorRoom];
  char second[povRay37VectorRoom];
  return std::string_view{first, formatPovRay37Vector(first, precision, a.x, a.y, a.z)} ==
         std::string_view{second, formatPovRay37Vector(second, precision, b.x, b.y, b.z)};
}

}  // namespace zelk
