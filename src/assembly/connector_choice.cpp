/*
 * Decides what joins two dots, if anything: a shape comes from the pair's geometry, then the
 * output language's rules may empty it or turn a cone into a cylinder. With or without spheres
 * only, a segment whose length is not finite throws before a shape is returned.
 */
#include "assembly/connector_choice.h"

#include <cmath>

#include "raytracers/povray10.h"
#include "raytracers/povray37_text.h"
#include "scene_text/scene_text.h"

namespace zelk {

namespace {

bool radiusDraws(ConnectorRules::Radius rule, double radius) {
  switch (rule) {
    case ConnectorRules::Radius::AnyDraws: return true;
    // Only an exact zero is dropped; a negative radius still draws.
    case ConnectorRules::Radius::ZeroDrawsNothing: return radius != 0;
  }
  return true;
}

/// chooseConnector where connectors are drawn. Its one shape is returned
/// as it is or emptied, never copied: it is large, and this runs for every
/// segment.
ConnectorShape chooseDrawnConnector(const DotPoint& from, const DotPoint& to,
                                    const RunOptions& options, const ConnectorRules& rules) {
  SegmentGeometry geometry = computeSegmentDeltas(from, to);
  if (!std::isfinite(geometry.length)) throw NumberOutOfRange{};
  // This must come before shapeConnector, which takes the geometry as it stands here.
  if (rules.cylinderAngles || mayBeCone(from, to, geometry, options.cylindersOnly))
    computeSegmentAngles(geometry);
  ConnectorShape shape = shapeConnector(from, to, geometry, options.cylindersOnly);
  switch (shape.kind) {
    case ConnectorKind::None:
      return shape;
    case ConnectorKind::Cylinder:
      if (!radiusDraws(rules.cylinderRadius, shape.ends.baseRadius)) shape = {};
      break;
    case ConnectorKind::Cone:
      if (rules.coneEndsFinite && !hasFiniteEnds(shape.ends)) {
        shape = {};
      } else if (rules.printedConeKeepsSlope &&
                 !writtenShapeKeepsSlope(shape.taper, options.precision)) {
        // Returning at once skips the cylinder's radius rule and the printed-ends test below, so
        // the replacement stands as made.
        shape = cylinderShape(from, to, geometry);
        return shape;
      }
      break;
  }
  // Placed after the switch to cover both cylinders and cones that their own rules have kept.
  if (shape.kind != ConnectorKind::None && rules.printedEndsDiffer &&
      endsPrintAlike(shape.ends.basePoint, shape.ends.apexPoint, options.precision))
    shape = {};
  return shape;
}

}  // namespace

ConnectorShape chooseConnector(const DotPoint& from, const DotPoint& to,
                               const RunOptions& options, const ConnectorRules& rules) {
  if (options.spheresOnly) {
    if (!std::isfinite(vectorLength(to.x - from.x, to.y - from.y, to.z - from.z)))
      throw NumberOutOfRange{};
    return {};
  }
  return chooseDrawnConnector(from, to, options, rules);
}

}  // namespace zelk
