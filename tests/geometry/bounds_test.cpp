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

/// One bounding block to write and the exact text it must give.
struct VolumeCase {
  std::string name;
  bool nested;
  BoundsBox bounds;
  int precision;
  double fudgePercent;
  bool sphereBounds;
  bool useSpherePrimitives;
  bool preTextureTransforms;
  bool boundingSummary;
  std::string expected;
};

const BoundsBox kUnitDot{1, -1, 1, -1, 1, -1};
const BoundsBox kLongX{10, 5, 1, -1, 1, -1};

const std::string kUnitSummary =
    "   /*\n"
    "      Bounding Summary:\n"
    "         Max x:  1.000000\n"
    "             y:  1.000000\n"
    "             z:  1.000000\n"
    "         Min x: -1.000000\n"
    "             y: -1.000000\n"
    "             z: -1.000000\n"
    "         Ctr x:  0.000000\n"
    "             y:  0.000000\n"
    "             z:  0.000000\n"
    "   */\n";

const std::vector<VolumeCase> kVolumeCases = {
    {"box nested", true, kUnitDot, 6, 0, false, false, false, false,
     "      bounded_by {\n"
     "         box { < -1.000000 -1.000000 -1.000000> < 1.000000  1.000000  1.000000> }\n"
     "      }\n"},
    {"box outer", false, kUnitDot, 6, 0, false, false, false, false,
     "   bounded_by {\n"
     "      box { < -1.000000 -1.000000 -1.000000> < 1.000000  1.000000  1.000000> }\n"
     "   }\n"},
    {"box with sphere primitives but no sphere bounds", true, kUnitDot, 2, 0, false, true,
     false, false,
     "      bounded_by {\n"
     "         box { < -1.00 -1.00 -1.00> < 1.00  1.00  1.00> }\n"
     "      }\n"},
    {"sphere primitive nested", true, kUnitDot, 2, 0, true, true, false, false,
     "      bounded_by {\n"
     "         sphere { <  0.00  0.00  0.00>  1.73 }\n"
     "     }\n"},
    {"sphere primitive outer", false, kUnitDot, 2, 0, true, true, false, false,
     "   bounded_by {\n"
     "      sphere { <  0.00  0.00  0.00>  1.73 }\n"
     "  }\n"},
    {"quadric sphere nested", true, kUnitDot, 2, 0, true, false, false, false,
     "      bounded_by {\n"
     "         quadric {\n"
     "            Dot\n"
     "            scale < 1.73  1.73  1.73>\n"
     "            translate < 0.00  0.00  0.00>\n"
     "         }\n"
     "     }\n"},
    {"quadric sphere outer", false, kUnitDot, 2, 0, true, false, false, false,
     "   bounded_by {\n"
     "      quadric {\n"
     "         Dot\n"
     "         scale < 1.73  1.73  1.73>\n"
     "         translate < 0.00  0.00  0.00>\n"
     "      }\n"
     "  }\n"},
    // The fudge scales each bound away from the origin; the centre stays put.
    {"fudged box", false, kLongX, 1, 10, false, false, false, false,
     "   bounded_by {\n"
     "      box { <  5.5 -1.1 -1.1> < 11.0  1.1  1.1> }\n"
     "   }\n"},
    // Radius sqrt(2.5² + 1 + 1) = 2.8723, enlarged by a tenth to 3.1595.
    {"fudged sphere", false, kLongX, 2, 10, true, true, false, false,
     "   bounded_by {\n"
     "      sphere { <  7.50  0.00  0.00>  3.16 }\n"
     "  }\n"},
    {"summary outer", false, kUnitDot, 6, 0, false, false, false, true,
     "   bounded_by {\n"
     "      box { < -1.000000 -1.000000 -1.000000> < 1.000000  1.000000  1.000000> }\n"
     "   }\n" +
         kUnitSummary},
    {"summary nested indents its first line only", true, kUnitDot, 6, 0, false, false, false,
     true,
     "      bounded_by {\n"
     "         box { < -1.000000 -1.000000 -1.000000> < 1.000000  1.000000  1.000000> }\n"
     "      }\n"
     "   " +
         kUnitSummary},
    {"summary shows the bounds before the fudge", false, kLongX, 1, 10, false, false, false,
     true,
     "   bounded_by {\n"
     "      box { <  5.5 -1.1 -1.1> < 11.0  1.1  1.1> }\n"
     "   }\n"
     "   /*\n"
     "      Bounding Summary:\n"
     "         Max x:  10.0\n"
     "             y:  1.0\n"
     "             z:  1.0\n"
     "         Min x:  5.0\n"
     "             y: -1.0\n"
     "             z: -1.0\n"
     "         Ctr x:  7.5\n"
     "             y:  0.0\n"
     "             z:  0.0\n"
     "   */\n"},
    // After a box its trailing blank starts the first transform line.
    {"transforms after a box, outer", false, kUnitDot, 1, 0, false, false, true, false,
     "   bounded_by {\n"
     "      box { < -1.0 -1.0 -1.0> < 1.0  1.0  1.0> }\n"
     "          translate < transx1 transy1 transz1 >\n"
     "         scale     < scalex1 scaley1 scalez1 >\n"
     "         translate < transx2 transy2 transz2 >\n"
     "  }\n"},
    {"transforms after a box, nested", true, kUnitDot, 1, 0, false, false, true, false,
     "      bounded_by {\n"
     "         box { < -1.0 -1.0 -1.0> < 1.0  1.0  1.0> }\n"
     "             translate < transx1 transy1 transz1 >\n"
     "            scale     < scalex1 scaley1 scalez1 >\n"
     "            translate < transx2 transy2 transz2 >\n"
     "     }\n"},
    {"transforms after a quadric, nested", true, kUnitDot, 1, 0, true, false, true, false,
     "      bounded_by {\n"
     "         quadric {\n"
     "            Dot\n"
     "            scale < 1.7  1.7  1.7>\n"
     "            translate < 0.0  0.0  0.0>\n"
     "         }\n"
     "            translate < transx1 transy1 transz1 >\n"
     "            scale     < scalex1 scaley1 scalez1 >\n"
     "            translate < transx2 transy2 transz2 >\n"
     "     }\n"},
    {"transforms after a sphere primitive, outer", false, kUnitDot, 1, 0, true, true, true,
     false,
     "   bounded_by {\n"
     "      sphere { <  0.0  0.0  0.0>  1.7 }\n"
     "         translate < transx1 transy1 transz1 >\n"
     "         scale     < scalex1 scaley1 scalez1 >\n"
     "         translate < transx2 transy2 transz2 >\n"
     "  }\n"},
};

TEST(BoundingVolume, WritesEachShapeToTheByte) {
  for (const VolumeCase& c : kVolumeCases) {
    SCOPED_TRACE(c.name);
    RunOptions options;
    options.precision = c.precision;
    options.fudgePercent = c.fudgePercent;
    options.sphereBounds = c.sphereBounds;
    options.useSpherePrimitives = c.useSpherePrimitives;
    options.preTextureTransforms = c.preTextureTransforms;
    options.boundingSummary = c.boundingSummary;
    SceneText out;
    emitBoundingVolume(out, options, c.nested, c.bounds);
    EXPECT_EQ(out.buffer, c.expected);
  }
}

}  // namespace
}  // namespace zelk
