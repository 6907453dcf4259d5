/*
 * Compares the text written for one dot in the PovRay, Vivid and PolyRay dialects with expected
 * strings, byte for byte, and checks that an infinite radius ends in an exception. Rows of a table
 * fill a fresh RunOptions, the dot is written into an empty SceneText, and its buffer is compared
 * with the row's text. PovRay rows go straight to emitPovRay10Dot, while the others reach writeDot
 * through withLanguage, so a row can carry a flag that its path does not read.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "assembly/scene_language.h"

namespace zelk {
namespace {

// Rows initialise this by position, so the order of the members is part of the table: exchanging
// two neighbouring flags would still compile and quietly change what the rows test.
struct DotCase {
  const char* name;
  OutputDialect dialect;
  // True expects the centre and radius inside a sphere; false expects a quadric Dot placed by
  // scale and translate lines.
  bool spherePrimitives;
  bool preTextureTransforms;
  const char* textureName;
  // Digits after the decimal point. They affect only the printed text, not the choice of lines: a
  // radius of 1.0000001 at precision 2 prints as 1.00, yet its scale line is still expected.
  int precision;
  DotPoint dot;
  // Read only on the PovRay path, where true expects the object block with its texture and false
  // the bare shape.
  bool wrapped;
  // Read only on the writeDot path, where it selects the DotRole.
  bool isFirstDot;
  std::string expected;
};

// Scale stands before translate because POV-Ray applies transformations in written order. With
// radius 0.5 and centre 1 2 3, the reverse order would shrink the centre too, to 0.5 1 1.5.
const std::vector<DotCase> dotCases = {
    {"quadric unit dot at the origin needs no transform", OutputDialect::PovRay, false, false,
     "ZELK_Texture", 6, {0, 0, 0, 1}, true, false,
     "      object {\n"
     "         quadric {\n"
     "            Dot\n"
     "         }\n"
     "         texture { ZELK_Texture }\n"
     "      }\n"},
    {"quadric dot scaled and moved", OutputDialect::PovRay, false, false, "ZELK_Texture", 2,
     {1, 2, 3, 0.5}, true, false,
     "      object {\n"
     "         quadric {\n"
     "            Dot\n"
     "            scale     < 0.50  0.50  0.50>\n"
     "            translate < 1.00  2.00  3.00>\n"
     "         }\n"
     "         texture { ZELK_Texture }\n"
     "      }\n"},
    {"sphere primitive", OutputDialect::PovRay, true, false, "ZELK_Texture", 2, {1, 2, 3, 0.5},
     true, false,
     "      object {\n"
     "         sphere { < 1.00  2.00  3.00>  0.50 }\n"
     "         texture { ZELK_Texture }\n"
     "      }\n"},
    {"sphere primitive writes a radius of 1", OutputDialect::PovRay, true, false, "ZELK_Texture",
     1, {0, 0, 0, 1}, false, false, "         sphere { < 0.0  0.0  0.0>  1.0 }\n"},
    {"unwrapped quadric has no object block", OutputDialect::PovRay, false, false, "ZELK_Texture",
     2, {1, 2, 3, 0.5}, false, false,
     "         quadric {\n"
     "            Dot\n"
     "            scale     < 0.50  0.50  0.50>\n"
     "            translate < 1.00  2.00  3.00>\n"
     "         }\n"},
    {"a radius just above 1 still scales", OutputDialect::PovRay, false, false, "ZELK_Texture", 2,
     {0, 0, 0, 1.0000001}, false, false,
     "         quadric {\n"
     "            Dot\n"
     "            scale     < 1.00  1.00  1.00>\n"
     "         }\n"},
    {"a tiny offset still moves", OutputDialect::PovRay, false, false, "ZELK_Texture", 2,
     {0, 0, 1e-300, 1}, false, false,
     "         quadric {\n"
     "            Dot\n"
     "            translate < 0.00  0.00  0.00>\n"
     "         }\n"},
    {"negative zeros count as the origin", OutputDialect::PovRay, false, false, "ZELK_Texture", 2,
     {-0.0, -0.0, -0.0, 1}, false, false,
     "         quadric {\n"
     "            Dot\n"
     "         }\n"},
    // POV-Ray would turn a zero scale into 1 and draw a unit sphere.
    {"a quadric dot of radius 0 writes nothing", OutputDialect::PovRay, false, false,
     "ZELK_Texture", 0, {1, 2, 3, 0}, true, false, ""},
    {"a radius that only prints as 0 still scales", OutputDialect::PovRay, false, false,
     "ZELK_Texture", 0, {0, 0, 0, 0.3}, false, false,
     "         quadric {\n"
     "            Dot\n"
     "            scale     < 0  0  0>\n"
     "         }\n"},
    {"a sphere primitive of radius 0 is written", OutputDialect::PovRay, true, false,
     "ZELK_Texture", 1, {0, 0, 0, 0}, false, false,
     "         sphere { < 0.0  0.0  0.0>  0.0 }\n"},
    {"placeholder transforms before the texture", OutputDialect::PovRay, false, true, "Gold", 2,
     {0, 0, 0, 1}, true, false,
     "      object {\n"
     "         quadric {\n"
     "            Dot\n"
     "         }\n"
     "         translate < transx1 transy1 transz1 >\n"
     "         scale     < scalex1 scaley1 scalez1 >\n"
     "         translate < transx2 transy2 transz2 >\n"
     "         texture { Gold }\n"
     "      }\n"},
    {"vivid exchanges y and z and names no texture", OutputDialect::Vivid, false, true, "Gold", 2,
     {1, 2, 3, 0.5}, true, true, "sphere = { center = 1.00 3.00 2.00; radius = 0.50; }\n"},
    {"polyray later dot names the run's texture", OutputDialect::PolyRay, false, false, "Gold", 2,
     {1, 2, 3, 0.5}, true, false,
     "object { sphere <1.00, 2.00, 3.00>, 0.50 Gold ZELK_Transform }\n"},
    {"polyray first dot names the run's texture", OutputDialect::PolyRay, false, false, "Gold", 2,
     {1, -2, 3, 0.5}, false, true,
     "object { sphere <1.00, -2.00, 3.00>, 0.50 Gold ZELK_Transform }\n"},
};

TEST(DotWriter, WritesEachFormToTheByte) {
  for (const DotCase& c : dotCases) {
    RunOptions options;
    options.dialect = c.dialect;
    options.useSpherePrimitives = c.spherePrimitives;
    options.preTextureTransforms = c.preTextureTransforms;
    options.textureName = c.textureName;
    options.precision = c.precision;
    SceneText out;
    if (c.dialect == OutputDialect::PovRay) {
      emitPovRay10Dot(out, options, c.dot, c.wrapped);
    } else {
      // The generic parameter lets the callback accept whatever language type withLanguage passes
      // for these options.
      withLanguage(options, [&](auto& language) {
        writeDot(language, out, options, c.dot,
                 c.isFirstDot ? DotRole::FirstOfFile : DotRole::Following);
      });
    }
    // A mismatch does not stop the loop, so the remaining rows still run, and the name tells which
    // one failed.
    EXPECT_EQ(out.buffer, c.expected) << c.name;
  }
}

TEST(DotWriter, NonFiniteValueIsRefusedNotWritten) {
  RunOptions options;
  SceneText out;
  // The centre is finite, so the radius alone can cause the refusal.
  DotPoint dot{0, 0, 0, std::numeric_limits<double>::infinity()};
  EXPECT_THROW(emitPovRay10Dot(out, options, dot, true), NumberOutOfRange);
}

}  // namespace
}  // namespace zelk
