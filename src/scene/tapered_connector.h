#pragma once

#include <cmath>

#include "app/run_options.h"
#include "geometry/segment_geometry.h"
#include "input/dot_point.h"
#include "scene/cone_statement.h"
#include "scene/scene_text.h"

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

/// True when the numbers as written (rounded to `precision` decimals) still
/// describe this cone: the two rims differ and stretch times their difference
/// is the frustum's length to within 1 %. Otherwise the written cone would be
/// visibly wrong, so POV-Ray gets the plain cylinder instead.
bool writtenShapeKeepsSlope(const TaperedShape& shape, int precision);

/// Places the cone's ends on the x axis, then turns them by the segment's
/// angles (about z, then about y) and moves them by `currentDot`, leaving out
/// each step whose values are the identity.
ConeEnds computeConeEnds(const TaperedShape& shape, const DotPoint& currentDot,
                         const SegmentGeometry& geometry);

/// Writes the connector of a segment whose dots differ in radius: the cone
/// that touches both spheres. POV-Ray: the unit double cone `Connector_2`
/// clipped to the frustum, shaped, turned onto the segment and moved; when
/// the written numbers would not keep its slope, the straight connector.
/// Vivid and PolyRay: the dialect's cone between the computed ends. A segment
/// of length 0 or one without a drawable cone gets nothing.
void emitTaperedConnector(SceneText& out, const RunOptions& options, const DotPoint& currentDot,
                          const DotPoint& nextDot, const SegmentGeometry& geometry);

}  // namespace zelk
