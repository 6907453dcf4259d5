#include "geometry/bounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zelk {
namespace {

void expectBox(const BoundsBox& b, const BoundsBox& e) {
  EXPECT_EQ(b.maxX, e.maxX);
  EXPECT_EQ(b.minX, e.minX);
  EXPECT_EQ(b.maxY, e.maxY);
  EXPECT_EQ(b.minY, e.minY);
  EXPECT_EQ(b.maxZ, e.maxZ);
  EXPECT_EQ(b.minZ, e.minZ);
}

TEST(KeepingBounds, StartTakesTheCentrePlusAndMinusTheRadius) {
  BoundsBox box{};
  startBounds(box, {1, 2, 3, 0.5});
  expectBox(box, {1.5, 0.5, 2.5, 1.5, 3.5, 2.5});

  // A negative radius is used as it stands: the maxima fall below the minima.
  startBounds(box, {1, 2, 3, -1});
  expectBox(box, {0, 2, 1, 3, 2, 4});
}

TEST(KeepingBounds, ExtendWidensEachSideOnItsOwn) {
  BoundsBox box{};
  startBounds(box, {0, 0, 0, 1});
  extendBounds(box, {5, -5, 2, 1});
  expectBox(box, {6, -1, 1, -6, 3, -1});
  extendBounds(box, {-3, 4, -7, 0.5});
  expectBox(box, {6, -3.5, 4.5, -6, 3, -7.5});

  // Inside, or touching a side, changes nothing.
  extendBounds(box, {1, 1, 1, 1});
  extendBounds(box, {5, -5, 2.5, 0.5});
  expectBox(box, {6, -3.5, 4.5, -6, 3, -7.5});
}

TEST(KeepingBounds, ExtendKeepsAnEqualBoundAsItWas) {
  // Only a strictly greater value is taken: a negative zero equal to a
  // positive zero must not replace it, or "-0" would be written.
  BoundsBox box{};
  startBounds(box, {0, 0, 0, 0});
  extendBounds(box, {-0.0, -0.0, -0.0, -0.0});
  EXPECT_FALSE(std::signbit(box.maxX));
  EXPECT_FALSE(std::signbit(box.maxY));
  EXPECT_FALSE(std::signbit(box.maxZ));

  BoundsBox overall{0, 0, 0, 0, 0, 0};
  mergeBounds(overall, {-0.0, -0.0, -0.0, -0.0, -0.0, -0.0});
  EXPECT_FALSE(std::signbit(overall.maxX));
  EXPECT_FALSE(std::signbit(overall.minY));
  EXPECT_FALSE(std::signbit(overall.minZ));
}

TEST(KeepingBounds, MergeTakesOnlyTheWiderSides) {
  BoundsBox overall{10, -10, 1, -1, 5, 0};
  mergeBounds(overall, {11, -9, 0.5, -2, 6, 1});
  expectBox(overall, {11, -10, 1, -2, 6, 0});
  mergeBounds(overall, {3, -12, 4, 0, 2, -3});
  expectBox(overall, {11, -12, 4, -2, 6, -3});
}

// The fudge enlarges the box on every side, whichever side of the origin it
// lies: 10 % of 5 to 10 is 4.5 to 11, of -10 to -5 is -11 to -4.5.
TEST(BoundingVolume, FudgeEnlargesTheBoxOnEverySide) {
  const BoundsBox bounds{10, 5, -5, -10, 2, -2};
  const BoundingVolume volume = computeBoundingVolume(bounds, 10);
  expectBox(volume.fudged, {11, 4.5, -4.5, -11, 2.2, -2.2});
  EXPECT_EQ(volume.centreX, 7.5);
  EXPECT_EQ(volume.centreY, -7.5);
  EXPECT_EQ(volume.centreZ, 0);
  // sqrt(2.5² + 2.5² + 2²) = sqrt(16.5), enlarged by a tenth.
  EXPECT_EQ(volume.sphereRadius, std::sqrt(16.5) * 0.1 + std::sqrt(16.5));

  for (const BoundsBox& box : {bounds, BoundsBox{-1e-300, -3, 7, 0, 1e300, -1e300}}) {
    const BoundsBox f = computeBoundingVolume(box, 37).fudged;
    EXPECT_GE(f.maxX, box.maxX);
    EXPECT_LE(f.minX, box.minX);
    EXPECT_GE(f.maxY, box.maxY);
    EXPECT_LE(f.minY, box.minY);
    EXPECT_GE(f.maxZ, box.maxZ);
    EXPECT_LE(f.minZ, box.minZ);
  }
}

// Where the box holds the origin the enlargement is the bound times the
// factor, added: the same digits as before the rule covered both sides.
TEST(BoundingVolume, FudgeAroundTheOriginScalesEachBound) {
  const BoundsBox bounds{3.3, -1.7, 0.1, -0.0, 9.9, -4.4};
  const BoundsBox f = computeBoundingVolume(bounds, 13).fudged;
  const double factor = 13.0 / 100;
  EXPECT_EQ(f.maxX, 3.3 * factor + 3.3);
  EXPECT_EQ(f.minX, -1.7 * factor + -1.7);
  EXPECT_EQ(f.maxY, 0.1 * factor + 0.1);
  EXPECT_EQ(f.minY, 0.0);
  EXPECT_EQ(f.maxZ, 9.9 * factor + 9.9);
  EXPECT_EQ(f.minZ, -4.4 * factor + -4.4);
}

}  // namespace
}  // namespace zelk
