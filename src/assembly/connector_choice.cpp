#include "assembly/connector_choice.h"

#include <cmath>

#include "scene/scene_text.h"

namespace zelk {

namespace {

bool radiusDraws(ConnectorRules::Radius rule, double radius) {
  switch (rule) {
    case ConnectorRules::Radius::AnyDraws: return true;
    case ConnectorRules::Radius::ZeroDrawsNothing: return radius != 0;
  }
  return true;
}

}  // namespace

ConnectorShape chooseConnector(const DotPoint& from, const DotPoint& to,
                               const RunOptions& options, const ConnectorRules& rules,
                               SegmentAngles angles) {
  if (options.spheresOnly) {
    if (!std::isfinite(vectorLength(to.x - from.x, to.y - from.y, to.z - from.z)))
      throw NumberOutOfRange{};
    return {};
  }
  SegmentGeometry geometry = computeSegmentDeltas(from, to);
  if (!std::isfinite(geometry.length)) throw NumberOutOfRange{};
  if (angles == SegmentAngles::Always || mayBeCone(from, to, geometry, options.cylindersOnly))
    computeSegmentAngles(geometry);
  ConnectorShape shape = shapeConnector(from, to, geometry, options.cylindersOnly);
  switch (shape.kind) {
    case ConnectorKind::None:
      return shape;
    case ConnectorKind::Cylinder:
      if (!radiusDraws(rules.cylinderRadius, shape.ends.baseRadius)) return {};
      break;
    case ConnectorKind::Cone:
      if (rules.coneEndsFinite && !hasFiniteEnds(shape.ends)) return {};
      if (rules.printedConeKeepsSlope && !writtenShapeKeepsSlope(shape.taper, options.precision))
        return cylinderShape(from, to, geometry);
      break;
  }
  if (rules.printedEndsDiffer &&
      endsPrintAlike(shape.ends.basePoint, shape.ends.apexPoint, options.precision))
    return {};
  return shape;
}

}  // namespace zelk
