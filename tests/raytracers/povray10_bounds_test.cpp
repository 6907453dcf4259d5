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
  // Shifts the block three columns to the right: `bounded_by` goes from 3 leading blanks to 6, its
  // shape from 6 to 9. It is passed to emitBoundingVolume as an argument, not as a run option.
  bool nested = false;
  // The bounds before any fudge. emitBoundingVolume enlarges them itself, so a case gives the
  // plain box even where its expected text shows bigger numbers.
  BoundsBox bounds{};
  // Decimals of the written numbers, which are rounded: half the diagonal of the unit box, sqrt(3)
  // = 1.73205, reads 1.73 at 2 and 1.7 at 1.
  int precision = 6;
  // A percentage, not a fraction. With a sphere only the radius grows: for bounds from 5 to 10 and
  // a fudge of 10 the centre stays at 7.5, not at 7.75, the middle of the enlarged sides 4.5 and
  // 11.
  double fudgePercent = 0;
  // Replaces the box by the sphere through its corners: centre in the middle, radius half the
  // diagonal. The closing brace of the block then stands one column further left than after a
  // plain box.
  bool sphereBounds = false;
  // Chooses between a one-line `sphere` and a `quadric` that scales Dot by the radius and moves it
  // to the centre. It has no effect unless sphereBounds is set too.
  bool useSpherePrimitives = false;
  // Puts the three placeholder transform lines after the shape, inside the block. A box's closing
  // brace then also moves one column left, from three blanks to two in an outer block.
  bool preTextureTransforms = false;
  // Adds the limits and the centre as a scene comment after the closing brace, so the bounding
  // itself does not change.
  bool boundingSummary = false;
  std::string expected;
};

// The box around a sphere of radius 1 at the origin, so its centre is 0 and its half diagonal
// sqrt(3). Designated initializers must follow the order in which BoundsBox declares its fields.
const BoundsBox kUnitDot{.maxX = 1, .minX = -1, .maxY = 1, .minY = -1, .maxZ = 1, .minZ = -1};
// Off the origin in x only, with sides at different distances from it. That tells a fudge measured
// from the origin (5 to 4.5, 10 to 11) from one that would move both sides by the same amount.
const BoundsBox kLongX{.maxX = 10, .minX = 5, .maxY = 1, .minY = -1, .maxZ = 1, .minZ = -1};

// Fits only cases at 6 decimals with kUnitDot. Numbers that are not negative carry a blank where
// the minus sign would stand, which keeps the columns aligned. It must be defined before
// kVolumeCases, which copies it while being initialized.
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

