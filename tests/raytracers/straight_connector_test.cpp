/*
 * Compares the exact text written for a straight connector between two dots in the PovRay, Vivid
 * and PolyRay dialects. A table row supplies the options and the two dots, a helper forces the
 * straight form and collects the text, and the result must equal the row's expected string. Two
 * coinciding dots go through the whole conversion instead, because there the point is that no
 * connector turns up in the finished scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assembly/scene_language.h"
#include "support/conversion.h"
#include "support/connector_writing.h"

namespace zelk {
namespace {

struct StraightCase {
  const char* name;
  OutputDialect dialect;
  int precision;
  // In PovRay this puts three placeholder transform lines before the texture; the Vivid and
  // PolyRay rows that set it show no such lines.
  bool preTextureTransforms;
  DotPoint from;
  DotPoint to;
  std::string expected;
};

// The options come by value, so forcing the straight form leaves the caller's set as it was; the
// texture test uses one set for two calls.
std::string straightText(RunOptions options, const DotPoint& from, const DotPoint& to) {
  // Straight whatever the radii, as under /c1.
  options.cylindersOnly = true;
  SceneText out;
  // The parameter is auto& so that one body serves whichever language object the dialect in
  // options leads to.
  withLanguage(options, [&](auto& language) {
    testing::writeChosenConnector(language, out, options, from, to);
  });
  return out.buffer;
}

// The PovRay connector is a unit cylinder along +x that is scaled, turned and then moved: z 3 to z
// 5 gives the scale 2.00 0.50 0.50 and a turn of -90 about y. A step that changes nothing is left
// out, judged by its value and not its digits, so 1.0000001 still gets a line reading 1.00. Vivid
// points have y and z exchanged: (1, 2, 3) reads 1.00 3.00 2.00.
const std::vector<StraightCase> straightCases = {
    {"povray cylinder along +z", OutputDialect::PovRay, 2, false, {1, 2, 3, 0.5}, {1, 2, 5, 0.5},
     "      object {\n"
     "         Connector_1\n"
     "         scale     < 2.00  0.50  0.50>\n"
     "         rotate    < 0.00 -90.00  0.00>\n"
     "         translate < 1.00  2.00  3.00>\n"
     "         texture { ZELK_Texture }\n"
     "      }\n"},
    {"vivid cone along +z", OutputDialect::Vivid, 2, false, {1, 2, 3, 0.5}, {1, 2, 5, 0.5},
     "cone = { base = 1.00 3.00 2.00; base_radius = 0.50; apex = 1.00 5.00 2.00; "
     "apex_radius = 0.50; }\n"},
    {"polyray cone along +z", OutputDialect::PolyRay, 2, false, {1, 2, 3, 0.5}, {1, 2, 5, 0.5},
     "object { cone <1.00, 2.00, 3.00>, 0.50, <1.00, 2.00, 5.00>, 0.50 ZELK_Texture "
     "ZELK_Transform  }\n"},
    {"unit cylinder needs no transform", OutputDialect::PovRay, 2, false, {0, 0, 0, 1},
     {1, 0, 0, 1},
     "      object {\n"
     "         Connector_1\n"
     "         texture { ZELK_Texture }\n"
     "      }\n"},
    {"a length just above 1 still scales", OutputDialect::PovRay, 2, false, {0, 0, 0, 1},
     {1.0000001, 0, 0, 1},
     "      object {\n"
     "         Connector_1\n"
     "         scale     < 1.00  1.00  1.00>\n"
     "         texture { ZELK_Texture }\n"
     "      }\n"},
    {"straight up turns about z only", OutputDialect::PovRay, 1, false, {0, 0, 0, 1},
     {0, 3, 0, 1},
     "      object {\n"
     "         Connector_1\n"
     "         scale     < 3.0  1.0  1.0>\n"
     "         rotate    < 0.0  0.0  90.0>\n"
     "         texture { ZELK_Texture }\n"
     "      }\n"},
    {"povray radius is the current dot's", OutputDialect::PovRay, 2, true, {0, 0, 0, 0.5},
     {2, 0, 0, 1.5},
     "      object {\n"
     "         Connector_1\n"
     "         scale     < 2.00  0.50  0.50>\n"
     "         translate < transx1 transy1 transz1 >\n"
     "         scale     < scalex1 scaley1 scalez1 >\n"
     "         translate < transx2 transy2 transz2 >\n"
     "         texture { ZELK_Texture }\n"
     "      }\n"},
    {"vivid ends keep their own radii", OutputDialect::Vivid, 2, true, {0, 0, 0, 0.5},
     {2, 0, 0, 1.5},
     "cone = { base = 0.00 0.00 0.00; base_radius = 0.50; apex = 2.00 0.00 0.00; "
     "apex_radius = 1.50; }\n"},
    {"polyray ends keep their own radii", OutputDialect::PolyRay, 2, true, {0, 0, 0, 0.5},
     {2, 0, 0, 1.5},
     "object { cone <0.00, 0.00, 0.00>, 0.50, <2.00, 0.00, 0.00>, 1.50 ZELK_Texture "
     "ZELK_Transform  }\n"},
};

TEST(StraightConnector, WritesEachFormToTheByte) {
  for (const StraightCase& c : straightCases) {
    RunOptions options;
    options.dialect = c.dialect;
    options.precision = c.precision;
    options.preTextureTransforms = c.preTextureTransforms;
    EXPECT_EQ(straightText(options, c.from, c.to), c.expected) << c.name;
  }
}

TEST(StraightConnector, TextureNameIsWrittenVerbatim) {
  RunOptions options;
  options.precision = 0;
  options.textureName = "My_Gold";
  options.dialect = OutputDialect::PovRay;
  EXPECT_NE(straightText(options, {0, 0, 0, 1}, {1, 0, 0, 1}).find("texture { My_Gold }\n"),
            std::string::npos);
  options.dialect = OutputDialect::PolyRay;
  EXPECT_EQ(straightText(options, {0, 0, 0, 1}, {1, 0, 0, 1}),
            "object { cone <0, 0, 0>, 1, <1, 0, 0>, 1 My_Gold ZELK_Transform  }\n");
}

// Two dots at one place: the segment has no direction to draw it in.
TEST(StraightConnector, SegmentOfLengthZeroGetsNothing) {
  for (OutputDialect dialect :
       {OutputDialect::PovRay, OutputDialect::Vivid, OutputDialect::PolyRay}) {
    RunOptions options;
    options.dialect = dialect;
    options.connectorsOnly = true;
    const testing::Conversion result = testing::convertText("1 2 3 0.5\n1 2 3 0.5\n", options);
    // Coinciding dots are valid input: the conversion must succeed and merely leave the connector
    // out.
    ASSERT_FALSE(result.failed);
    // The line break and six spaces match the name as it stands inside an object block, where an
    // indented line follows, and not a mention followed by other text.
    EXPECT_EQ(result.scene.find("Connector_1\n      "), std::string::npos);
    // One search covers both other dialects, which write "cone = {" and "object { cone <".
    EXPECT_EQ(result.scene.find("cone "), std::string::npos) << static_cast<int>(dialect);
  }
}

}  // namespace
}  // namespace zelk
