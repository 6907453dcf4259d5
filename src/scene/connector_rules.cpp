/*
 * Judges connectors by their numbers as rounded into the scene file, not by the doubles behind
 * them.
 */
#include "scene/connector_rules.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "scene/povray37_text.h"
#include "scene/scene_text.h"

namespace zelk {

namespace {

/// The value that the scene file will hold for `value`.
double asWritten(int precision, double value) {
  // A double can have 309 digits before the point, so 400 characters leave 89 decimals beside sign
  // and point.
  char text[400];
  std::size_t length = formatFixed(text, precision, value);
  double parsed = 0;
  std::from_chars(text, text + length, parsed);
  return parsed;
}

}  // namespace

// Rims that print alike have no slope left: with two decimals, 0.504 and 0.501 both become 0.50.
// Otherwise the written stretch times the written rim difference must come within 1% of
// frustumLength.
bool writtenShapeKeepsSlope(const TaperedShape& shape, int precision) {
  double bigRim = asWritten(precision, shape.bigRim);
  double smallRim = asWritten(precision, shape.smallRim);
  if (bigRim == smallRim) return false;
  double stretch = asWritten(precision, shape.stretch);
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
