#include "geometry/smooth_spline.h"

#include <algorithm>
#include <cmath>

#include "core/srgb_light.h"
#include "core/vector3.h"

namespace zelk {

namespace {

constexpr std::size_t valueCount = std::tuple_size_v<SplineValues>;

/// A dot's values; `colourOf` gives the colour, for a neighbour without one.
SplineValues valuesOf(const DotPoint& dot, const DotPoint& colourOf) {
  const DotColour& colour = dot.coloured ? dot.colour : colourOf.colour;
  return {dot.x,
          dot.y,
          dot.z,
          dot.radius,
          linearFromSrgb(colour.red),
          linearFromSrgb(colour.green),
          linearFromSrgb(colour.blue)};
}

/// `near` + (`near` - `far`): the far end mirrored through the near one.
SplineValues mirrored(const SplineValues& near, const SplineValues& far) {
  SplineValues result{};
  for (std::size_t i = 0; i < valueCount; ++i) result[i] = near[i] + (near[i] - far[i]);
  return result;
}

/// The square root of the distance between two centres: the knot spacing of
/// the centripetal spline.
double knotSpacing(const SplineValues& a, const SplineValues& b) {
  return std::sqrt(length(Vector3{b[0] - a[0], b[1] - a[1], b[2] - a[2]}));
}

Vector3 centreOf(const DotPoint& dot) { return {dot.x, dot.y, dot.z}; }

/// The distance from `point` to the straight piece from `a` to `b`.
double distanceToPiece(const Vector3& point, const Vector3& a, const Vector3& b) {
  const Vector3 along = b - a;
  const double squared = dot(along, along);
  double t = squared > 0 ? dot(point - a, along) / squared : 0;
  t = std::clamp(t, 0.0, 1.0);
  return length(point - (a + along * t));
}

/// The tolerance at a dot of the spline.
double toleranceAt(const SplineSampler& sampler, const DotPoint& dot) {
  return sampler.tolerance > 0 ? sampler.tolerance : 0.01 * dot.radius;
}

/// True when the straight piece from the sample at `ua` to the dot at `ub`
/// stays within the tolerance of the curve, in centre and in radius.
bool pieceHolds(const SplineSampler& sampler, const DotPoint& a, double ua, const DotPoint& b,
                double ub) {
  const SplineSegment& segment = *sampler.segment;
  for (double fraction : {0.25, 0.5, 0.75}) {
    const DotPoint middle = splineDotAt(segment, ua + (ub - ua) * fraction);
    const double allowed = toleranceAt(sampler, middle);
    const double straightRadius = a.radius + (b.radius - a.radius) * fraction;
    if (!(distanceToPiece(centreOf(middle), centreOf(a), centreOf(b)) <= allowed)) return false;
    if (!(std::fabs(middle.radius - straightRadius) <= allowed)) return false;
  }
  return true;
}

/// A first guess of the step from `u` in u: the chord whose sagitta on a
/// circle of the local curvature, h² κ / 8, is 80 % of the tolerance, and
/// likewise for the radius's bend. Infinite where the curve is straight.
double guessStep(const SplineSampler& sampler, double u) {
  const auto& [a, b, c, d] = sampler.segment->cubic;
  SplineValues first{};
  SplineValues second{};
  for (std::size_t i = 0; i < 4; ++i) {
    first[i] = (3 * a[i] * u + 2 * b[i]) * u + c[i];
    second[i] = 6 * a[i] * u + 2 * b[i];
  }
  const double allowed = 0.8 * toleranceAt(sampler, sampler.last);
  const Vector3 velocity{first[0], first[1], first[2]};
  const double speed = length(velocity);
  const double bend = length(cross(velocity, Vector3{second[0], second[1], second[2]}));
  double step = INFINITY;
  if (bend > 0 && speed > 0) {
    const double curvature = bend / (speed * speed * speed);
    step = std::sqrt(8 * allowed / curvature) / speed;
  }
  if (second[3] != 0) step = std::min(step, std::sqrt(8 * allowed / std::fabs(second[3])));
  return std::isnan(step) ? 0 : step;
}

}  // namespace

SplineSegment makeSplineSegment(const DotPoint* before, const DotPoint& from, const DotPoint& to,
                                const DotPoint* after) {
  SplineSegment segment;
  segment.from = from;
  segment.to = to;
  segment.coloured = from.coloured || to.coloured;
  // With one colour, the samples have it; a missing one is the other end's.
  const DotPoint& fromColour = from.coloured ? from : to;
  const DotPoint& toColour = to.coloured ? to : from;
  segment.blendsColours = from.coloured && to.coloured &&
                          (from.colour.red != to.colour.red ||
                           from.colour.green != to.colour.green ||
                           from.colour.blue != to.colour.blue);
  DotPoint fromDot = from;
  fromDot.colour = fromColour.colour;
  DotPoint toDot = to;
  toDot.colour = toColour.colour;
  const SplineValues p1 = valuesOf(fromDot, fromDot);
  const SplineValues p2 = valuesOf(toDot, toDot);
  const SplineValues p0 = before != nullptr ? valuesOf(*before, fromDot) : mirrored(p1, p2);
  const SplineValues p3 = after != nullptr ? valuesOf(*after, toDot) : mirrored(p2, p1);

  const double d01 = knotSpacing(p0, p1);
  const double d12 = knotSpacing(p1, p2);
  const double d23 = knotSpacing(p2, p3);
  auto& [a, b, c, d] = segment.cubic;
  bool finite = d01 > 0 && d12 > 0 && d23 > 0;
  for (std::size_t i = 0; i < valueCount; ++i) {
    // The tangents at the two dots in the knot parameter, scaled to u.
    const double m1 = (p1[i] - p0[i]) / d01 - (p2[i] - p0[i]) / (d01 + d12) + (p2[i] - p1[i]) / d12;
    const double m2 = (p2[i] - p1[i]) / d12 - (p3[i] - p1[i]) / (d12 + d23) + (p3[i] - p2[i]) / d23;
    const double t1 = m1 * d12;
    const double t2 = m2 * d12;
    d[i] = p1[i];
    c[i] = t1;
    b[i] = 3 * (p2[i] - p1[i]) - 2 * t1 - t2;
    a[i] = 2 * (p1[i] - p2[i]) + t1 + t2;
    finite = finite && std::isfinite(a[i]) && std::isfinite(b[i]) && std::isfinite(c[i]);
  }
  segment.finite = finite;
  return segment;
}

DotPoint splineDotAt(const SplineSegment& segment, double u) {
  const auto& [a, b, c, d] = segment.cubic;
  SplineValues value{};
  for (std::size_t i = 0; i < valueCount; ++i) value[i] = ((a[i] * u + b[i]) * u + c[i]) * u + d[i];
  DotPoint dot;
  dot.x = value[0];
  dot.y = value[1];
  dot.z = value[2];
  dot.radius = std::clamp(value[3], std::min(segment.from.radius, segment.to.radius),
                          std::max(segment.from.radius, segment.to.radius));
  dot.coloured = segment.coloured;
  if (!segment.coloured) return dot;
  if (!segment.blendsColours) {
    dot.colour = segment.from.coloured ? segment.from.colour : segment.to.colour;
    return dot;
  }
  const DotColour& one = segment.from.colour;
  const DotColour& two = segment.to.colour;
  auto blend = [&](double light, double first, double second) {
    const double low = linearFromSrgb(std::min(first, second));
    const double high = linearFromSrgb(std::max(first, second));
    return srgbFromLinear(std::clamp(light, low, high));
  };
  dot.colour = {blend(value[4], one.red, two.red), blend(value[5], one.green, two.green),
                blend(value[6], one.blue, two.blue)};
  return dot;
}

SplineSampler startSampling(const SplineSegment& segment, double tolerance) {
  SplineSampler sampler;
  sampler.segment = &segment;
  sampler.tolerance = tolerance;
  sampler.last = segment.from;
  sampler.u = segment.finite ? 0 : 1;
  return sampler;
}

bool nextSplineSample(SplineSampler& sampler, DotPoint& sample) {
  if (sampler.u >= 1 || sampler.made >= 999) return false;
  const double remaining = 1 - sampler.u;
  const double guess = guessStep(sampler, sampler.u);
  double step = guess;
  if (guess >= remaining) {
    step = remaining;
  } else if (2 * guess > remaining) {
    step = remaining / 2;  // two even steps, not a long one and a sliver
  }
  step = std::max(step, std::min(smallestSplineStep, remaining));
  for (;;) {
    const bool toEnd = step >= remaining;
    const double u = toEnd ? 1.0 : sampler.u + step;
    const DotPoint end = toEnd ? sampler.segment->to : splineDotAt(*sampler.segment, u);
    if (step > smallestSplineStep && !pieceHolds(sampler, sampler.last, sampler.u, end, u)) {
      step = std::max(step / 2, smallestSplineStep);
      continue;
    }
    if (toEnd || !isFinite(centreOf(end)) || !std::isfinite(end.radius)) {
      sampler.u = 1;
      return false;
    }
    sampler.u = u;
    sampler.last = end;
    ++sampler.made;
    sample = end;
    return true;
  }
}

}  // namespace zelk
