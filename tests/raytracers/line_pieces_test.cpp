// The line primitives put each line together before appending it; the text
// must be exactly the pieces in order, for any texture name, and a number
// that cannot be written must leave the scene text as it was.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "raytracers/povray10.h"
#include "raytracers/primitives.h"

namespace zelk {
namespace {

TEST(LinePieces, TextureTailHoldsTheNameWhateverItsLength) {
  for (std::size_t length : {std::size_t{0}, std::size_t{12}, std::size_t{1636}, std::size_t{1637},
                             std::size_t{5000}}) {
    const std::string name(length, 'W');
    SceneText out;
    writeText(out, "before\n");
    emitTextureAndClose(out, false, name);
    EXPECT_EQ(out.buffer, "before\n         texture { " + name + " }\n      }\n") << length;
    SceneText withTransforms;
    emitTextureAndClose(withTransforms, true, name);
    EXPECT_EQ(withTransforms.buffer,
              "         translate < transx1 transy1 transz1 >\n"
              "         scale     < scalex1 scaley1 scalez1 >\n"
              "         translate < transx2 transy2 transz2 >\n"
              "         texture { " + name + " }\n      }\n")
        << length;
  }
}

TEST(LinePieces, LinesWithTheWidestNumbersComeWhole) {
  // 1e300 at nine decimals is 310 characters: four of them fill a line.
  SceneText out;
  emitPlaneLine(out, 9, -1e300, 1e300, -1e300, 1e300);
  char number[400];
  std::snprintf(number, sizeof number, "% .9f", 1e300);
  const std::string positive = number;
  std::snprintf(number, sizeof number, "% .9f", -1e300);
  const std::string negative = number;
  EXPECT_EQ(out.buffer,
            "plane { <" + negative + " " + positive + " " + negative + "> " + positive + " }\n");
}

TEST(LinePieces, ANumberThatCannotBeWrittenLeavesTheTextAsItWas) {
  SceneText out;
  writeText(out, "kept\n");
  EXPECT_THROW(emitTranslateLine(out, 6, 1.0, INFINITY, 2.0), NumberOutOfRange);
  EXPECT_THROW(emitSphereLine(out, 6, 1.0, 2.0, 3.0, NAN), NumberOutOfRange);
  EXPECT_THROW(emitBracketVector(out, 6, 1.0, 2.0, -INFINITY), NumberOutOfRange);
  EXPECT_EQ(out.buffer, "kept\n");
}

}  // namespace
}  // namespace zelk
