#pragma once

#include <cmath>

#include "core/dot_point.h"
#include "core/vector3.h"
#include "geometry/segment_geometry.h"

namespace zelk {

/// Radians per degree, computed once from the arc tangent rather than
/// written out, for turning the written angles back into rotations.
inline const double degreesToRadians = std::atan(1.0) / 45.0;

/// The cone that touches both dot spheres of a segment, cut off at the two
/// circles of contact, measured along the segment. Every value is derived in
/// the order the fields are listed, each from those before it.
struct TaperedShape {
  bool narrowing = false;  ///< the current dot is at least as large as the next
  bool drawable = false;   ///< there is such a cone and every value is finite
  double bigRadius = 0;
  double smallRadius = 0;
  double apexGap = 0;        ///< small dot's centre to the cone's apex
  double apexDistance = 0;   ///< big dot's centre to the apex
  double bigInset = 0;       ///< big dot's centre to its plane of contact
  double smallInset = 0;     ///< small dot's centre to its plane of contact
  double frustumLength = 0;  ///< between the two planes of contact
  double bigRim = 0;         ///< radius of the circle of contact on the big dot
  double smallRim = 0;       ///< radius of the circle of contact on the small dot
  double stretch = 0;        ///< x scale giving the unit cone this slope
};

/// Derives the cone for the segment of `length` between the two dots. A small
/// radius of exactly 0 gives the cone from the big dot's circle of contact to
/// the small dot's centre. With one sphere inside the other, a negative
/// radius or a value that is not finite, `drawable` is false.
TaperedShape computeTaperedShape(const DotPoint& currentDot, const DotPoint& nextDot,
                                 double length);

/// The two ends of a cone as cone statements take them: the base always at
/// the current dot, the apex at the next one, each with the radius there.
struct ConeEnds {
  Vector3 basePoint;
  double baseRadius = 0;
  Vector3 apexPoint;
  double apexRadius = 0;
};

/// Sets `geometry.turns` from its angles, so that every later move onto the
/// segment reuses them.
void computeSegmentTurns(SegmentGeometry& geometry);

/// Carries a point given along the segment's own x axis onto the segment:
/// about z, about y, then by `currentDot`, leaving out each step whose values
/// are the identity.
Vector3 moveOntoSegment(Vector3 p, const DotPoint& currentDot,
                           const SegmentGeometry& geometry);

/// The two circles of contact of the cone: placed on the x axis, then moved
/// onto the segment.
ConeEnds computeConeEnds(const TaperedShape& shape, const DotPoint& currentDot,
                         const SegmentGeometry& geometry);

/// True when both points of the ends are finite: ends beyond the range of
/// doubles cannot be written.
bool hasFiniteEnds(const ConeEnds& ends);

}  // namespace zelk
