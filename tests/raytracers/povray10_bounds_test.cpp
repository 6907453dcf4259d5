// The POV-Ray 1.0 bounding blocks, to the byte.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "raytracers/povray10.h"

namespace zelk {
namespace {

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
    // The fudge moves each side outward by a tenth of its own distance from
    // the origin; the centre stays put.
    {"fudged box", false, kLongX, 1, 10, false, false, false, false,
     "   bounded_by {\n"
     "      box { <  4.5 -1.1 -1.1> < 11.0  1.1  1.1> }\n"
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
     "      box { <  4.5 -1.1 -1.1> < 11.0  1.1  1.1> }\n"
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
