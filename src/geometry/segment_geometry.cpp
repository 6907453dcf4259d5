#include "geometry/segment_geometry.h"

#include <cmath>

namespace zelk {

namespace {

// Degrees per radian, written out rather than derived from pi so that every
// printed angle keeps the same last digits. The rotation about y turns the
// other way round, so it has a negative constant of its own.
constexpr double kDegreesPerRadianZ = 57.2957795130824;
constexpr double kDegreesPerRadianY = -57.2957795130824;

/// 2 for a negative delta, 0 for exactly zero, 1 for positive.
SignClass classifySign(double delta) {
  if (delta < 0) return 2;
  if (delta == 0) return 0;
  return 1;
}

}  // namespace

double vectorLength(double a, double b, double c) { return std::sqrt(a * a + b * b + c * c); }

double computeRotateZ(double dy, double xzLength, SignClass signX, SignClass signY,
                      SignClass signZ) {
  // A level segment needs no tilt; a vertical one points straight up or down.
  if (signX == 2 && signY == 0) return 0;
  if (signX == 1 && signY == 0) return 0;
  if (signX == 0 && signY == 2 && signZ == 0) return -90;
  if (signX == 0 && signY == 1 && signZ == 0) return 90;
  if (signX == 0 && signY == 0) return 0;

  // Horizontal deltas so small that their squares underflow: the segment is
  // vertical for all that can be drawn, so tilt it straight up or down.
  if (xzLength == 0) return signY == 2 ? -90 : 90;
  // The arc tangent only where the table leaves the angle to it.
  return std::atan2(dy, xzLength) * kDegreesPerRadianZ;
}

double computeRotateY(double dx, double dz, SignClass signX, SignClass /*signY*/,
                      SignClass signZ) {
  // Along +x needs no turn; with no x delta the segment lies along -z or +z.
  if (signX == 1 && signZ == 0) return 0;
  if (signX == 0 && signZ == 2) return 90;
  if (signX == 0 && signZ == 1) return -90;
  if (signX == 0 && signZ == 0) return 0;
  // The arc tangent only where the table leaves the angle to it.
  return dx != 0 ? std::atan2(dz, dx) * kDegreesPerRadianY : 0;
}

SegmentGeometry computeSegmentDeltas(const DotPoint& from, const DotPoint& to) {
  SegmentGeometry g;
  g.dx = to.x - from.x;
  g.dy = to.y - from.y;
  g.dz = to.z - from.z;
  g.adx = std::fabs(g.dx);
  g.ady = std::fabs(g.dy);
  g.adz = std::fabs(g.dz);
  g.signX = classifySign(g.dx);
  g.signY = classifySign(g.dy);
  g.signZ = classifySign(g.dz);
  g.length = vectorLength(g.adx, g.ady, g.adz);
  return g;
}

void computeSegmentAngles(SegmentGeometry& g) {
  g.xzLength = std::sqrt(g.adx * g.adx + g.adz * g.adz);
  g.rotateZ = computeRotateZ(g.dy, g.xzLength, g.signX, g.signY, g.signZ);
  g.rotateY = computeRotateY(g.dx, g.dz, g.signX, g.signY, g.signZ);
}

SegmentGeometry computeSegmentGeometry(const DotPoint& from, const DotPoint& to) {
  SegmentGeometry g = computeSegmentDeltas(from, to);
  computeSegmentAngles(g);
  return g;
}

}  // namespace zelk
