/*
 * Turns the same pair of cone ends into one line of text for either language, piece by piece in
 * the order its syntax asks for. The two differ in axis order, and only PolyRay's line carries a
 * texture.
 */
#include "scene/cone_statement.h"

#include "scene/primitives.h"

namespace zelk {

void emitVividCone(SceneText& out, int precision, const ConeEnds& ends) {
  // Vivid's y axis is the dot file's z axis: the text carries x, z, y.
  writeText(out, "cone = { base = ");
  // A base at (1, 2, 3) is written as 1, 3, 2. The apex must be swapped alike, or the cone would
  // tilt.
  emitVector(out, precision, ends.basePoint.x, ends.basePoint.z, ends.basePoint.y);
  writeText(out, "; base_radius = ");
  emitNumber(out, precision, ends.baseRadius);
  writeText(out, "; apex = ");
  emitVector(out, precision, ends.apexPoint.x, ends.apexPoint.z, ends.apexPoint.y);
  writeText(out, "; apex_radius = ");
  emitNumber(out, precision, ends.apexRadius);
  writeText(out, "; }\n");
}

void emitPolyRayCone(SceneText& out, const RunOptions& options, const ConeEnds& ends) {
  const int precision = options.precision;
  writeText(out, "object { cone ");
  emitBracketVector(out, precision, ends.basePoint.x, ends.basePoint.y, ends.basePoint.z);
  writeText(out, ", ");
  emitNumber(out, precision, ends.baseRadius);
  writeText(out, ", ");
  emitBracketVector(out, precision, ends.apexPoint.x, ends.apexPoint.y, ends.apexPoint.z);
  writeText(out, ", ");
  emitNumber(out, precision, ends.apexRadius);
  writeText(out, " ");
  // The texture's name goes out as given, so the blanks around it are what part it from its
  // neighbours.
  writeText(out, options.textureName);
  writeText(out, " ZELK_Transform ");
  writeText(out, " }\n");
}

}  // namespace zelk
