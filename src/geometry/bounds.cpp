/*
 * Keeps axis-aligned boxes around dots and turns a finished box into a volume for the scene. A box
 * has to be set by startBounds first, because the extending and merging functions only move its
 * sides outward from the values already there. computeBoundingVolume then derives an enlarged box
 * and an enclosing sphere, leaving the box it was given unchanged.
 */
#include "geometry/bounds.h"

#include <cmath>


namespace zelk {

void startBounds(BoundsBox& box, const DotPoint& dot) {
  box.maxX = dot.x + dot.radius;
  box.maxY = dot.y + dot.radius;
  box.maxZ = dot.z + dot.radius;
  box.minX = dot.x - dot.radius;
  box.minY = dot.y - dot.radius;
  box.minZ = dot.z - dot.radius;
}

namespace {

// Written as selections, not as ifs, so that they compile to the
// processor's own max and min, which choose exactly so (the bound kept
// where the two are equal or one is not a number), without a branch that
// a winding chain mispredicts.
double raised(double bound, double value) { return value > bound ? value : bound; }
double lowered(double bound, double value) { return value < bound ? value : bound; }

}  // namespace

void extendBounds(BoundsBox& box, const DotPoint& dot) {
  box.maxX = raised(box.maxX, dot.x + dot.radius);
  box.maxY = raised(box.maxY, dot.y + dot.radius);
  box.maxZ = raised(box.maxZ, dot.z + dot.radius);
  box.minX = lowered(box.minX, dot.x - dot.radius);
  box.minY = lowered(box.minY, dot.y - dot.radius);
  box.minZ = lowered(box.minZ, dot.z - dot.radius);
}

void extendBoundsByCylinderEnd(BoundsBox& box, const DotPoint& from, const DotPoint& to) {
  // Works on a copy, so `to` keeps its own radius. From radius 2 to a dot at x = 10 with radius 1,
  // the box must reach x = 12, not 11.
  DotPoint end = to;
  end.radius = from.radius;
  extendBounds(box, end);
}

void mergeBounds(BoundsBox& overall, const BoundsBox& strand) {
  overall.maxX = raised(overall.maxX, strand.maxX);
  overall.maxY = raised(overall.maxY, strand.maxY);
  overall.maxZ = raised(overall.maxZ, strand.maxZ);
  overall.minX = lowered(overall.minX, strand.minX);
  overall.minY = lowered(overall.minY, strand.minY);
  overall.minZ = lowered(overall.minZ, strand.minZ);
}

BoundingVolume computeBoundingVolume(const BoundsBox& bounds, double fudgePercent) {
  BoundingVolume volume;
  // The centre comes from the box before enlargement.
  volume.centreX = (bounds.maxX + bounds.minX) / 2;
  volume.centreY = (bounds.maxY + bounds.minY) / 2;
  volume.centreZ = (bounds.maxZ + bounds.minZ) / 2;
  const double halfX = std::fabs((bounds.maxX - bounds.minX) / 2);
  const double halfY = std::fabs((bounds.maxY - bounds.minY) / 2);
  const double halfZ = std::fabs((bounds.maxZ - bounds.minZ) / 2);
  const double fudgeFactor = std::fabs(fudgePercent / 100);

  // The margin is a share of each coordinate's distance from zero, not of the box's size; fabs
  // makes it point outward for either sign. At 5 percent, sides at -10 and 4 move to -10.5 and
  // 4.2, while a side at 0 stays put.
  volume.fudged.maxX = bounds.maxX + std::fabs(bounds.maxX) * fudgeFactor;
  volume.fudged.minX = bounds.minX - std::fabs(bounds.minX) * fudgeFactor;
  volume.fudged.maxY = bounds.maxY + std::fabs(bounds.maxY) * fudgeFactor;
  volume.fudged.minY = bounds.minY - std::fabs(bounds.minY) * fudgeFactor;
  volume.fudged.maxZ = bounds.maxZ + std::fabs(bounds.maxZ) * fudgeFactor;
  volume.fudged.minZ = bounds.minZ - std::fabs(bounds.minZ) * fudgeFactor;
  // Half the box's diagonal, so the sphere reaches its corners: half sides 3, 4 and 0 give 5, and
  // 10 percent makes that 5.5.
  double radius = std::sqrt(halfX * halfX + halfY * halfY + halfZ * halfZ);
  volume.sphereRadius = radius * fudgeFactor + radius;
  return volume;
}

}  // namespace zelk
