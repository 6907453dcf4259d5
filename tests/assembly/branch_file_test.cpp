// Branches of ZELK 2 files through the whole conversion: the pieces a file
// of "mark" and "from" makes, against the same pieces written out by hand;
// the bounds around a branch; and every fault with its line.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assembly/error_cases.h"
#include "support/conversion.h"
#include "support/piece_bounds.h"

namespace zelk::testing {
namespace {

std::size_t countOf(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
  return count;
}

/// A trunk of two dots forking in two at its top, and a third branch from
/// its foot: every connector a cylinder of radius 1.
const std::string fork =
    ";zelk 2\n0 0 0 1\nmark root\n0 3 0 1\nmark fork\n2 3 0 1\nfrom fork\n-2 3 0 1\n"
    "from root\n0 -2 0 1\n";

TEST(BranchFile, WritesEachConnectorFromItsMarkedDotAndNoSphereTwice) {
  // Worked out from the file: a sphere per dot line, a cylinder from the
  // dot before or, after "from", from the marked dot.
  const std::string expected =
      "#declare YourThing = union {\n"
      "   sphere { <0, 0, 0>, 1 }\n"
      "   cylinder { <0, 0, 0>, <0, 3, 0>, 1 }\n"
      "   sphere { <0, 3, 0>, 1 }\n"
      "   cylinder { <0, 3, 0>, <2, 3, 0>, 1 }\n"
      "   sphere { <2, 3, 0>, 1 }\n"
      "   cylinder { <0, 3, 0>, <-2, 3, 0>, 1 }\n"
      "   sphere { <-2, 3, 0>, 1 }\n"
      "   cylinder { <0, 0, 0>, <0, -2, 0>, 1 }\n"
      "   sphere { <0, -2, 0>, 1 }\n"
      "   texture { ZELK_Texture }\n"
      "}\n";
  const Conversion run = convertText(fork, dotsRun(OutputDialect::PovRay37));
  ASSERT_FALSE(run.failed) << run.console;
  EXPECT_EQ(fromDeclaration(run.scene), expected);
  // Connectors only: the same cylinders, no sphere.
  const Conversion connectors =
      convertText(fork, dotsRun(OutputDialect::PovRay37, {&RunOptions::connectorsOnly}));
  EXPECT_EQ(fromDeclaration(connectors.scene).find("sphere"), std::string::npos);
  EXPECT_EQ(countOf(connectors.scene, "cylinder {"), 4u);
}

TEST(BranchFile, ALoopGrowsACombAsTheSamePiecesWrittenOut) {
  // A spine along x with a tooth up from each of its dots; the last
  // "from" has no dot after it and changes nothing.
  const std::string comb =
      ";zelk 2\nfor i = 0 to 2\n  i 0 0 0.5\n  mark spine\n  i 2 0 0.5\n  from spine\nend\n";
  std::string expected = "#declare YourThing = union {\n";
  for (int i = 0; i <= 2; ++i) {
    const std::string x = std::to_string(i);
    if (i > 0)
      expected += "   cylinder { <" + std::to_string(i - 1) + ", 0, 0>, <" + x + ", 0, 0>, 0.5 }\n";
    expected += "   sphere { <" + x + ", 0, 0>, 0.5 }\n";
    expected += "   cylinder { <" + x + ", 0, 0>, <" + x + ", 2, 0>, 0.5 }\n";
    expected += "   sphere { <" + x + ", 2, 0>, 0.5 }\n";
  }
  expected += "   texture { ZELK_Texture }\n}\n";
  const Conversion run = convertText(comb, dotsRun(OutputDialect::PovRay37));
  ASSERT_FALSE(run.failed) << run.console;
  EXPECT_EQ(fromDeclaration(run.scene), expected);
}

TEST(BranchFile, TheDotAfterFromTakesTheMarkedDotsColour) {
  const std::string file =
      ";zelk 2\n0 0 0 1 1 0 0\nmark red\n0 3 0 1 0 0 1\nfrom red\n3 0 0 1\n4 0 0 1\n";
  const Conversion run = convertText(file, dotsRun(OutputDialect::PovRay37));
  ASSERT_FALSE(run.failed) << run.console;
  const std::string red = "pigment { srgb <1, 0, 0> }";
  // The first sphere, the branch and its two dots and the connector between
  // them are red; the blue dot's sphere is blue.
  EXPECT_NE(run.scene.find("sphere { <3, 0, 0>, 1 texture { ZELK_Texture " + red), std::string::npos);
  EXPECT_NE(run.scene.find("cylinder { <0, 0, 0>, <3, 0, 0>, 1 texture { ZELK_Texture " + red),
            std::string::npos);
  EXPECT_NE(run.scene.find("sphere { <4, 0, 0>, 1 texture { ZELK_Texture " + red), std::string::npos);
}

TEST(BranchFile, ClosingTheLoopJoinsTheLastDotMadeToTheFirst) {
  const Conversion run =
      convertText(fork, dotsRun(OutputDialect::PovRay37, {&RunOptions::closeLoop}));
  ASSERT_FALSE(run.failed) << run.console;
  EXPECT_NE(run.scene.find("   cylinder { <0, -2, 0>, <0, 0, 0>, 1 }\n   texture"), std::string::npos);
}

TEST(BranchFile, TheBoundsHoldABranchFromAnEarlierStrand) {
  // Without /m a branch may start in an earlier strand: the strand that
  // holds the branch must take in its marked dot, or POV-Ray would clip
  // the connector away.
  const std::string file =
      ";zelk 2\n0 0 0 1\nmark a\n4 0 0 1\n\n10 0 0 1\nfrom a\n0 5 0 0.5\n";
  for (const auto& flags : std::vector<std::vector<bool RunOptions::*>>{
           {}, {&RunOptions::cylindersOnly}, {&RunOptions::sphereBounds}}) {
    const Conversion run = convertText(file, dotsRun(OutputDialect::PovRay, flags));
    ASSERT_FALSE(run.failed) << run.console;
    EXPECT_EQ(findPieceOutsideItsBound(run.scene, 0.15), "");
  }
}

TEST(BranchFile, MarkAndFromWordsKeepTheirOldMeanings) {
  // "mark" and "from" are names still: an assignment, and a dot of four
  // fields whose first is the name, read as before.
  const Conversion run =
      convertText(";zelk 2\nmark = 1\nfrom = 2\nmark from 0 1\nfrom, mark, 0, 1\n", dotsRun());
  ASSERT_FALSE(run.failed) << run.console;
  EXPECT_EQ(run.scene, convertText("1 2 0 1\n2 1 0 1\n", dotsRun()).scene);
}

TEST(BranchFile, FaultsNameWhatIsWrongAndWhere) {
  const std::string err = "\nZELK ERR: ";
  expectEachEnding({
      {"from before its mark", ";zelk 2\n0 0 0 1\nfrom a\n1 0 0 1\nmark a\n", dotsRun(),
       err + "no dot is marked \"a\"\ndots.zlk:3: from a\n"},
      {"mark before any dot", ";zelk 2\nmark a\n0 0 0 1\n", dotsRun(),
       err + "\"mark\" before any dot: there is no dot to name\ndots.zlk:2: mark a\n"},
      {"mark without a name", ";zelk 2\n0 0 0 1\nmark\n", dotsRun(),
       err + "\"mark\" needs a name: mark NAME\ndots.zlk:3: mark\n"},
      {"from with a number", ";zelk 2\n0 0 0 1\nfrom 2x\n", dotsRun(),
       err + "\"from\" needs a name, not \"2x\"\ndots.zlk:3: from 2x\n"},
      {"from another strand under /m", ";zelk 2\n0 0 0 1\nmark a\n\n5 0 0 1\nfrom a\n5 5 0 1\n",
       dotsRun(OutputDialect::PovRay, {&RunOptions::multipleComposites}),
       err + "\"from\" names a dot of another strand, which /m keeps apart\ndots.zlk:6: from a\n"},
      {"a blank line between from and its dot under /m", ";zelk 2\n0 0 0 1\nmark a\nfrom a\n\n5 0 0 1\n",
       dotsRun(OutputDialect::PovRay37, {&RunOptions::multipleComposites}),
       err + "\"from\" names a dot of another strand, which /m keeps apart\ndots.zlk:4: from a\n"},
      {"from another strand in a loop, at its line", ";zelk 2\nfor i = 0 to 1\n  i 0 0 1\n  mark a\n\n  from a  ; here\nend\n1 1 1 1\n",
       dotsRun(OutputDialect::PovRay, {&RunOptions::multipleComposites}),
       err + "\"from\" names a dot of another strand, which /m keeps apart\ndots.zlk:6:   from a  ; here\n"},
  });
  // Without /m a branch from another strand is allowed.
  const Conversion run = convertText(";zelk 2\n0 0 0 1\nmark a\n\n5 0 0 1\nfrom a\n5 5 0 1\n", dotsRun());
  EXPECT_FALSE(run.failed) << run.console;
}

}  // namespace
}  // namespace zelk::testing
