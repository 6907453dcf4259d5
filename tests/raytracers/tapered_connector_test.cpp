/*
 * Checks the connector drawn between spheres of different radius, a cone cut off at the circles
 * where it touches both. The tests work at two levels: the numbers of the shape computed from two
 * dots and their distance, and the text that each dialect makes of them at a given precision. The
 * text tests share a helper that writes nothing unless the segment has a length and its shape is
 * drawable. Expected strings for PovRay are put together from a common clipped cone, the
 * transforms of the case and a common ending.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "assembly/scene_language.h"
#include "support/connector_writing.h"

namespace zelk {
namespace {

// An empty result means that no cone exists. Any other result is what writeChosenConnector picked,
// which in PovRay can be the cylinder when the precision is too coarse for the slope.
std::string taperedText(const RunOptions& options, const DotPoint& from, const DotPoint& to) {
  // As scene assembly does: a cone only for a segment that has a length and
  // a cone touching both spheres.
  SceneText out;
  const SegmentGeometry geometry = computeSegmentGeometry(from, to);
  // The comparison is exact: a tiny length that is not 0 goes on to the shape, which then decides.
  if (geometry.length == 0) return "";
  // This shape only decides whether to write at all; the writer below gets the two dots and not
  // these values.
  const TaperedShape shape = computeTaperedShape(from, to, geometry.length);
  if (!shape.drawable) return "";
  withLanguage(options, [&](auto& language) {
    testing::writeChosenConnector(language, out, options, from, to);
  });
  return out.buffer;
}

RunOptions optionsFor(OutputDialect dialect, int precision) {
  RunOptions options;
  options.dialect = dialect;
  options.precision = precision;
  return options;
}

// The clipped cone between the rims of the spheres of radius 2 and 1, five
// apart, common to the narrowing and widening examples.
const std::string clippedCone2 =
    "      object {\n"
    "         quadric { Connector_2 }\n"
    "         clipped_by {\n"
    "            plane { < 1.00  0.00  0.00>  1.96 }\n"
    "            plane { < 1.00  0.00  0.00>  0.98 inverse } \n"
    "         }\n";
// Kept apart from the clipped cone because the transforms of each case go between the two.
const std::string textureClose =
    "         texture { ZELK_Texture }\n"
    "      }\n";

struct TaperedCase {
  const char* name;
  OutputDialect dialect;
  int precision;
  DotPoint from;
  DotPoint to;
  std::string expected;
};

const std::vector<TaperedCase> taperedCases = {
    {"narrowing, povray", OutputDialect::PovRay, 2, {0, 0, 0, 2}, {5, 0, 0, 1},
     clippedCone2 +
         "         translate <-1.96  0.00  0.00>\n"
         "         scale     < 4.90  1.00  1.00>\n"
         "         translate <-0.40  0.00  0.00>\n"
         "         rotate    < 0.00  180.00  0.00>\n" +
         textureClose},
    {"narrowing, vivid", OutputDialect::Vivid, 2, {0, 0, 0, 2}, {5, 0, 0, 1},
     "cone = { base = 0.40 0.00 0.00; base_radius = 1.96; apex = 5.20 0.00 0.00; "
     "apex_radius = 0.98; }\n"},
    {"narrowing, polyray", OutputDialect::PolyRay, 2, {0, 0, 0, 2}, {5, 0, 0, 1},
     "object { cone <0.40, 0.00, 0.00>, 1.96, <5.20, 0.00, 0.00>, 0.98 ZELK_Texture "
     "ZELK_Transform  }\n"},
    {"widening, povray", OutputDialect::PovRay, 2, {0, 0, 0, 1}, {5, 0, 0, 2},
     clippedCone2 +
         "         translate <-0.98  0.00  0.00>\n"
         "         scale     < 4.90  1.00  1.00>\n"
         "         translate <-0.20  0.00  0.00>\n" +
         textureClose},
    {"widening, vivid", OutputDialect::Vivid, 2, {0, 0, 0, 1}, {5, 0, 0, 2},
     "cone = { base = -0.20 0.00 0.00; base_radius = 0.98; apex = 4.60 0.00 0.00; "
     "apex_radius = 1.96; }\n"},
    {"widening, polyray", OutputDialect::PolyRay, 2, {0, 0, 0, 1}, {5, 0, 0, 2},
     "object { cone <-0.20, 0.00, 0.00>, 0.98, <4.60, 0.00, 0.00>, 1.96 ZELK_Texture "
     "ZELK_Transform  }\n"},
    {"widening along +z, povray", OutputDialect::PovRay, 2, {1, 2, 3, 1}, {1, 2, 8, 2},
     clippedCone2 +
         "         translate <-0.98  0.00  0.00>\n"
         "         scale     < 4.90  1.00  1.00>\n"
         "         translate <-0.20  0.00  0.00>\n"
         "         rotate    < 0.00 -90.00  0.00>\n"
         "         translate < 1.00  2.00  3.00>\n" +
         textureClose},
    {"widening along +z, vivid", OutputDialect::Vivid, 2, {1, 2, 3, 1}, {1, 2, 8, 2},
     "cone = { base = 1.00 2.80 2.00; base_radius = 0.98; apex = 1.00 7.60 2.00; "
     "apex_radius = 1.96; }\n"},
    {"widening along +z, polyray", OutputDialect::PolyRay, 2, {1, 2, 3, 1}, {1, 2, 8, 2},
     "object { cone <1.00, 2.00, 2.80>, 0.98, <1.00, 2.00, 7.60>, 1.96 ZELK_Texture "
     "ZELK_Transform  }\n"},
    {"narrowing straight up, povray", OutputDialect::PovRay, 2, {0, 0, 0, 2}, {0, 5, 0, 1},
     clippedCone2 +
         "         translate <-1.96  0.00  0.00>\n"
         "         scale     < 4.90  1.00  1.00>\n"
         "         translate <-0.40  0.00  0.00>\n"
         "         rotate    < 0.00  180.00  0.00>\n"
         "         rotate    < 0.00  0.00  90.00>\n" +
         textureClose},
    {"narrowing straight up, vivid", OutputDialect::Vivid, 2, {0, 0, 0, 2}, {0, 5, 0, 1},
     "cone = { base = 0.00 0.00 0.40; base_radius = 1.96; apex = 0.00 0.00 5.20; "
     "apex_radius = 0.98; }\n"},
    {"narrowing straight up, polyray", OutputDialect::PolyRay, 2, {0, 0, 0, 2}, {0, 5, 0, 1},
     "object { cone <0.00, 0.40, 0.00>, 1.96, <0.00, 5.20, 0.00>, 0.98 ZELK_Texture "
     "ZELK_Transform  }\n"},

    // A dot of radius 0 is the apex of the cone from the other dot's rim.
    {"narrowing to a point, povray", OutputDialect::PovRay, 2, {0, 0, 0, 2}, {5, 0, 0, 0},
     "      object {\n"
     "         quadric { Connector_2 }\n"
     "         clipped_by {\n"
     "            plane { < 1.00  0.00  0.00>  1.83 }\n"
     "            plane { < 1.00  0.00  0.00>  0.00 inverse } \n"
     "         }\n"
     "         translate <-1.83  0.00  0.00>\n"
     "         scale     < 2.29  1.00  1.00>\n"
     "         translate <-0.80  0.00  0.00>\n"
     "         rotate    < 0.00  180.00  0.00>\n" +
         textureClose},
    {"narrowing to a point, vivid", OutputDialect::Vivid, 2, {0, 0, 0, 2}, {5, 0, 0, 0},
     "cone = { base = 0.80 0.00 0.00; base_radius = 1.83; apex = 5.00 0.00 0.00; "
     "apex_radius = 0.00; }\n"},
    {"widening from a point, povray", OutputDialect::PovRay, 2, {1, 0, 0, 0}, {6, 0, 0, 2},
     "      object {\n"
     "         quadric { Connector_2 }\n"
     "         clipped_by {\n"
     "            plane { < 1.00  0.00  0.00>  1.83 }\n"
     "            plane { < 1.00  0.00  0.00>  0.00 inverse } \n"
     "         }\n"
     "         scale     < 2.29  1.00  1.00>\n"
     "         translate < 1.00  0.00  0.00>\n" +
         textureClose},
    {"widening from a point, polyray", OutputDialect::PolyRay, 2, {1, 0, 0, 0}, {6, 0, 0, 2},
     "object { cone <1.00, 0.00, 0.00>, 0.00, <5.20, 0.00, 0.00>, 1.83 ZELK_Texture "
     "ZELK_Transform  }\n"},

    // Rounded to whole numbers the rims 2 and 1 with stretch 5 make a frustum
    // 5 long instead of 4.8: POV-Ray gets the cylinder, Vivid keeps its cone.
    {"slope lost in rounding, povray", OutputDialect::PovRay, 0, {0, 0, 0, 2}, {5, 0, 0, 1},
     "      object {\n"
     "         Connector_1\n"
     "         scale     < 5  2  2>\n" +
         textureClose},
    {"slope lost in rounding, vivid", OutputDialect::Vivid, 0, {0, 0, 0, 2}, {5, 0, 0, 1},
     "cone = { base = 0 0 0; base_radius = 2; apex = 5 0 0; apex_radius = 1; }\n"},
    // Rims that print alike would make an unbounded stretch.
    {"rims alike as written, povray", OutputDialect::PovRay, 2, {0, 0, 0, 1.001}, {5, 0, 0, 1},
     "      object {\n"
     "         Connector_1\n"
     "         scale     < 5.00  1.00  1.00>\n" +
         textureClose},
};

TEST(TaperedConnector, WritesEachFormToTheByte) {
  for (const TaperedCase& c : taperedCases)
    EXPECT_EQ(taperedText(optionsFor(c.dialect, c.precision), c.from, c.to), c.expected)
        << c.name;
}

TEST(TaperedConnector, PlaceholderTransformsAndTextureNameFinishTheCone) {
  RunOptions options = optionsFor(OutputDialect::PovRay, 2);
  // The placeholders must follow the cone's own transforms, so that they act on the connector
  // already in its place, and precede the texture.
  options.preTextureTransforms = true;
  options.textureName = "Brass";
  EXPECT_EQ(taperedText(options, {0, 0, 0, 1}, {5, 0, 0, 2}),
            clippedCone2 +
                "         translate <-0.98  0.00  0.00>\n"
                "         scale     < 4.90  1.00  1.00>\n"
                "         translate <-0.20  0.00  0.00>\n"
                "         translate < transx1 transy1 transz1 >\n"
                "         scale     < scalex1 scaley1 scalez1 >\n"
                "         translate < transx2 transy2 transz2 >\n"
                "         texture { Brass }\n"
                "      }\n");
  // The placeholder option is still set here, yet PolyRay shows only its usual ZELK_Transform
  // after the texture name.
  options.dialect = OutputDialect::PolyRay;
  EXPECT_EQ(taperedText(options, {0, 0, 0, 1}, {5, 0, 0, 2}),
            "object { cone <-0.20, 0.00, 0.00>, 0.98, <4.60, 0.00, 0.00>, 1.96 Brass "
            "ZELK_Transform  }\n");
}

// A general segment at full precision, both ways round: every digit follows
// from the formulas taken in their written order.
struct FullPrecisionCase {
  const char* name;
  DotPoint from;
  DotPoint to;
  std::string povRay;
  std::string vivid;
  std::string polyRay;
};

// The two dots differ in x, y, z and radius, so the segment lies along no axis and both the turn
// about z and the turn about y are needed.
const DotPoint skewA{6.12, -5.957, -4.17, 1.537};
const DotPoint skewB{-1.484, 8.884, -2.306, 1.858};

// Swapping the dots keeps the planes and the stretch, since these depend only on which sphere is
// bigger. What changes is the start: the first translate takes the other rim, the inset becomes
// 0.035544509 instead of 0.029403612, and the half turn appears. The direction is reversed, so the
// angle about z changes sign and the one about y goes from -166.226449096 to 13.773550904, which
// is 180 degrees away. Vivid and PolyRay just exchange base and apex.
const std::vector<FullPrecisionCase> fullPrecisionCases = {
    {"widening", skewA, skewB,
     "      object {\n"
     "         quadric { Connector_2 }\n"
     "         clipped_by {\n"
     "            plane { < 1.000000000  0.000000000  0.000000000>  1.857659976 }\n"
     "            plane { < 1.000000000  0.000000000  0.000000000>  1.536718721 inverse } \n"
     "         }\n"
     "         translate <-1.536718721  0.000000000  0.000000000>\n"
     "         scale     < 52.262924175  1.000000000  1.000000000>\n"
     "         translate <-0.029403612  0.000000000  0.000000000>\n"
     "         rotate    < 0.000000000  0.000000000  62.186828644>\n"
     "         rotate    < 0.000000000 -166.226449096  0.000000000>\n"
     "         translate < 6.120000000 -5.957000000 -4.170000000>\n"
     "         texture { ZELK_Texture }\n"
     "      }\n",
     "cone = { base = 6.133324919 -4.173266392 -5.983006722; base_radius = 1.536718721; "
     "apex = -1.467892194 -2.309948573 8.852561815; apex_radius = 1.857659976; }\n",
     "object { cone <6.133324919, -5.983006722, -4.173266392>, 1.536718721, "
     "<-1.467892194, 8.852561815, -2.309948573>, 1.857659976 ZELK_Texture ZELK_Transform  }\n"},
    {"narrowing", skewB, skewA,
     "      object {\n"
     "         quadric { Connector_2 }\n"
     "         clipped_by {\n"
     "            plane { < 1.000000000  0.000000000  0.000000000>  1.857659976 }\n"
     "            plane { < 1.000000000  0.000000000  0.000000000>  1.536718721 inverse } \n"
     "         }\n"
     "         translate <-1.857659976  0.000000000  0.000000000>\n"
     "         scale     < 52.262924175  1.000000000  1.000000000>\n"
     "         translate <-0.035544509  0.000000000  0.000000000>\n"
     "         rotate    < 0.000000000  180.000000000  0.000000000>\n"
     "         rotate    < 0.000000000  0.000000000 -62.186828644>\n"
     "         rotate    < 0.000000000  13.773550904  0.000000000>\n"
     "         translate <-1.484000000  8.884000000 -2.306000000>\n"
     "         texture { ZELK_Texture }\n"
     "      }\n",
     "cone = { base = -1.467892194 -2.309948573 8.852561815; base_radius = 1.857659976; "
     "apex = 6.133324919 -4.173266392 -5.983006722; apex_radius = 1.536718721; }\n",
     "object { cone <-1.467892194, 8.852561815, -2.309948573>, 1.857659976, "
     "<6.133324919, -5.983006722, -4.173266392>, 1.536718721 ZELK_Texture ZELK_Transform  }\n"},
};

TEST(TaperedConnector, FullPrecisionDigitsInEveryDialect) {
  for (const FullPrecisionCase& c : fullPrecisionCases) {
    EXPECT_EQ(taperedText(optionsFor(OutputDialect::PovRay, 9), c.from, c.to), c.povRay)
        << c.name;
    EXPECT_EQ(taperedText(optionsFor(OutputDialect::Vivid, 9), c.from, c.to), c.vivid) << c.name;
    EXPECT_EQ(taperedText(optionsFor(OutputDialect::PolyRay, 9), c.from, c.to), c.polyRay)
        << c.name;
  }
}

// Radii 2 and 1 at distance 5 give values that can be checked by hand. Those that come out exactly
// are compared for equality, those with a rounded sum or a square root within a small tolerance.
TEST(TaperedShape, WorkedExampleValues) {
  TaperedShape s = computeTaperedShape({0, 0, 0, 2}, {5, 0, 0, 1}, 5);
  ASSERT_TRUE(s.drawable);
  EXPECT_TRUE(s.narrowing);
  EXPECT_EQ(s.bigRadius, 2);
  EXPECT_EQ(s.smallRadius, 1);
  // The cone's tip lies beyond the small sphere: 1 * 5 / (2 - 1) = 5 from its centre, and so 10
  // from the centre of the big one.
  EXPECT_EQ(s.apexGap, 5);
  EXPECT_EQ(s.apexDistance, 10);
  // An inset is how far a rim lies from its sphere's centre along the axis: 2 * 1 / 5 = 0.4 for
  // the big sphere and 1 * 1 / 5 = 0.2 for the small one.
  EXPECT_EQ(s.bigInset, 0.4);
  EXPECT_EQ(s.smallInset, 0.2);
  // Both rims are shifted towards the tip, so the length is 5 - 0.4 + 0.2.
  EXPECT_NEAR(s.frustumLength, 4.8, 1e-15);
  // A rim is a circle on its sphere, so its radius is the root of 2 * 2 - 0.4 * 0.4 = 3.84, about
  // 1.96.
  EXPECT_NEAR(s.bigRim, 0.8 * std::sqrt(6.0), 1e-15);
  EXPECT_NEAR(s.smallRim, 0.4 * std::sqrt(6.0), 1e-15);
  // The stretch is the frustum's length over the difference of the rims: 4.8 / 0.98 is about 4.9.
  // Dividing two rounded values is why the tolerance is wider here.
  EXPECT_NEAR(s.stretch, 2 * std::sqrt(6.0), 1e-14);

  // With the dots exchanged the shape must sort them into big and small again. Only the direction
  // differs, so the stretch has to agree to the last bit.
  TaperedShape reverse = computeTaperedShape({0, 0, 0, 1}, {5, 0, 0, 2}, 5);
  EXPECT_FALSE(reverse.narrowing);
  EXPECT_EQ(reverse.bigRadius, 2);
  EXPECT_EQ(reverse.smallRadius, 1);
  EXPECT_EQ(reverse.stretch, s.stretch);
}

TEST(TaperedShape, EachValueTakesItsFormulaInWrittenOrder) {
  // Regrouping any formula (say small * length / difference, or the frustum
  // as length - (bigInset - smallInset)) changes at least one of these bits.
  const DotPoint from{1.894, -8.5, 8.449, 1.596};
  // The radii differ by just 0.072, which puts the tip far away and makes the results sensitive to
  // the order of rounding.
  const DotPoint to{-1.789, 5.419, 1.132, 1.524};
  SegmentGeometry geometry = computeSegmentGeometry(from, to);
  // The length feeds the formulas checked below, so if it were off by one bit the later mismatches
  // would say nothing about them; the test stops here instead.
  ASSERT_EQ(geometry.length, 0x1.0268d076d6d1fp+4);
  TaperedShape s = computeTaperedShape(from, to, geometry.length);
  ASSERT_TRUE(s.drawable);
  EXPECT_TRUE(s.narrowing);
  // Hexadecimal literals give the double bit for bit. This one is about 341.85, from 1.524 * 16.15
  // / 0.072.
  EXPECT_EQ(s.apexGap, 0x1.55daa91d36dabp+8);
  EXPECT_EQ(s.apexDistance, 0x1.66013624a447dp+8);
  EXPECT_EQ(s.bigInset, 0x1.d24a783870d59p-8);
  EXPECT_EQ(s.smallInset, 0x1.bd4155ecc06f9p-8);
  EXPECT_EQ(s.frustumLength, 0x1.02677fe4b216ep+4);
  EXPECT_EQ(s.bigRim, 0x1.98926aa7c9628p+0);
  EXPECT_EQ(s.smallRim, 0x1.8623df1b67c23p+0);
  EXPECT_EQ(s.stretch, 0x1.c09f7ea46b453p+7);
}

// A radius of 0 is accepted as the small end, unlike a negative one: its centre is the tip, so its
// gap, inset and rim are all exactly 0.
TEST(TaperedShape, PointDotIsTheApex) {
  TaperedShape s = computeTaperedShape({0, 0, 0, 2}, {5, 0, 0, 0}, 5);
  ASSERT_TRUE(s.drawable);
  EXPECT_EQ(s.apexGap, 0);
  EXPECT_EQ(s.apexDistance, 5);
  // With a small radius of 0 the difference is the whole big radius: 2 * 2 / 5 = 0.8.
  EXPECT_EQ(s.bigInset, 0.8);
  EXPECT_EQ(s.smallInset, 0);
  EXPECT_EQ(s.smallRim, 0);
  EXPECT_EQ(s.frustumLength, 5 - 0.8);
  // Written as a calculation and not as 1.833 because the comparison is exact and needs the same
  // rounding steps.
  EXPECT_EQ(s.bigRim, std::sqrt(2.0 * 2.0 - 0.8 * 0.8));
}

// The check takes the stretch and both rims as they will be printed, multiplies the stretch by the
// difference of the rims and compares the product with the true frustum length.
TEST(TaperedShape, WrittenSlopeCheckUsesTheRoundedNumbers) {
  TaperedShape s = computeTaperedShape({0, 0, 0, 2}, {5, 0, 0, 1}, 5);
  // The frustum is 4.8 long; 1 % of it is 0.048.
  EXPECT_TRUE(writtenShapeKeepsSlope(s, 3));   // 4.899 * 0.980 = 4.80102
  // The product is only 0.002 too long, so the table's cases for these radii at two decimals stay
  // cones.
  EXPECT_TRUE(writtenShapeKeepsSlope(s, 2));   // 4.90 * 0.98 = 4.802
  // The rims 1.96 and 0.98 print as 2.0 and 1.0. The product is 0.1 too long, about twice what is
  // allowed.
  EXPECT_FALSE(writtenShapeKeepsSlope(s, 1));  // 4.9 * 1.0 = 4.9
  // These are the dots and the precision for which the table expects PovRay to write a cylinder.
  EXPECT_FALSE(writtenShapeKeepsSlope(s, 0));  // 5 * 1 = 5
}

// Segments for which no cone touches both spheres as a frustum between them.
struct NoConeCase {
  const char* name;
  DotPoint from;
  DotPoint to;
};

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// A cone touching both spheres needs a distance greater than the difference of the radii. With
// radii 3 and 1, distance 1 is too short and distance 2 is the limit, where the circles of contact
// shrink to one point. Equal radii give a difference of 0 and no tip. In the last two rows the
// input is finite but the arithmetic is not: 1e200 squared and a length of 2e308 both exceed the
// largest double, about 1.8e308.
const std::vector<NoConeCase> noConeCases = {
    {"same centre", {1, 2, 3, 2}, {1, 2, 3, 1}},
    {"small sphere inside the big one", {0, 0, 0, 3}, {1, 0, 0, 1}},
    {"small sphere touching the big one from inside", {0, 0, 0, 3}, {2, 0, 0, 1}},
    {"big sphere around a later small one", {0, 0, 0, 1}, {0, 0, 1.5, 3}},
    {"negative radius", {0, 0, 0, 2}, {5, 0, 0, -1}},
    {"negative radius at the start", {0, 0, 0, -1}, {5, 0, 0, 2}},
    {"point dot on the big sphere", {0, 0, 0, 2}, {2, 0, 0, 0}},
    {"point dot inside the big sphere", {0, 0, 0, 2}, {0, 1, 0, 0}},
    {"radius not a number", {0, 0, 0, 2}, {5, 0, 0, nan}},
    {"infinite radius", {0, 0, 0, inf}, {5, 0, 0, 1}},
    {"radii equal after all", {0, 0, 0, 1}, {5, 0, 0, 1}},
    {"both radii zero", {0, 0, 0, 0}, {5, 0, 0, 0}},
    {"squares beyond doubles", {0, 0, 0, 1e200}, {1e201, 0, 0, 1e199}},
    {"segment beyond doubles", {-1e308, 0, 0, 2}, {1e308, 0, 0, 1}},
};

TEST(TaperedConnector, SegmentWithoutAConeGetsNothing) {
  for (const NoConeCase& c : noConeCases) {
    SegmentGeometry geometry = computeSegmentGeometry(c.from, c.to);
    // Called directly, without the length test in taperedText, so for dots with the same centre
    // the shape itself has to refuse the length 0.
    EXPECT_FALSE(computeTaperedShape(c.from, c.to, geometry.length).drawable) << c.name;
    for (OutputDialect dialect :
         {OutputDialect::PovRay, OutputDialect::Vivid, OutputDialect::PolyRay})
      EXPECT_EQ(taperedText(optionsFor(dialect, 6), c.from, c.to), "")
          << c.name << " in dialect " << static_cast<int>(dialect);
  }
}

}  // namespace
}  // namespace zelk
