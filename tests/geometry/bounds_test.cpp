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
  expectBox(box, {.maxX = 1.5, .minX = 0.5, .maxY = 2.5, .minY = 1.5, .maxZ = 3.5, .minZ = 2.5});

  // A negative radius is used as it stands: the maxima fall below the minima.
  startBounds(box, {1, 2, 3, -1});
  expectBox(box, {.maxX = 0, .minX = 2, .maxY = 1, .minY = 3, .maxZ = 2, .minZ = 4});
}

TEST(KeepingBounds, ExtendWidensEachSideOnItsOwn) {
  BoundsBox box{};
  startBounds(box, {0, 0, 0, 1});
  extendBounds(box, {5, -5, 2, 1});
  expectBox(box, {.maxX = 6, .minX = -1, .maxY = 1, .minY = -6, .maxZ = 3, .minZ = -1});
  extendBounds(box, {-3, 4, -7, 0.5});
  expectBox(box, {.maxX = 6, .minX = -3.5, .maxY = 4.5, .minY = -6, .maxZ = 3, .minZ = -7.5});

  // Inside, or touching a side, changes nothing.
  extendBounds(box, {1, 1, 1, 1});
  extendBounds(box, {5, -5, 2.5, 0.5});
  expectBox(box, {.maxX = 6, .minX = -3.5, .maxY = 4.5, .minY = -6, .maxZ = 3, .minZ = -7.5});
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

  BoundsBox overall{.maxX = 0, .minX = 0, .maxY = 0, .minY = 0, .maxZ = 0, .minZ = 0};
  mergeBounds(overall,
              {.maxX = -0.0, .minX = -0.0, .maxY = -0.0, .minY = -0.0, .maxZ = -0.0, .minZ = -0.0});
  EXPECT_FALSE(std::signbit(overall.maxX));
  EXPECT_FALSE(std::signbit(overall.minY));
  EXPECT_FALSE(std::signbit(overall.minZ));
}

TEST(KeepingBounds, MergeTakesOnlyTheWiderSides) {
  BoundsBox overall{.maxX = 10, .minX = -10, .maxY = 1, .minY = -1, .maxZ = 5, .minZ = 0};
  mergeBounds(overall, {.maxX = 11, .minX = -9, .maxY = 0.5, .minY = -2, .maxZ = 6, .minZ = 1});
  expectBox(overall, {.maxX = 11, .minX = -10, .maxY = 1, .minY = -2, .maxZ = 6, .minZ = 0});
  mergeBounds(overall, {.maxX = 3, .minX = -12, .maxY = 4, .minY = 0, .maxZ = 2, .minZ = -3});
  expectBox(overall, {.maxX = 11, .minX = -12, .maxY = 4, .minY = -2, .maxZ = 6, .minZ = -3});
}

// The fudge enlarges the box on every side, whichever side of the origin it
// lies: 10 % of 5 to 10 is 4.5 to 11, of -10 to -5 is -11 to -4.5.
TEST(BoundingVolume, FudgeEnlargesTheBoxOnEverySide) {
  const BoundsBox bounds{.maxX = 10, .minX = 5, .maxY = -5, .minY = -10, .maxZ = 2, .minZ = -2};
  const BoundingVolume volume = computeBoundingVolume(bounds, 10);
  expectBox(volume.fudged,
            {.maxX = 11, .minX = 4.5, .maxY = -4.5, .minY = -11, .maxZ = 2.2, .minZ = -2.2});
  EXPECT_EQ(volume.centreX, 7.5);
  EXPECT_EQ(volume.centreY, -7.5);
  EXPECT_EQ(volume.centreZ, 0);
  // sqrt(2.5² + 2.5² + 2²) = sqrt(16.5), enlarged by a tenth.
  EXPECT_EQ(volume.sphereRadius, std::sqrt(16.5) * 0.1 + std::sqrt(16.5));

  for (const BoundsBox& box : {bounds, BoundsBox{.maxX = -1e-300,
                                                  .minX = -3,
                                                  .maxY = 7,
                                                  .minY = 0,
                                                  .maxZ = 1e300,
                                                  .minZ = -1e300}}) {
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
  const BoundsBox bounds{
      .maxX = 3.3, .minX = -1.7, .maxY = 0.1, .minY = -0.0, .maxZ = 9.9, .minZ = -4.4};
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
