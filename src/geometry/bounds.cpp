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

void extendBounds(BoundsBox& box, const DotPoint& dot) {
  if (dot.x + dot.radius > box.maxX) box.maxX = dot.x + dot.radius;
  if (dot.y + dot.radius > box.maxY) box.maxY = dot.y + dot.radius;
  if (dot.z + dot.radius > box.maxZ) box.maxZ = dot.z + dot.radius;
  if (dot.x - dot.radius < box.minX) box.minX = dot.x - dot.radius;
  if (dot.y - dot.radius < box.minY) box.minY = dot.y - dot.radius;
  if (dot.z - dot.radius < box.minZ) box.minZ = dot.z - dot.radius;
}

void extendBoundsByCylinderEnd(BoundsBox& box, const DotPoint& from, const DotPoint& to) {
  DotPoint end = to;
  end.radius = from.radius;
  extendBounds(box, end);
}

void mergeBounds(BoundsBox& overall, const BoundsBox& strand) {
  if (strand.maxX > overall.maxX) overall.maxX = strand.maxX;
  if (strand.maxY > overall.maxY) overall.maxY = strand.maxY;
  if (strand.maxZ > overall.maxZ) overall.maxZ = strand.maxZ;
  if (strand.minX < overall.minX) overall.minX = strand.minX;
  if (strand.minY < overall.minY) overall.minY = strand.minY;
  if (strand.minZ < overall.minZ) overall.minZ = strand.minZ;
}

BoundingVolume computeBoundingVolume(const BoundsBox& bounds, double fudgePercent) {
  BoundingVolume volume;
  volume.centreX = (bounds.maxX + bounds.minX) / 2;
  volume.centreY = (bounds.maxY + bounds.minY) / 2;
  volume.centreZ = (bounds.maxZ + bounds.minZ) / 2;
  const double halfX = std::fabs((bounds.maxX - bounds.minX) / 2);
  const double halfY = std::fabs((bounds.maxY - bounds.minY) / 2);
  const double halfZ = std::fabs((bounds.maxZ - bounds.minZ) / 2);
  const double fudgeFactor = std::fabs(fudgePercent / 100);

  volume.fudged.maxX = bounds.maxX + std::fabs(bounds.maxX) * fudgeFactor;
  volume.fudged.minX = bounds.minX - std::fabs(bounds.minX) * fudgeFactor;
  volume.fudged.maxY = bounds.maxY + std::fabs(bounds.maxY) * fudgeFactor;
  volume.fudged.minY = bounds.minY - std::fabs(bounds.minY) * fudgeFactor;
  volume.fudged.maxZ = bounds.maxZ + std::fabs(bounds.maxZ) * fudgeFactor;
  volume.fudged.minZ = bounds.minZ - std::fabs(bounds.minZ) * fudgeFactor;
  double radius = std::sqrt(halfX * halfX + halfY * halfY + halfZ * halfZ);
  volume.sphereRadius = radius * fudgeFactor + radius;
  return volume;
}

}  // namespace zelk
