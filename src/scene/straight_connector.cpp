#include "scene/straight_connector.h"

#include "scene/primitives.h"
#include "scene/segment_placement.h"

namespace zelk {

namespace {

void emitPovRayCylinder(SceneText& out, const RunOptions& options, const DotPoint& currentDot,
                        const SegmentGeometry& geometry) {
  const int precision = options.precision;
  writeText(out, "      object {\n");
  writeText(out, "         Connector_1\n");
  // Identity transforms are left out; the tests are on the stored values.
  if (geometry.length != 1 || currentDot.radius != 1) {
    emitIndent9(out);
    emitScaleLine(out, precision, geometry.length, currentDot.radius, currentDot.radius);
  }
  emitSegmentPlacement(out, precision, currentDot, geometry);
  emitTextureAndClose(out, options.preTextureTransforms, options.textureName);
}

void emitVividCone(SceneText& out, const RunOptions& options, const DotPoint& currentDot,
                   const DotPoint& nextDot) {
  // Vivid's y axis is the dot file's z axis: the text carries x, z, y.
  writeText(out, "cone = { base = ");
  emitVector(out, options.precision, currentDot.x, currentDot.z, currentDot.y);
  writeText(out, "; base_radius = ");
  emitNumber(out, options.precision, currentDot.radius);
  writeText(out, "; apex = ");
  emitVector(out, options.precision, nextDot.x, nextDot.z, nextDot.y);
  writeText(out, "; apex_radius = ");
  emitNumber(out, options.precision, nextDot.radius);
  writeText(out, "; }\n");
}

void emitPolyRayCone(SceneText& out, const RunOptions& options, const DotPoint& currentDot,
                     const DotPoint& nextDot) {
  writeText(out, "object { cone ");
  emitBracketVector(out, options.precision, currentDot.x, currentDot.y, currentDot.z);
  writeText(out, ", ");
  emitNumber(out, options.precision, currentDot.radius);
  writeText(out, ", ");
  emitBracketVector(out, options.precision, nextDot.x, nextDot.y, nextDot.z);
  writeText(out, ", ");
  emitNumber(out, options.precision, nextDot.radius);
  writeText(out, " ");
  writeText(out, options.textureName);
  writeText(out, " ZELK_Transform ");
  writeText(out, " }\n");
}

}  // namespace

void emitStraightConnector(SceneText& out, const RunOptions& options, const DotPoint& currentDot,
                           const DotPoint& nextDot, const SegmentGeometry& geometry) {
  if (geometry.length == 0) return;
  switch (options.dialect) {
    case OutputDialect::PovRay:
      emitPovRayCylinder(out, options, currentDot, geometry);
      break;
    case OutputDialect::Vivid:
      emitVividCone(out, options, currentDot, nextDot);
      break;
    case OutputDialect::PolyRay:
      emitPolyRayCone(out, options, currentDot, nextDot);
      break;
  }
}

}  // namespace zelk