// A case names only the fields that differ from the defaults in VolumeCase, in the order of their
// declaration. An omitted flag is therefore off and an omitted precision is 6.
const std::vector<VolumeCase> kVolumeCases = {
    {.name = "box nested", .nested = true, .bounds = kUnitDot, .precision = 6,
     .expected =
     "      bounded_by {\n"
     "         box { < -1.000000 -1.000000 -1.000000> < 1.000000  1.000000  1.000000> }\n"
     "      }\n"},
    {.name = "box outer", .bounds = kUnitDot, .precision = 6,
     .expected =
     "   bounded_by {\n"
     "      box { < -1.000000 -1.000000 -1.000000> < 1.000000  1.000000  1.000000> }\n"
     "   }\n"},
    {.name = "box with sphere primitives but no sphere bounds", .nested = true, .bounds = kUnitDot,
     .precision = 2, .useSpherePrimitives = true,
     .expected =
     "      bounded_by {\n"
     "         box { < -1.00 -1.00 -1.00> < 1.00  1.00  1.00> }\n"
     "      }\n"},
    {.name = "sphere primitive nested", .nested = true, .bounds = kUnitDot, .precision = 2,
     .sphereBounds = true, .useSpherePrimitives = true,
     .expected =
     "      bounded_by {\n"
     "         sphere { <  0.00  0.00  0.00>  1.73 }\n"
     "     }\n"},
    {.name = "sphere primitive outer", .bounds = kUnitDot, .precision = 2, .sphereBounds = true,
     .useSpherePrimitives = true,
     .expected =
     "   bounded_by {\n"
     "      sphere { <  0.00  0.00  0.00>  1.73 }\n"
     "  }\n"},
    {.name = "quadric sphere nested", .nested = true, .bounds = kUnitDot, .precision = 2,
     .sphereBounds = true,
     .expected =
     "      bounded_by {\n"
     "         quadric {\n"
     "            Dot\n"
     "            scale < 1.73  1.73  1.73>\n"
     "            translate < 0.00  0.00  0.00>\n"
     "         }\n"
     "     }\n"},
    {.name = "quadric sphere outer", .bounds = kUnitDot, .precision = 2, .sphereBounds = true,
     .expected =
     "   bounded_by {\n"
     "      quadric {\n"
     "         Dot\n"
     "         scale < 1.73  1.73  1.73>\n"
     "         translate < 0.00  0.00  0.00>\n"
     "      }\n"
     "  }\n"},
    // The fudge moves each side outward by a tenth of its own distance from
    // the origin; the centre stays put.
    {.name = "fudged box", .bounds = kLongX, .precision = 1, .fudgePercent = 10,
     .expected =
     "   bounded_by {\n"
     "      box { <  4.5 -1.1 -1.1> < 11.0  1.1  1.1> }\n"
     "   }\n"},
    // Radius sqrt(2.5² + 1 + 1) = 2.8723, enlarged by a tenth to 3.1595.
    {.name = "fudged sphere", .bounds = kLongX, .precision = 2, .fudgePercent = 10,
     .sphereBounds = true, .useSpherePrimitives = true,
     .expected =
     "   bounded_by {\n"
     "      sphere { <  7.50  0.00  0.00>  3.16 }\n"
     "  }\n"},
    {.name = "summary outer", .bounds = kUnitDot, .precision = 6, .boundingSummary = true,
     .expected =
     "   bounded_by {\n"
     "      box { < -1.000000 -1.000000 -1.000000> < 1.000000  1.000000  1.000000> }\n"
     "   }\n" +
         kUnitSummary},
    {.name = "summary nested indents its first line only", .nested = true, .bounds = kUnitDot,
     .precision = 6, .boundingSummary = true,
     .expected =
     "      bounded_by {\n"
     "         box { < -1.000000 -1.000000 -1.000000> < 1.000000  1.000000  1.000000> }\n"
     "      }\n"
     "   " +
         kUnitSummary},
    {.name = "summary shows the bounds before the fudge", .bounds = kLongX, .precision = 1,
     .fudgePercent = 10, .boundingSummary = true,
     .expected =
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
    {.name = "transforms after a box, outer", .bounds = kUnitDot, .precision = 1,
     .preTextureTransforms = true,
     .expected =
     "   bounded_by {\n"
     "      box { < -1.0 -1.0 -1.0> < 1.0  1.0  1.0> }\n"
     "          translate < transx1 transy1 transz1 >\n"
     "         scale     < scalex1 scaley1 scalez1 >\n"
     "         translate < transx2 transy2 transz2 >\n"
     "  }\n"},
    {.name = "transforms after a box, nested", .nested = true, .bounds = kUnitDot, .precision = 1,
     .preTextureTransforms = true,
     .expected =
     "      bounded_by {\n"
     "         box { < -1.0 -1.0 -1.0> < 1.0  1.0  1.0> }\n"
     "             translate < transx1 transy1 transz1 >\n"
     "            scale     < scalex1 scaley1 scalez1 >\n"
     "            translate < transx2 transy2 transz2 >\n"
     "     }\n"},
    {.name = "transforms after a quadric, nested", .nested = true, .bounds = kUnitDot,
     .precision = 1, .sphereBounds = true, .preTextureTransforms = true,
     .expected =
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
    {.name = "transforms after a sphere primitive, outer", .bounds = kUnitDot, .precision = 1,
     .sphereBounds = true, .useSpherePrimitives = true, .preTextureTransforms = true,
     .expected =
     "   bounded_by {\n"
     "      sphere { <  0.0  0.0  0.0>  1.7 }\n"
     "         translate < transx1 transy1 transz1 >\n"
     "         scale     < scalex1 scaley1 scalez1 >\n"
     "         translate < transx2 transy2 transz2 >\n"
     "  }\n"},
};

// Runs the table through emitBoundingVolume with options and output made anew for each case, so no
// case depends on the one before. A mismatch does not stop the loop, and one run reports every
// case that differs.
TEST(BoundingVolume, WritesEachShapeToTheByte) {
  for (const VolumeCase& c : kVolumeCases) {
    SCOPED_TRACE(c.name);
    // Options that VolumeCase does not hold keep their RunOptions defaults. A new field in
    // VolumeCase needs its own assignment here, or the cases that set it run as if they had not.
    RunOptions options;
    options.precision = c.precision;
    options.fudgePercent = c.fudgePercent;
    options.sphereBounds = c.sphereBounds;
    options.useSpherePrimitives = c.useSpherePrimitives;
    options.preTextureTransforms = c.preTextureTransforms;
    options.boundingSummary = c.boundingSummary;
    SceneText out;
    emitBoundingVolume(out, options, c.nested, c.bounds);
    // Compares the whole buffer, so extra text before or after the block fails as well as a wrong
    // number or blank.
    EXPECT_EQ(out.buffer, c.expected);
  }
}

}  // namespace
}  // namespace zelk
