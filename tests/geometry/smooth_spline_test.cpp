#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/srgb_light.h"
#include "geometry/smooth_spline.h"

namespace zelk {
namespace {

DotPoint dotAt(double x, double y, double z, double radius = 1) { return {x, y, z, radius}; }

// Values worked out by hand from the pyramid of Barry and Goldman: knots
// 0, t1, t2, t3 spaced by the square root of the distances, then three rounds
// of linear blends.
TEST(SmoothSpline, MatchesValuesWorkedOutByHand) {
  struct Case {
    const char* name;
    DotPoint before, from, to, after;
    bool mirroredBefore;
    double u, x, y;
  };
  const Case cases[] = {
      // Distances 1, 1, 1: knots 0, 1, 2, 3, the uniform spline, whose middle
      // is (-P0 + 9 P1 + 9 P2 - P3) / 16.
      {"square", dotAt(0, 1, 0), dotAt(0, 0, 0), dotAt(1, 0, 0), dotAt(1, 1, 0), false, 0.5,
       0.5, -0.125},
      // Distances 4, 1, 1: knots 0, 2, 3, 4. At t = 2.5: A1 = (1, 0),
      // A2 = (1/2, 0), A3 = (1, -1/2); B1 = (7/12, 0), B2 = (5/8, -1/8);
      // C = (29/48, -1/16).
      {"uneven", dotAt(-4, 0, 0), dotAt(0, 0, 0), dotAt(1, 0, 0), dotAt(1, 1, 0), false, 0.5,
       29.0 / 48, -1.0 / 16},
      // The same at t = 2.25 (u = 1/4): A1 = -1/8 P0 + 9/8 P1 = (1/2, 0),
      // A2 = (1/4, 0), A3 = 7/4 P2 - 3/4 P3 = (1, -3/4); B1 = 1/4 A1 + 3/4 A2 = (5/16, 0),
      // B2 = 7/8 A2 + 1/8 A3 = (11/32, -3/32); C = 3/4 B1 + 1/4 B2 = (41/128, -3/128).
      {"uneven quarter", dotAt(-4, 0, 0), dotAt(0, 0, 0), dotAt(1, 0, 0), dotAt(1, 1, 0), false,
       0.25, 41.0 / 128, -3.0 / 128},
      // No dot before: (1, 0) mirrored through (0, 0) is (-1, 0), so the
      // spline is uniform again: ((1, 0) + 9 (1, 0) - (1, 1)) / 16.
      {"mirrored", {}, dotAt(0, 0, 0), dotAt(1, 0, 0), dotAt(1, 1, 0), true, 0.5, 9.0 / 16,
       -1.0 / 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SplineSegment segment =
        makeSplineSegment(c.mirroredBefore ? nullptr : &c.before, c.from, c.to, &c.after);
    ASSERT_TRUE(segment.finite);
    const DotPoint dot = splineDotAt(segment, c.u);
    EXPECT_NEAR(dot.x, c.x, 1e-15);
    EXPECT_NEAR(dot.y, c.y, 1e-15);
    EXPECT_EQ(dot.z, 0);
  }
}

// The radius follows the same cubic, clamped to the range of the segment's
// two radii: radii 0, 1, 1, 0 on the uniform square would bulge to
// (0 + 9 + 9 - 0) / 16 = 1.125 in the middle, and radii 3, 1, 2, 0 give
// (-3 + 9 + 18 - 0) / 16 = 1.5, within range.
TEST(SmoothSpline, RadiusFollowsTheCubicClampedToItsEnds) {
  const DotPoint thin = dotAt(0, 1, 0, 0);
  const DotPoint thinAfter = dotAt(1, 1, 0, 0);
  const SplineSegment bulging =
      makeSplineSegment(&thin, dotAt(0, 0, 0, 1), dotAt(1, 0, 0, 1), &thinAfter);
  for (double u = 0.05; u < 1; u += 0.05) EXPECT_EQ(splineDotAt(bulging, u).radius, 1) << u;
  const DotPoint before = dotAt(0, 1, 0, 3);
  const DotPoint after = dotAt(1, 1, 0, 0);
  const SplineSegment inRange =
      makeSplineSegment(&before, dotAt(0, 0, 0, 1), dotAt(1, 0, 0, 2), &after);
  EXPECT_NEAR(splineDotAt(inRange, 0.5).radius, 1.5, 1e-15);
  // Neighbours' radii of 5 and -5 would swing the radius far beyond both
  // ends: it stays between the smaller and the larger.
  const DotPoint low = dotAt(0, 1, 0, 5);
  const DotPoint high = dotAt(1, 1, 0, -5);
  const SplineSegment swinging = makeSplineSegment(&low, dotAt(0, 0, 0, 0.5), dotAt(1, 0, 0, 0.7), &high);
  for (double u = 0.05; u < 1; u += 0.05) {
    const double radius = splineDotAt(swinging, u).radius;
    EXPECT_GE(radius, 0.5);
    EXPECT_LE(radius, 0.7);
  }
}

// Colours are blended in linear light: red to blue on a straight, evenly
// spaced line is half of each in light at the middle, 0.7354 in sRGB.
TEST(SmoothSpline, ColoursBlendInLinearLight) {
  DotPoint red = dotAt(0, 0, 0);
  red.coloured = true;
  red.colour = {1, 0, 0};
  DotPoint blue = dotAt(1, 0, 0);
  blue.coloured = true;
  blue.colour = {0, 0, 1};
  const SplineSegment segment = makeSplineSegment(nullptr, red, blue, nullptr);
  const DotPoint middle = splineDotAt(segment, 0.5);
  ASSERT_TRUE(middle.coloured);
  const double half = 1.055 * std::pow(0.5, 1 / 2.4) - 0.055;
  EXPECT_NEAR(middle.colour.red, half, 1e-12);
  EXPECT_NEAR(middle.colour.blue, half, 1e-12);
  EXPECT_NEAR(middle.colour.green, 0, 1e-15);
  EXPECT_NEAR(half, 0.7354, 1e-4);
  // One coloured end colours the whole segment; the same colour at both
  // ends stays exactly that colour.
  DotPoint plain = dotAt(2, 0, 0);
  const DotPoint oneSide = splineDotAt(makeSplineSegment(nullptr, blue, plain, nullptr), 0.3);
  EXPECT_TRUE(oneSide.coloured);
  EXPECT_EQ(oneSide.colour.blue, 1);
  EXPECT_EQ(oneSide.colour.red, 0);
  DotPoint grey = dotAt(2, 0, 0);
  grey.coloured = true;
  grey.colour = {0.3, 0.3, 0.3};
  DotPoint grey2 = grey;
  grey2.x = 3;
  const DotPoint same = splineDotAt(makeSplineSegment(&red, grey, grey2, &blue), 0.37);
  EXPECT_EQ(same.colour.red, 0.3);
  EXPECT_EQ(same.colour.blue, 0.3);
  EXPECT_FALSE(splineDotAt(makeSplineSegment(nullptr, dotAt(0, 0, 0), plain, nullptr), 0.5).coloured);
}

/// The exact curve at knot time t, by the pyramid of Barry and Goldman, as
/// an independent check of the cubic the program uses.
std::array<double, 3> pyramidAt(const std::array<std::array<double, 3>, 4>& p, double t) {
  double knots[4] = {0, 0, 0, 0};
  for (int i = 1; i < 4; ++i) {
    const double dx = p[i][0] - p[i - 1][0], dy = p[i][1] - p[i - 1][1], dz = p[i][2] - p[i - 1][2];
    knots[i] = knots[i - 1] + std::sqrt(std::sqrt(dx * dx + dy * dy + dz * dz));
  }
  auto blend = [](const std::array<double, 3>& a, const std::array<double, 3>& b, double ta,
                  double tb, double t) {
    std::array<double, 3> r{};
    for (int k = 0; k < 3; ++k) r[k] = (tb - t) / (tb - ta) * a[k] + (t - ta) / (tb - ta) * b[k];
    return r;
  };
  const auto a1 = blend(p[0], p[1], knots[0], knots[1], t);
  const auto a2 = blend(p[1], p[2], knots[1], knots[2], t);
  const auto a3 = blend(p[2], p[3], knots[2], knots[3], t);
  const auto b1 = blend(a1, a2, knots[0], knots[2], t);
  const auto b2 = blend(a2, a3, knots[1], knots[3], t);
  return blend(b1, b2, knots[1], knots[2], t);
}

double distanceToPiece(const std::array<double, 3>& p, const DotPoint& a, const DotPoint& b) {
  const double ab[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
  const double ap[3] = {p[0] - a.x, p[1] - a.y, p[2] - a.z};
  const double squared = ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2];
  double t = (ap[0] * ab[0] + ap[1] * ab[1] + ap[2] * ab[2]) / squared;
  t = std::clamp(t, 0.0, 1.0);
  double sum = 0;
  for (int k = 0; k < 3; ++k) sum += (ap[k] - ab[k] * t) * (ap[k] - ab[k] * t);
  return std::sqrt(sum);
}

/// The closed trefoil of `count` dots of radius `radius`.
std::vector<DotPoint> trefoil(int count, double radius) {
  std::vector<DotPoint> dots;
  const double tau = 2 * std::acos(-1.0);
  for (int k = 0; k < count; ++k) {
    const double t = static_cast<double>(k) / count * tau;
    dots.push_back(dotAt(std::sin(t) + 2 * std::sin(2 * t), std::cos(t) - 2 * std::cos(2 * t),
                         -std::sin(3 * t), radius));
  }
  return dots;
}

// Every point of the exact curve lies within the tolerance of the sampled
// pieces, which never exceed the count allowed and keep the end dots exact.
TEST(SmoothSpline, SamplesKeepTheCurveWithinTheTolerance) {
  for (double tolerance : {0.0, 0.02, 0.0005}) {
    SCOPED_TRACE(tolerance);
    const std::vector<DotPoint> dots = trefoil(12, 0.35);
    const std::size_t n = dots.size();
    const double allowed = tolerance > 0 ? tolerance : 0.01 * 0.35;
    std::size_t total = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const DotPoint& p0 = dots[(i + n - 1) % n];
      const DotPoint& p1 = dots[i];
      const DotPoint& p2 = dots[(i + 1) % n];
      const DotPoint& p3 = dots[(i + 2) % n];
      const SplineSegment segment = makeSplineSegment(&p0, p1, p2, &p3);
      std::vector<DotPoint> axis = {p1};
      SplineSampler sampler = startSampling(segment, tolerance);
      DotPoint sample;
      while (nextSplineSample(sampler, sample)) axis.push_back(sample);
      axis.push_back(p2);
      total += axis.size() - 2;
      const std::array<std::array<double, 3>, 4> points = {
          {{p0.x, p0.y, p0.z}, {p1.x, p1.y, p1.z}, {p2.x, p2.y, p2.z}, {p3.x, p3.y, p3.z}}};
      const double t1 = std::sqrt(std::hypot(p1.x - p0.x, p1.y - p0.y, p1.z - p0.z));
      const double t2 = t1 + std::sqrt(std::hypot(p2.x - p1.x, p2.y - p1.y, p2.z - p1.z));
      double worst = 0;
      for (int k = 0; k <= 2000; ++k) {
        const auto exact = pyramidAt(points, t1 + (t2 - t1) * k / 2000);
        double nearest = INFINITY;
        for (std::size_t j = 0; j + 1 < axis.size(); ++j)
          nearest = std::min(nearest, distanceToPiece(exact, axis[j], axis[j + 1]));
        worst = std::max(worst, nearest);
      }
      EXPECT_LE(worst, allowed) << "segment " << i;
      EXPECT_LE(axis.size() - 2, 999u);
    }
    if (tolerance == 0) {
      EXPECT_LE(total, 228u) << "more than twice the pieces of 120 dots";
    }
  }
}

/// The exact radius at u of the segment from p[1] to p[2]: the pyramid on
/// the radii with the knots of the centres, clamped to the ends' radii.
double exactRadius(const std::array<DotPoint, 4>& p, double u) {
  double knots[4] = {0, 0, 0, 0};
  for (int i = 1; i < 4; ++i)
    knots[i] = knots[i - 1] +
               std::sqrt(std::hypot(p[i].x - p[i - 1].x, p[i].y - p[i - 1].y, p[i].z - p[i - 1].z));
  const double t = knots[1] + (knots[2] - knots[1]) * u;
  auto blend = [t](double a, double b, double ta, double tb) {
    return (tb - t) / (tb - ta) * a + (t - ta) / (tb - ta) * b;
  };
  const double a1 = blend(p[0].radius, p[1].radius, knots[0], knots[1]);
  const double a2 = blend(p[1].radius, p[2].radius, knots[1], knots[2]);
  const double a3 = blend(p[2].radius, p[3].radius, knots[2], knots[3]);
  const double b1 = blend(a1, a2, knots[0], knots[2]);
  const double b2 = blend(a2, a3, knots[1], knots[3]);
  return std::clamp(blend(b1, b2, knots[1], knots[2]), std::min(p[1].radius, p[2].radius),
                    std::max(p[1].radius, p[2].radius));
}

// A radius that changes from dot to dot: between two samples it runs
// straight within 1 % of its exact (clamped) value.
TEST(SmoothSpline, RadiusBetweenSamplesKeepsWithinTheTolerance) {
  const std::vector<DotPoint> dots = {dotAt(0, 0, 0, 0.2), dotAt(2, 0, 0, 0.9), dotAt(3, 2, 0, 0.3),
                                      dotAt(3, 4, 1, 1.2), dotAt(1, 5, 2, 0.4), dotAt(0, 3, 3, 1.0)};
  for (std::size_t i = 1; i + 2 < dots.size(); ++i) {
    SCOPED_TRACE(i);
    const std::array<DotPoint, 4> p = {dots[i - 1], dots[i], dots[i + 1], dots[i + 2]};
    const SplineSegment segment = makeSplineSegment(&p[0], p[1], p[2], &p[3]);
    std::vector<std::pair<double, double>> radii = {{0, p[1].radius}};  // u and radius
    SplineSampler sampler = startSampling(segment, 0);
    DotPoint sample;
    while (nextSplineSample(sampler, sample)) radii.push_back({sampler.u, sample.radius});
    radii.push_back({1, p[2].radius});
    EXPECT_GT(radii.size(), 4u);
    for (std::size_t j = 0; j + 1 < radii.size(); ++j) {
      for (int k = 1; k < 64; ++k) {
        const double f = k / 64.0;
        const double u = radii[j].first + (radii[j + 1].first - radii[j].first) * f;
        const double straight = radii[j].second + (radii[j + 1].second - radii[j].second) * f;
        const double exact = exactRadius(p, u);
        EXPECT_LE(std::fabs(straight - exact), 0.01 * exact) << "u " << u;
      }
    }
  }
}

// A straight, evenly spaced chain needs no samples; a neighbour at the
// segment's own centre, which has no knot spacing, none either (the chain
// reads past such dots before it gets here).
TEST(SmoothSpline, StraightAndCoincidentSegmentsNeedNoSamples) {
  const DotPoint a = dotAt(0, 0, 0), b = dotAt(1, 0, 0), c = dotAt(2, 0, 0), d = dotAt(3, 0, 0);
  DotPoint sample;
  const SplineSegment straight = makeSplineSegment(&a, b, c, &d);
  SplineSampler sampler = startSampling(straight, 0);
  EXPECT_FALSE(nextSplineSample(sampler, sample));
  const SplineSegment coincident = makeSplineSegment(&b, b, c, &d);
  EXPECT_FALSE(coincident.finite);
  sampler = startSampling(coincident, 0);
  EXPECT_FALSE(nextSplineSample(sampler, sample));
}

// A tolerance no sampling can meet stops at the most samples allowed.
TEST(SmoothSpline, NeverMoreThanTheMostSamples) {
  const DotPoint a = dotAt(0, 5, 0, 1e-9), b = dotAt(0, 0, 0, 1e-9), c = dotAt(5, 0, 0, 1e-9),
                 d = dotAt(5, -5, 3, 1e-9);
  const SplineSegment segment = makeSplineSegment(&a, b, c, &d);
  SplineSampler sampler = startSampling(segment, 0);
  DotPoint sample;
  int count = 0;
  double last = 0;
  while (nextSplineSample(sampler, sample)) {
    ++count;
    EXPECT_GT(sampler.u, last);
    last = sampler.u;
  }
  EXPECT_GT(count, 900);
  EXPECT_LE(count, 999);
}

}  // namespace
}  // namespace zelk
