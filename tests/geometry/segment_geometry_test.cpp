/*
 * Checks the deltas, lengths, sign classes and two rotation angles that computeSegmentGeometry
 * derives from a start and an end dot. A table of segments from the origin demands exact results,
 * and two smaller tests cover direction and underflow. The last test works backwards: orient
 * rebuilds the end point from the length and angles, so random segments are judged without
 * repeating the arc tangent formula.
 */
#include "geometry/segment_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace zelk {
namespace {

// The table compares with EXPECT_EQ, so these digits matter: atan2(1, 1) times this constant is
// slightly above 45, and a constant with more digits would give other last bits.
constexpr double kDegZ = 57.2957795130824;
// Negative because a positive turn about y carries +x towards -z, as orient shows; a segment along
// +z therefore needs -90.
constexpr double kDegY = -57.2957795130824;

/// An expected angle: either a fixed case value, which must come out exactly
/// (a positive zero included, since "-0" would reach the scene text), or the
/// arc tangent formula, whose value must be near the nominal degrees.
struct Angle {
  double value;
  double nominal;
};

Angle fixed(double degrees) { return {degrees, degrees}; }
Angle fromFormula(double value, double nominal) { return {value, nominal}; }

struct EdgeCase {
  std::string name;
  DotPoint to;
  double length;
  double xzLength;
  Angle rotateZ;
  Angle rotateY;
};

// EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign bit is compared separately. The nominal check
// guards the formula itself: a wrong expected value would otherwise go unnoticed if the code
// shared the mistake.
void expectAngle(const std::string& what, double actual, const Angle& expected) {
  EXPECT_EQ(actual, expected.value) << what;
  EXPECT_EQ(std::signbit(actual), std::signbit(expected.value)) << what << " sign of zero";
  EXPECT_NEAR(actual, expected.nominal, 1e-9) << what;
}

TEST(SegmentGeometry, EdgeCasesFromOrigin) {
  const double r2 = std::sqrt(2.0);
  // rotateZ is measured against xzLength, which has no sign, so "-x y" still rises by 45 and the
  // half turn about y supplies the direction. For "3 4 0", xzLength is 3, length is 5 and atan2(4,
  // 3) gives about 53.13 degrees.
  const std::vector<EdgeCase> cases = {
      {"same dot", {0, 0, 0, 1}, 0, 0, fixed(0), fixed(0)},
      {"+x", {1, 0, 0, 1}, 1, 1, fixed(0), fixed(0)},
      {"-x", {-1, 0, 0, 1}, 1, 1, fixed(0),
       fromFormula(std::atan2(0.0, -1.0) * kDegY, -180)},
      {"+y", {0, 1, 0, 1}, 1, 0, fixed(90), fixed(0)},
      {"-y", {0, -1, 0, 1}, 1, 0, fixed(-90), fixed(0)},
      {"+z", {0, 0, 1, 1}, 1, 1, fixed(0), fixed(-90)},
      {"-z", {0, 0, -1, 1}, 1, 1, fixed(0), fixed(90)},
      {"x y", {1, 1, 0, 1}, r2, 1, fromFormula(std::atan2(1.0, 1.0) * kDegZ, 45), fixed(0)},
      {"-x y", {-1, 1, 0, 1}, r2, 1, fromFormula(std::atan2(1.0, 1.0) * kDegZ, 45),
       fromFormula(std::atan2(0.0, -1.0) * kDegY, -180)},
      {"x z", {1, 0, 1, 1}, r2, r2, fixed(0), fromFormula(std::atan2(1.0, 1.0) * kDegY, -45)},
      {"y z", {0, 1, 1, 1}, r2, 1, fromFormula(std::atan2(1.0, 1.0) * kDegZ, 45), fixed(-90)},
      {"3 4 0", {3, 4, 0, 1}, 5, 3, fromFormula(std::atan2(4.0, 3.0) * kDegZ, 53.13010235415598),
       fixed(0)},
      {"2 -2 -2", {2, -2, -2, 1}, std::sqrt(12.0), std::sqrt(8.0),
       fromFormula(std::atan2(-2.0, std::sqrt(8.0)) * kDegZ, -35.26438968275466),
       fromFormula(std::atan2(-2.0, 2.0) * kDegY, 45)},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    SegmentGeometry g = computeSegmentGeometry({0, 0, 0, 1}, c.to);
    EXPECT_EQ(g.length, c.length);
    EXPECT_EQ(g.xzLength, c.xzLength);
    expectAngle("rotateZ", g.rotateZ, c.rotateZ);
    expectAngle("rotateY", g.rotateY, c.rotateY);
  }
}

TEST(SegmentGeometry, DeltasAndSignClassesRunFromStartToEnd) {
  // A start away from the origin tells end minus start from its reverse: x gives 0 - 1 = -1 and z
  // gives 5.5 - 3 = 2.5.
  SegmentGeometry g = computeSegmentGeometry({1, 2, 3, 0.5}, {0, 2, 5.5, 2});
  EXPECT_EQ(g.dx, -1);
  EXPECT_EQ(g.dy, 0);
  EXPECT_EQ(g.dz, 2.5);
  EXPECT_EQ(g.adx, 1);
  EXPECT_EQ(g.ady, 0);
  EXPECT_EQ(g.adz, 2.5);
  // The classes are 0 for no change, 1 for an increase and 2 for a decrease.
  EXPECT_EQ(g.signX, 2);
  EXPECT_EQ(g.signY, 0);
  EXPECT_EQ(g.signZ, 1);

  // A negative zero delta is still exactly zero.
  g = computeSegmentGeometry({0, 0, 0, 1}, {-0.0, -0.0, -0.0, 1});
  EXPECT_EQ(g.signX, 0);
  EXPECT_EQ(g.signY, 0);
  EXPECT_EQ(g.signZ, 0);
}

TEST(SegmentGeometry, HorizontalDeltasThatUnderflowLeaveTheSegmentVertical) {
  // The squares of 1e-200 are zero, so xzLength is zero though x has moved.
  SegmentGeometry up = computeSegmentGeometry({0, 0, 0, 1}, {1e-200, 1, 0, 1});
  EXPECT_EQ(up.xzLength, 0);
  // The sign class follows the delta itself, so it can be 1 while xzLength is 0.
  EXPECT_EQ(up.signX, 1);
  // Exactly 90 is required here; atan2(1, 0) * kDegZ would land slightly above it.
  EXPECT_EQ(up.rotateZ, 90);
  SegmentGeometry down = computeSegmentGeometry({0, 0, 0, 1}, {0, -1, -1e-200, 1});
  EXPECT_EQ(down.rotateZ, -90);
}

/// (length, 0, 0) turned about z by rotateZ, then about y by rotateY.
void orient(const SegmentGeometry& g, double& x, double& y, double& z) {
  // atan(1) is a quarter of pi, so dividing by 45 gives the radians in one degree.
  const double degreesToRadians = std::atan(1.0) / 45;
  const double theta = g.rotateZ * degreesToRadians;
  const double phi = g.rotateY * degreesToRadians;
  double x1 = g.length * std::cos(theta);
  double y1 = g.length * std::sin(theta);
  double z1 = 0;
  x = x1 * std::cos(phi) + z1 * std::sin(phi);
  y = y1;
  // With phi = 90 the point (x1, y1, 0) goes to (0, y1, -x1), which fixes the sense of rotateY.
  z = -x1 * std::sin(phi) + z1 * std::cos(phi);
}

TEST(SegmentGeometry, RotatedUnitSegmentRunsToTheEndDot) {
  std::mt19937 random(20240611);
  std::uniform_real_distribution<double> coordinate(-100.0, 100.0);
  std::uniform_int_distribution<int> pick(0, 3);
  for (int i = 0; i < 5000; ++i) {
    DotPoint from{coordinate(random), coordinate(random), coordinate(random), 1};
    DotPoint to{coordinate(random), coordinate(random), coordinate(random), 1};
    // Often keep an axis unchanged, so that the sign-class rows are reached.
    if (pick(random) == 0) to.x = from.x;
    if (pick(random) == 0) to.y = from.y;
    // All three axes stay unchanged about once in 64 rounds; the length is then 0 and orient
    // returns the origin whatever the angles are.
    if (pick(random) == 0) to.z = from.z;
    SegmentGeometry g = computeSegmentGeometry(from, to);
    double x, y, z;
    orient(g, x, y, z);
    // Rounding error grows with the length, while the added 1 keeps the tolerance above zero for
    // coinciding dots.
    const double tolerance = 1e-12 * (1 + g.length);
    ASSERT_NEAR(x, g.dx, tolerance) << "segment " << i;
    ASSERT_NEAR(y, g.dy, tolerance) << "segment " << i;
    ASSERT_NEAR(z, g.dz, tolerance) << "segment " << i;
    ASSERT_GE(g.rotateZ, -90);
    ASSERT_LE(g.rotateZ, 90);
  }
}

}  // namespace
}  // namespace zelk
