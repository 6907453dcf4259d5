#pragma once

#include "core/dot_point.h"

namespace zelk {

/// The extent of what has been written: the extreme centre coordinates, each
/// pushed out by its dot's radius. Always handled in this field order.
struct BoundsBox {
  double maxX, minX, maxY, minY, maxZ, minZ;
};

/// Sets the box to exactly the one dot: its centre plus and minus its radius.
/// The radius is used as it stands, sign and all.
void startBounds(BoundsBox& box, const DotPoint& dot);

/// Widens the box, where strictly needed, to take in the dot.
void extendBounds(BoundsBox& box, const DotPoint& dot);

/// Widens the box, where strictly needed, to take in the straight connector
/// that /c1 draws from `from` to `to` with `from`'s radius all the way. That
/// cylinder lies in the hull of two spheres of `from`'s radius, one at each
/// end; the one at `from` is `from` itself, so the one at `to` is taken in.
void extendBoundsByCylinderEnd(BoundsBox& box, const DotPoint& from, const DotPoint& to);

/// Widens the overall box, where strictly needed, to take in a strand's box.
void mergeBounds(BoundsBox& overall, const BoundsBox& strand);

/// What a bounding volume around a box is made of: the box's centre, the
/// box enlarged by the fudge factor on every side, and the radius of the
/// sphere through the box's corners, enlarged by the same factor.
struct BoundingVolume {
  double centreX, centreY, centreZ;
  BoundsBox fudged;
  double sphereRadius;
};

/// Derives the bounding volume of `bounds` for a fudge of `fudgePercent`.
/// Each maximum moves up by its own magnitude times the factor and each
/// minimum down, so the enlarged box always holds the original one.
BoundingVolume computeBoundingVolume(const BoundsBox& bounds, double fudgePercent);

}  // namespace zelk
