#include "geometry/tapered_shape.h"

namespace zelk {

namespace {

bool isFiniteShape(const TaperedShape& s) {
  return std::isfinite(s.bigRadius) && std::isfinite(s.smallRadius) && std::isfinite(s.apexGap) &&
         std::isfinite(s.apexDistance) && std::isfinite(s.bigInset) &&
         std::isfinite(s.smallInset) && std::isfinite(s.frustumLength) &&
         std::isfinite(s.bigRim) && std::isfinite(s.smallRim) && std::isfinite(s.stretch);
}

}  // namespace

TaperedShape computeTaperedShape(const DotPoint& currentDot, const DotPoint& nextDot,
                                 double length) {
  TaperedShape s;
  s.narrowing = currentDot.radius >= nextDot.radius;
  s.bigRadius = s.narrowing ? currentDot.radius : nextDot.radius;
  s.smallRadius = s.narrowing ? nextDot.radius : currentDot.radius;

  if (s.smallRadius > 0 && length > s.bigRadius - s.smallRadius) {
    s.apexGap = s.smallRadius / (s.bigRadius - s.smallRadius) * length;
    s.apexDistance = length + s.apexGap;
    s.bigInset = s.bigRadius * s.bigRadius / s.apexDistance;
    s.smallInset = s.smallRadius * s.smallRadius / s.apexGap;
  } else if (s.smallRadius == 0 && length > s.bigRadius) {
    // A dot of no size: the cone's apex is its centre.
    s.apexGap = 0;
    s.apexDistance = length;
    s.bigInset = s.bigRadius * s.bigRadius / s.apexDistance;
    s.smallInset = 0;
  } else {
    return s;  // one sphere inside the other, or a negative radius
  }
  s.frustumLength = length - s.bigInset + s.smallInset;
  s.bigRim = std::sqrt(s.bigRadius * s.bigRadius - s.bigInset * s.bigInset);
  s.smallRim = std::sqrt(s.smallRadius * s.smallRadius - s.smallInset * s.smallInset);
  s.stretch = s.frustumLength / std::fabs(s.bigRim - s.smallRim);
  s.drawable = isFiniteShape(s);
  return s;
}

Vector3 moveOntoSegment(Vector3 p, const DotPoint& currentDot,
                           const SegmentGeometry& geometry) {
  if (geometry.rotateZ != 0) {
    double theta = geometry.rotateZ * degreesToRadians;
    double x = p.x * std::cos(theta) - p.y * std::sin(theta);
    double y = p.x * std::sin(theta) + p.y * std::cos(theta);
    p.x = x;
    p.y = y;
  }
  if (geometry.rotateY != 0) {
    double phi = geometry.rotateY * degreesToRadians;
    double x = p.x * std::cos(phi) + p.z * std::sin(phi);
    double z = -p.x * std::sin(phi) + p.z * std::cos(phi);
    p.x = x;
    p.z = z;
  }
  if (currentDot.x != 0 || currentDot.y != 0 || currentDot.z != 0) {
    p.x = currentDot.x + p.x;
    p.y = currentDot.y + p.y;
    p.z = currentDot.z + p.z;
  }
  return p;
}

ConeEnds computeConeEnds(const TaperedShape& shape, const DotPoint& currentDot,
                         const SegmentGeometry& geometry) {
  ConeEnds ends;
  if (shape.narrowing) {
    ends.basePoint.x = std::fabs(shape.bigInset);
    ends.apexPoint.x = std::fabs(shape.bigInset) + std::fabs(shape.frustumLength);
    ends.baseRadius = shape.bigRim;
    ends.apexRadius = shape.smallRim;
  } else {
    ends.basePoint.x = -std::fabs(shape.smallInset);
    ends.apexPoint.x = std::fabs(shape.frustumLength) - std::fabs(shape.smallInset);
    ends.baseRadius = shape.smallRim;
    ends.apexRadius = shape.bigRim;
  }
  ends.basePoint = moveOntoSegment(ends.basePoint, currentDot, geometry);
  ends.apexPoint = moveOntoSegment(ends.apexPoint, currentDot, geometry);
  return ends;
}

bool hasFiniteEnds(const ConeEnds& ends) {
  return isFinite(ends.basePoint) && isFinite(ends.apexPoint);
}

}  // namespace zelk
