/*
 * Derives the cone that touches two dot spheres and places its two ends in space.
 * computeTaperedShape works along the segment alone, from the radii and the length;
 * computeConeEnds then sets the circles of contact on the x axis and carries both onto the
 * segment. Each move goes through segmentTurnsOf, which prefers stored turns to the angles, so the
 * angles must be final before computeSegmentTurns runs.
 */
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
    // With radii 2 and 1 and length 4, apexGap is 4, apexDistance 8, bigInset 0.5, smallInset 0.25
    // and frustumLength 3.75.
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
  // Equal radii above 0 pass the length test but divide by zero, which makes apexGap infinite, so
  // drawable stays false for them.
  s.drawable = isFiniteShape(s);
  return s;
}

namespace {

// An angle of exactly 0 leaves its flag false and its cosine and sine both at 0, so the flag has
// to be tested before they are used.
SegmentTurns segmentTurnsOf(const SegmentGeometry& geometry) {
  if (geometry.turns.known) return geometry.turns;
  SegmentTurns turns;
  turns.known = true;
  turns.aboutZ = geometry.rotateZ != 0;
  if (turns.aboutZ) {
    const double theta = geometry.rotateZ * degreesToRadians;
    turns.cosZ = std::cos(theta);
    turns.sinZ = std::sin(theta);
  }
  turns.aboutY = geometry.rotateY != 0;
  if (turns.aboutY) {
    const double phi = geometry.rotateY * degreesToRadians;
    turns.cosY = std::cos(phi);
    turns.sinY = std::sin(phi);
  }
  return turns;
}

Vector3 moveByTurns(Vector3 p, const DotPoint& currentDot, const SegmentTurns& turns) {
  if (turns.aboutZ) {
    double x = p.x * turns.cosZ - p.y * turns.sinZ;
    double y = p.x * turns.sinZ + p.y * turns.cosZ;
    p.x = x;
    p.y = y;
  }
  if (turns.aboutY) {
    // A turn of 90 degrees takes +x to -z, which matches computeRotateY giving 90 for a segment
    // along -z.
    double x = p.x * turns.cosY + p.z * turns.sinY;
    double z = -p.x * turns.sinY + p.z * turns.cosY;
    p.x = x;
    p.z = z;
  }
  // Adding a zero centre would turn a coordinate of -0 into +0; skipping it keeps the sign.
  if (currentDot.x != 0 || currentDot.y != 0 || currentDot.z != 0) {
    p.x = currentDot.x + p.x;
    p.y = currentDot.y + p.y;
    p.z = currentDot.z + p.z;
  }
  return p;
}

}  // namespace

void computeSegmentTurns(SegmentGeometry& geometry) {
  geometry.turns = segmentTurnsOf(geometry);
}

Vector3 moveOntoSegment(Vector3 p, const DotPoint& currentDot,
                           const SegmentGeometry& geometry) {
  return moveByTurns(p, currentDot, segmentTurnsOf(geometry));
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
    // Here the small dot is at the origin and the cone narrows away behind it, so the base falls
    // at negative x: radii 1 then 2 at length 4 put it at -0.25 and the other end at 3.5.
    ends.basePoint.x = -std::fabs(shape.smallInset);
    ends.apexPoint.x = std::fabs(shape.frustumLength) - std::fabs(shape.smallInset);
    ends.baseRadius = shape.smallRim;
    ends.apexRadius = shape.bigRim;
  }
  // Both ends turn by the same angles: their cosines and sines once.
  const SegmentTurns turns = segmentTurnsOf(geometry);
  ends.basePoint = moveByTurns(ends.basePoint, currentDot, turns);
  ends.apexPoint = moveByTurns(ends.apexPoint, currentDot, turns);
  return ends;
}

bool hasFiniteEnds(const ConeEnds& ends) {
  return isFinite(ends.basePoint) && isFinite(ends.apexPoint);
}

}  // namespace zelk
