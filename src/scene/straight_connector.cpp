/*
 * Draws one segment as a single object chosen by dialect: POV-Ray places a declared unit shape by
 * transforms, while Vivid and PolyRay get explicit end points and radii. Only the POV-Ray branch
 * passes `geometry` on; the cone branches need it just for the zero-length test. The tapered
 * connector also comes here when rounding would spoil its slope in POV-Ray.
 */
#include "scene/straight_connector.h"

#include "scene/cone_statement.h"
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
    // The scale has to precede the placement: POV-Ray applies transforms in the order written, so
    // after the turn it would stretch along the scene's x axis instead of the segment's.
    emitIndent9(out);
    emitScaleLine(out, precision, geometry.length, currentDot.radius, currentDot.radius);
  }
  emitSegmentPlacement(out, precision, currentDot, geometry);
  emitTextureAndClose(out, options.preTextureTransforms, options.textureName);
}

/// A cone statement carries each dot's own centre and radius.
ConeEnds coneBetween(const DotPoint& currentDot, const DotPoint& nextDot) {
  return {{currentDot.x, currentDot.y, currentDot.z}, currentDot.radius,
          {nextDot.x, nextDot.y, nextDot.z}, nextDot.radius};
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
      emitVividCone(out, options.precision, coneBetween(currentDot, nextDot));
      break;
    case OutputDialect::PolyRay:
      emitPolyRayCone(out, options, coneBetween(currentDot, nextDot));
      break;
  }
}

}  // namespace zelk
