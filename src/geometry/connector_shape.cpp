#include "geometry/connector_shape.h"

namespace zelk {

ConnectorShape cylinderShape(const DotPoint& from, const DotPoint& to,
                             const SegmentGeometry& geometry) {
  ConnectorShape shape;
  shape.kind = ConnectorKind::Cylinder;
  shape.geometry = geometry;
  shape.ends = {{from.x, from.y, from.z}, from.radius, {to.x, to.y, to.z}, from.radius};
  return shape;
}

bool mayBeCone(const DotPoint& from, const DotPoint& to, const SegmentGeometry& geometry,
               bool cylindersOnly) {
  return geometry.length != 0 && from.radius != to.radius && !cylindersOnly;
}

ConnectorShape shapeConnector(const DotPoint& from, const DotPoint& to,
                              const SegmentGeometry& geometry, bool cylindersOnly) {
  // One shape, filled in place and returned as it is: it is large, and the
  // choice of connectors runs for every segment.
  ConnectorShape shape;
  if (geometry.length == 0) return shape;  // no direction to draw along
  shape.geometry = geometry;
  if (!mayBeCone(from, to, geometry, cylindersOnly)) {
    shape.kind = ConnectorKind::Cylinder;
    shape.ends = {{from.x, from.y, from.z}, from.radius, {to.x, to.y, to.z}, from.radius};
    return shape;
  }
  shape.taper = computeTaperedShape(from, to, geometry.length);
  if (!shape.taper.drawable) return shape;
  shape.kind = ConnectorKind::Cone;
  computeSegmentTurns(shape.geometry);  // for every later placing of its ends
  shape.ends = computeConeEnds(shape.taper, from, shape.geometry);
  return shape;
}

}  // namespace zelk
