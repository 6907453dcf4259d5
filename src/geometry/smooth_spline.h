#pragma once

#include <array>

#include "core/dot_point.h"

namespace zelk {

// The smooth tube through a chain of dots: a centripetal Catmull-Rom spline
// (knots spaced by the square root of the distance between centres), which
// passes through every dot and cannot cusp or cross itself within a segment.
// Each segment between two dots is a cubic in its own parameter u, 0 at the
// first dot and 1 at the second, fixed by the two dots and one neighbour on
// each side; the radius and the colour (in linear light) follow the same
// cubic as the centre.

/// The seven values the spline carries: x, y, z, radius, and red, green
/// and blue in linear light.
using SplineValues = std::array<double, 7>;

/// One segment of the spline: its cubic, and its two dots, which clamp the
/// radius and colour it gives.
struct SplineSegment {
  /// The value at u is ((a u + b) u + c) u + d, for a, b, c, d in turn.
  std::array<SplineValues, 4> cubic{};
  DotPoint from;
  DotPoint to;
  bool coloured = false;       ///< its samples have a colour
  bool blendsColours = false;  ///< both ends have colours, and they differ
  bool finite = false;         ///< every coefficient is finite, so it can be sampled
};

/// The segment from `from` to `to`, with the dot before `from` and the one
/// after `to` (each at another centre than its neighbour in the segment).
/// A missing neighbour (null) is the far end mirrored through the near one,
/// as at the ends of an open chain. A neighbour without a colour takes that
/// of the end beside it.
SplineSegment makeSplineSegment(const DotPoint* before, const DotPoint& from, const DotPoint& to,
                                const DotPoint* after);

/// The dot of the segment at `u` (0 to 1): its centre on the curve, its
/// radius clamped to the range of the two ends' radii, its colour
/// interpolated in linear light, clamped to the range of the ends', and
/// written as sRGB.
DotPoint splineDotAt(const SplineSegment& segment, double u);

/// Samples never come closer than this in u: at most 999 between two dots.
inline constexpr double smallestSplineStep = 1.0 / 1000;

/// Walks one segment, handing out the samples between its two dots in
/// order. A tolerance of 0 asks for the default: the axis and the radius
/// within 1 % of the radius of the spline where they are measured.
struct SplineSampler {
  const SplineSegment* segment = nullptr;
  double tolerance = 0;  ///< in the file's units, or 0 for 1 % of the radius
  double u = 0;          ///< where the last sample was taken
  DotPoint last;         ///< that sample (or the segment's first dot)
  int made = 0;          ///< samples handed out so far
};

/// Starts sampling `segment` with `tolerance` (see SplineSampler).
SplineSampler startSampling(const SplineSegment& segment, double tolerance);

/// The next sample into `sample`: the step from the last one is as long as
/// keeps the straight piece between them within the tolerance of the curve
/// (checked at a quarter, half and three quarters of the step, and halved
/// until it holds or is the smallest step), so tight bends get more
/// samples. False when the segment's second dot is next.
bool nextSplineSample(SplineSampler& sampler, DotPoint& sample);

}  // namespace zelk
