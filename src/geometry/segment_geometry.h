#pragma once

#include "core/dot_point.h"

namespace zelk {

/// Sign class of a delta: 2 negative, 0 exactly zero, 1 positive.
using SignClass = int;

/// The cosines and sines of a segment's two angles, for carrying points
/// onto it (moveOntoSegment): the turn about z, then about y, each left out
/// where its angle is 0.
struct SegmentTurns {
  bool known = false;  ///< set by computeSegmentTurns from the angles as they stand
  bool aboutZ = false, aboutY = false;
  double cosZ = 0, sinZ = 0, cosY = 0, sinY = 0;
};

/// What every connector writer needs of the segment from one dot to the next.
struct SegmentGeometry {
  double dx = 0, dy = 0, dz = 0;
  double adx = 0, ady = 0, adz = 0;
  double length = 0;
  double xzLength = 0;  ///< length of the segment projected on the x-z plane, with the angles
  SignClass signX = 0, signY = 0, signZ = 0;
  double rotateZ = 0;  ///< degrees, turns +x up or down toward the segment
  double rotateY = 0;  ///< degrees, then turns it about y onto the segment
  /// For a cone, whose ends are carried onto the segment more than once in
  /// a run (decided, counted, made): the angles' cosines and sines, worked
  /// out once. Not known otherwise, and then worked out where needed.
  SegmentTurns turns;
};

/// Square root of a² + b² + c².
double vectorLength(double a, double b, double c);

/// The angle about z, in degrees, by the sign-class table.
double computeRotateZ(double dy, double xzLength, SignClass signX, SignClass signY,
                      SignClass signZ);

/// The angle about y, in degrees, by the sign-class table.
double computeRotateY(double dx, double dz, SignClass signX, SignClass signY, SignClass signZ);

/// Derives the geometry of the segment from `from` to `to`.
SegmentGeometry computeSegmentGeometry(const DotPoint& from, const DotPoint& to);

/// The geometry of the segment from `from` to `to` but for its angles
/// (xzLength, rotateZ and rotateY stay 0): all that places a piece by its
/// ends and direction, without the two arc tangents.
SegmentGeometry computeSegmentDeltas(const DotPoint& from, const DotPoint& to);

/// Sets the angles of geometry from computeSegmentDeltas, completing it as
/// computeSegmentGeometry makes it.
void computeSegmentAngles(SegmentGeometry& geometry);

}  // namespace zelk
