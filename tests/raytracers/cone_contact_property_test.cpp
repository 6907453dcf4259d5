#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "geometry/tapered_shape.h"
#include "raytracers/povray10.h"

// Whatever way the cone is written, its two rims must lie on the two dot
// spheres and meet them with a common tangent plane: along each rim the
// cone's side runs at right angles to the sphere's radius.

namespace zelk {
namespace {

struct Vec {
  double x, y, z;
};

Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y, k * a.z}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double norm(Vec a) { return std::sqrt(dot(a, a)); }
Vec cross(Vec a, Vec b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec centreOf(const DotPoint& d) { return {d.x, d.y, d.z}; }

Vec rotateAboutZ(Vec p, double degrees) {
  double t = degrees * degreesToRadians;
  return {p.x * std::cos(t) - p.y * std::sin(t), p.x * std::sin(t) + p.y * std::cos(t), p.z};
}

Vec rotateAboutY(Vec p, double degrees) {
  double t = degrees * degreesToRadians;
  return {p.x * std::cos(t) + p.z * std::sin(t), p.y, -p.x * std::sin(t) + p.z * std::cos(t)};
}

/// The POV-Ray object's transformations, applied in their written order to
/// a point of the unit double cone.
Vec throughPovRayChain(Vec p, const TaperedShape& s, const SegmentGeometry& g,
                       const DotPoint& currentDot) {
  if (s.narrowing) {
    p.x += -s.bigRim;
    p.x *= s.stretch;
    p.x += -s.bigInset;
    p = rotateAboutY(p, 180);
  } else {
    p.x += -s.smallRim;
    p.x *= s.stretch;
    p.x += -s.smallInset;
  }
  p = rotateAboutZ(p, g.rotateZ);
  p = rotateAboutY(p, g.rotateY);
  return p + centreOf(currentDot);
}

/// Checks that `rimPoint` lies on `sphere` and that the cone's side
/// `side` there is at right angles to the sphere's radius.
void expectTouches(Vec rimPoint, Vec side, const DotPoint& sphere, const char* what, int sample) {
  Vec radius = rimPoint - centreOf(sphere);
  EXPECT_NEAR(norm(radius), sphere.radius, 1e-9 * sphere.radius) << what << ", segment " << sample;
  EXPECT_LE(std::fabs(dot(side, radius)), 1e-9 * norm(side) * norm(radius))
      << what << ", segment " << sample;
}

struct RandomSegment {
  DotPoint from;
  DotPoint to;
};

/// Random segments of every orientation, the axis directions included, with
/// radii in both orders and lengths well above their difference.
std::vector<RandomSegment> randomSegments() {
  std::mt19937_64 engine(20260417);
  std::uniform_real_distribution<double> coordinate(-50, 50);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::uniform_real_distribution<double> radius(0.05, 4);
  std::uniform_real_distribution<double> reach(0.3, 25);
  const std::vector<Vec> axes = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0},
                                 {0, 0, 1}, {0, 0, -1}, {1, 0, 1}, {-1, 1, 0}};
  std::vector<RandomSegment> segments;
  while (segments.size() < 3000) {
    DotPoint from{coordinate(engine), coordinate(engine), coordinate(engine), radius(engine)};
    double toRadius = radius(engine);
    if (std::fabs(toRadius - from.radius) < 0.02) continue;
    Vec direction = segments.size() % 5 == 0 ? axes[segments.size() / 5 % axes.size()]
                                             : Vec{unit(engine), unit(engine), unit(engine)};
    if (norm(direction) < 0.1) continue;
    direction = (1 / norm(direction)) * direction;
    Vec end = centreOf(from) + (std::fabs(toRadius - from.radius) + reach(engine)) * direction;
    segments.push_back({from, {end.x, end.y, end.z, toRadius}});
  }
  return segments;
}

TEST(ConeContact, PovRayRimsTouchTheirSpheres) {
  int sample = 0;
  for (const RandomSegment& seg : randomSegments()) {
    ++sample;
    SegmentGeometry g = computeSegmentGeometry(seg.from, seg.to);
    TaperedShape s = computeTaperedShape(seg.from, seg.to, g.length);
    ASSERT_TRUE(s.drawable) << sample;
    const DotPoint& bigDot = s.narrowing ? seg.from : seg.to;
    const DotPoint& smallDot = s.narrowing ? seg.to : seg.from;
    for (int step = 0; step < 8; ++step) {
      double t = step * 0.785;
      // The clip planes cut the unit cone, whose radius is its abscissa, at
      // x = bigRim and x = smallRim; one generator joins both rims.
      Vec bigRimPoint = throughPovRayChain(
          {s.bigRim, s.bigRim * std::cos(t), s.bigRim * std::sin(t)}, s, g, seg.from);
      Vec smallRimPoint = throughPovRayChain(
          {s.smallRim, s.smallRim * std::cos(t), s.smallRim * std::sin(t)}, s, g, seg.from);
      Vec side = smallRimPoint - bigRimPoint;
      expectTouches(bigRimPoint, side, bigDot, "big rim", sample);
      expectTouches(smallRimPoint, side, smallDot, "small rim", sample);
    }
  }
}

TEST(ConeContact, VividAndPolyRayEndsTouchTheirSpheres) {
  int sample = 0;
  for (const RandomSegment& seg : randomSegments()) {
    ++sample;
    SegmentGeometry g = computeSegmentGeometry(seg.from, seg.to);
    TaperedShape s = computeTaperedShape(seg.from, seg.to, g.length);
    ASSERT_TRUE(s.drawable) << sample;
    ConeEnds ends = computeConeEnds(s, seg.from, g);
    Vec base{ends.basePoint.x, ends.basePoint.y, ends.basePoint.z};
    Vec apex{ends.apexPoint.x, ends.apexPoint.y, ends.apexPoint.z};
    Vec axis = apex - base;
    // Two directions across the axis span the planes of both end circles.
    Vec helper = std::fabs(axis.x) < 0.5 * norm(axis) ? Vec{1, 0, 0} : Vec{0, 1, 0};
    Vec across1 = cross(axis, helper);
    across1 = (1 / norm(across1)) * across1;
    Vec across2 = cross(axis, across1);
    across2 = (1 / norm(across2)) * across2;
    for (int step = 0; step < 8; ++step) {
      double t = step * 0.785;
      Vec spoke = std::cos(t) * across1 + std::sin(t) * across2;
      Vec baseRimPoint = base + ends.baseRadius * spoke;
      Vec apexRimPoint = apex + ends.apexRadius * spoke;
      Vec side = apexRimPoint - baseRimPoint;
      expectTouches(baseRimPoint, side, seg.from, "base rim", sample);
      expectTouches(apexRimPoint, side, seg.to, "apex rim", sample);
    }
  }
}

}  // namespace
}  // namespace zelk
