// Scene assembly from a dot file in a string to the scene and console text.
#include <gtest/gtest.h>

#include "support/conversion.h"

namespace zelk {
namespace {

using testing::convertText;
using testing::fromDeclaration;
using testing::linesFrom;

RunOptions withPrecision(int precision) {
  RunOptions options;
  options.precision = precision;
  return options;
}

// The dot at (0, 0, 0) has no translate line, so this text can't come from dotOnX, which always
// writes one.
const char* const originDot =
    "      object {\n"
    "         quadric {\n"
    "            Dot\n"
    "         }\n"
    "         texture { ZELK_Texture }\n"
    "      }\n";

/// A wrapped quadric dot of radius 1 at (x, 0, 0), precision 1.
std::string dotOnX(const char* x) {
  return std::string("      object {\n         quadric {\n            Dot\n            translate < ") + x +
         "  0.0  0.0>\n         }\n         texture { ZELK_Texture }\n      }\n";
}

/// A straight connector of length 1 and radius 1 leaving (x, 0, 0) along +x.
std::string unitCylinderFrom(const char* x) {
  // Length 1, radius 1 and the direction +x need neither a scale nor a rotate line, so callers
  // must keep the two dots exactly 1 apart, the second at the larger x.
  std::string text = "      object {\n         Connector_1\n";
  // The std::string makes this a comparison of characters, not of pointers. A connector that
  // starts at the origin has no translate line.
  if (std::string(x) != "0.0") text += std::string("         translate < ") + x + "  0.0  0.0>\n";
  return text + "         texture { ZELK_Texture }\n      }\n";
}

TEST(SceneAssembly, OneDotAtTheOriginWithDefaults) {
  auto result = convertText("0 0 0 1\n");
  EXPECT_EQ(fromDeclaration(result.scene),
            std::string("#declare YourThing = \n   composite {\n") + originDot +
                "      bounded_by {\n"
                "         box { < -1.000000 -1.000000 -1.000000> < 1.000000  1.000000  1.000000> }\n"
                "      }\n"
                "   }\n\n");
  // Two frames of the first pass, one of the second, then the blanks that wipe the spinner; with
  // no line after the dot there is no pre-scan between the passes.
  EXPECT_EQ(result.console, "\r\\\r\r|\r\r\\\r\r  ");
}

TEST(SceneAssembly, OneDotInVividIsOneSphereAfterTheHeader) {
  RunOptions options;
  options.dialect = OutputDialect::Vivid;
  auto result = convertText("0 0 0 1\n", options);
  EXPECT_EQ(linesFrom(result.scene, 4),
            "sphere = { center = 0.000000 0.000000 0.000000; radius = 1.000000; }\n");
}

TEST(SceneAssembly, FileWithoutDotsWritesNothing) {
  for (const char* file : {"", "; only a comment\n\nA = 3\n"}) {
    auto result = convertText(file);
    EXPECT_EQ(result.scene, "");
    EXPECT_NE(result.console.find("\n     No data found!\n"), std::string::npos);
  }
  EXPECT_EQ(convertText("").console, "\r\\\r\n     No data found!\n");
  RunOptions quiet;
  quiet.quiet = true;
  // Quiet drops the message but not the frame already drawn.
  EXPECT_EQ(convertText("", quiet).console, "\r\\\r");
}

TEST(SceneAssembly, SpinnerFramesOfEachPass) {
  // Pass 1, the pre-scan of lines 2 and 3, pass 2, then the main loop, which
  // draws the same frame for the comment and the dot line after it.
  auto result = convertText("0 0 0 1\n; c\n1 0 0 1\n");
  EXPECT_EQ(result.console,
            "\r\\\r\r|\r" "\r\\\r\r|\r" "\r\\\r" "\r  " "\r\\\r\r\\\r" "\r  ");
  RunOptions quiet;
  quiet.quiet = true;
  // Quiet leaves out just the two wipes of two blanks; the frames stay the same.
  EXPECT_EQ(convertText("0 0 0 1\n; c\n1 0 0 1\n", quiet).console,
            "\r\\\r\r|\r" "\r\\\r\r|\r" "\r\\\r" "\r\\\r\r\\\r");
}

TEST(SceneAssembly, SpinnerAcrossAStrandBreak) {
  // The look-ahead draws and advances; the hyphen resets the step so that it
  // draws once.
  auto result = convertText("0 0 0 1\n1 0 0 1\n\n2 0 0 1\n");
  EXPECT_EQ(result.console,
            "\r\\\r\r|\r" "\r\\\r\r|\r\r/\r" "\r\\\r" "\r  " "\r\\\r\r  " "\r|\r\r/\r\r  "
            "\r-\r\r  ");
}

// Strands of two dots each, at x = 0 and 1, then 2 and 3, all of radius 1, so neighbouring dots
// can be joined by unitCylinderFrom, even across the blank line.
const char* const fourDots = "0 0 0 1\n1 0 0 1\n\n2 0 0 1\n3 0 0 1\n";

TEST(SceneAssembly, BlankLineSplitsStrandsAndTheChainGoesOn) {
  auto result = convertText(fourDots, withPrecision(1));
  std::string scene = fromDeclaration(result.scene);
  std::string first = std::string("   composite {\n") + originDot + unitCylinderFrom("0.0") + dotOnX("1.0") +
                      "      bounded_by {\n         box { < -1.0 -1.0 -1.0> < 2.0  1.0  1.0> }\n      }\n"
                      "   }\n\n";
  // The connector from 1 to 2 bridges the blank line and belongs to the second composite. The dot
  // at 1 isn't repeated there, but the box must cover the connector's start, so it begins at 1 - 1
  // = 0 and ends at 3 + 1 = 4.
  std::string second = std::string("   composite {\n") + unitCylinderFrom("1.0") + dotOnX("2.0") +
                       unitCylinderFrom("2.0") + dotOnX("3.0") +
                       "      bounded_by {\n         box { <  0.0 -1.0 -1.0> < 4.0  1.0  1.0> }\n      }\n"
                       "   }\n\n";
  // The outer box encloses both inner ones: along x it takes the lower end, -1, from the first and
  // the upper end, 4, from the second.
  std::string outer = "   bounded_by {\n      box { < -1.0 -1.0 -1.0> < 4.0  1.0  1.0> }\n   }\n}\n";
  EXPECT_EQ(scene, "#declare YourThing = composite {\n" + first + second + outer);
}

TEST(SceneAssembly, MultipleCompositesCutTheChain) {
  RunOptions options = withPrecision(1);
  options.multipleComposites = true;
  std::string scene = fromDeclaration(convertText(fourDots, options).scene);
  // The second strand opens with its own sphere instead of a connector, so its box begins at 2 - 1
  // = 1, not at 0 as in the joined chain.
  std::string second = std::string("   composite {\n") + dotOnX("2.0") + unitCylinderFrom("2.0") +
                       dotOnX("3.0") +
                       "      bounded_by {\n         box { <  1.0 -1.0 -1.0> < 4.0  1.0  1.0> }\n      }\n"
                       "   }\n\n";
  EXPECT_NE(scene.find(second), std::string::npos) << scene;
  // In a connector the translate line is followed at once by the texture, in a dot by the closing
  // brace of its quadric. The search therefore passes over the dot at 1, which belongs in the
  // scene.
  EXPECT_EQ(scene.find("translate < 1.0  0.0  0.0>\n         texture"), std::string::npos)
      << "no connector joins the strands";
}

// Connectors only means no sphere at all, also at the start of a strand.
TEST(SceneAssembly, MultipleCompositesWithConnectorsOnlyWriteNoDots) {
  RunOptions options = withPrecision(1);
  options.multipleComposites = true;
  options.connectorsOnly = true;
  std::string scene = fromDeclaration(convertText(fourDots, options).scene);
  EXPECT_EQ(scene.find("Dot"), std::string::npos) << scene;
  EXPECT_NE(scene.find("   composite {\n" + unitCylinderFrom("2.0") + "      bounded_by {\n"),
            std::string::npos)
      << scene;
}

TEST(SceneAssembly, TwoBlankLinesGiveAnEmptyCompositeAroundTheLastDot) {
  // The first blank line closes the composite of the dots at 0 and 1, the second closes one that
  // got no object. The box of that empty composite is the one around the last dot: 1 - 1 = 0 to 1
  // + 1 = 2. The connector from 1 to 2 then opens the third composite.
  std::string scene = fromDeclaration(convertText("0 0 0 1\n1 0 0 1\n\n\n2 0 0 1\n", withPrecision(1)).scene);
  EXPECT_NE(scene.find("   }\n\n   composite {\n"
                       "      bounded_by {\n         box { <  0.0 -1.0 -1.0> < 2.0  1.0  1.0> }\n      }\n"
                       "   }\n\n   composite {\n" +
                       unitCylinderFrom("1.0")),
            std::string::npos)
      << scene;
}

TEST(SceneAssembly, BlankLinesOnlyBeforeTheFirstDotAreNoBreak) {
  std::string scene = fromDeclaration(convertText("\n\n0 0 0 1\n", withPrecision(1)).scene);
  // rfind with position 0 can match only at the start, so this tests a prefix.
  EXPECT_EQ(scene.rfind("#declare YourThing = \n   composite {\n", 0), 0u);
  // The one composite starts at offset 25, so a search from 30 would find only a further one.
  EXPECT_EQ(scene.find("composite {", 30), std::string::npos);
}

TEST(SceneAssembly, TrailingBlankLineGivesTheOuterCompositeButNoBreak) {
  // A blank line after a dot is enough for the outer composite, but a break needs another dot
  // after it. Only a comment follows here, so there is one inner composite and both boxes are the
  // same.
  std::string scene = fromDeclaration(convertText("0 0 0 1\n\n; end\n", withPrecision(1)).scene);
  EXPECT_EQ(scene, std::string("#declare YourThing = composite {\n   composite {\n") + originDot +
                       "      bounded_by {\n         box { < -1.0 -1.0 -1.0> < 1.0  1.0  1.0> }\n      }\n"
                       "   }\n\n"
                       "   bounded_by {\n      box { < -1.0 -1.0 -1.0> < 1.0  1.0  1.0> }\n   }\n}\n");
}

TEST(SceneAssembly, VividAndPolyRayIgnoreBreaksWithoutMultipleComposites) {
  for (OutputDialect dialect : {OutputDialect::Vivid, OutputDialect::PolyRay}) {
    RunOptions options = withPrecision(1);
    options.dialect = dialect;
    EXPECT_EQ(convertText(fourDots, options).scene,
              convertText("0 0 0 1\n1 0 0 1\n2 0 0 1\n3 0 0 1\n", options).scene);
  }
}

TEST(SceneAssembly, VividWithMultipleCompositesDropsTheJoiningConnector) {
  RunOptions options = withPrecision(1);
  options.dialect = OutputDialect::Vivid;
  options.multipleComposites = true;
  // This text has no composites, so the cut shows only in the cone from 1 to 2 that isn't there.
  EXPECT_EQ(linesFrom(convertText(fourDots, options).scene, 4),
            "sphere = { center = 0.0 0.0 0.0; radius = 1.0; }\n"
            "cone = { base = 0.0 0.0 0.0; base_radius = 1.0; apex = 1.0 0.0 0.0; apex_radius = 1.0; }\n"
            "sphere = { center = 1.0 0.0 0.0; radius = 1.0; }\n"
            "sphere = { center = 2.0 0.0 0.0; radius = 1.0; }\n"
            "cone = { base = 2.0 0.0 0.0; base_radius = 1.0; apex = 3.0 0.0 0.0; apex_radius = 1.0; }\n"
            "sphere = { center = 3.0 0.0 0.0; radius = 1.0; }\n");
}

TEST(SceneAssembly, AssignmentAfterABlankLineTakesEffectOnce) {
  RunOptions options = withPrecision(1);
  options.dialect = OutputDialect::Vivid;
  // The lines after the blank one are read ahead, and the assignment among them must not be
  // evaluated again: A goes from 1 to 2, and a second evaluation would put the apex and the last
  // sphere at 3.
  EXPECT_EQ(linesFrom(convertText("A = 1\n0, 0, 0, A\n\nA = A + 1\nA, 0, 0, 1\n", options).scene, 4),
            "sphere = { center = 0.0 0.0 0.0; radius = 1.0; }\n"
            "cone = { base = 0.0 0.0 0.0; base_radius = 1.0; apex = 2.0 0.0 0.0; apex_radius = 1.0; }\n"
            "sphere = { center = 2.0 0.0 0.0; radius = 1.0; }\n");
}

TEST(SceneAssembly, CloseLoopJoinsTheLastDotToTheFirst) {
  RunOptions options = withPrecision(1);
  options.dialect = OutputDialect::Vivid;
  options.closeLoop = true;
  EXPECT_EQ(linesFrom(convertText("0 0 0 1\n1 0 0 1\n", options).scene, 4),
            "sphere = { center = 0.0 0.0 0.0; radius = 1.0; }\n"
            "cone = { base = 0.0 0.0 0.0; base_radius = 1.0; apex = 1.0 0.0 0.0; apex_radius = 1.0; }\n"
            "sphere = { center = 1.0 0.0 0.0; radius = 1.0; }\n"
            "cone = { base = 1.0 0.0 0.0; base_radius = 1.0; apex = 0.0 0.0 0.0; apex_radius = 1.0; }\n");
  // Nothing is added when the last dot sits on the first, whatever the radii,
  // nor for a single dot, nor under /so.
  EXPECT_EQ(convertText("0 0 0 1\n1 0 0 1\n0 0 0 2\n", options).scene.find("apex = 0.0 0.0 0.0"),
            std::string::npos);
  EXPECT_EQ(convertText("0 0 0 1\n", options).scene.find("cone"), std::string::npos);
  options.spheresOnly = true;
  EXPECT_EQ(convertText("0 0 0 1\n1 0 0 1\n", options).scene.find("cone"), std::string::npos);
}

TEST(SceneAssembly, CloseLoopInPovRayLiesInTheLastCompositeAndItsBounds) {
  RunOptions options = withPrecision(1);
  options.closeLoop = true;
  std::string scene = fromDeclaration(convertText("0 0 0 1\n2 0 0 1\n", options).scene);
  // The closing cylinder runs from (2, 0, 0) back along -x: length 2, turned
  // by -180 about y (to the precision of the constant), moved to (2, 0, 0).
  EXPECT_NE(scene.find("      object {\n         Connector_1\n         scale     < 2.0  1.0  1.0>\n"
                       "         rotate    < 0.0 -180.0  0.0>\n         translate < 2.0  0.0  0.0>\n"
                       "         texture { ZELK_Texture }\n      }\n      bounded_by {\n"),
            std::string::npos)
      << scene;
}

TEST(SceneAssembly, SpheresOnlyPutsTheDotsInOneUnion) {
  RunOptions options = withPrecision(1);
  options.spheresOnly = true;
  // The texture stands once, after the union, and the quadric inside carries none, unlike the
  // wrapped dot of originDot.
  EXPECT_EQ(fromDeclaration(convertText("0 0 0 1\n", options).scene),
            "#declare YourThing = \n   object {\n      union {\n"
            "         quadric {\n            Dot\n         }\n"
            "      }\n      texture { ZELK_Texture }\n"
            "      bounded_by {\n         box { < -1.0 -1.0 -1.0> < 1.0  1.0  1.0> }\n      }\n"
            "   }\n\n");
}

TEST(SceneAssembly, ConnectorsOnlyOpensTheCompositeWithoutADot) {
  RunOptions options = withPrecision(1);
  options.connectorsOnly = true;
  std::string scene = fromDeclaration(convertText("0 0 0 1\n1 0 0 1\n", options).scene);
  EXPECT_EQ(scene.rfind("#declare YourThing = \n   composite {\n" + unitCylinderFrom("0.0") +
                            "      bounded_by {\n",
                        0),
            0u)
      << scene;
}

TEST(SceneAssembly, ErrorKeepsTheSceneUpToTheFailingLine) {
  auto good = convertText("0 0 0 1\n");
  auto bad = convertText("0 0 0 1\n1, 2, 3\n2 0 0 1\n");
  EXPECT_TRUE(bad.failed);
  EXPECT_TRUE(bad.console.ends_with("\nZELK ERR: Ooops, no expression present: []\nZELK.ZLK:2: 1, 2, 3\n"))
      << bad.console;
  std::size_t bounds = good.scene.find("      bounded_by");
  EXPECT_EQ(bad.scene, good.scene.substr(0, bounds));
}

TEST(SceneAssembly, AValueThatCannotBeWrittenStopsTheRunAndDropsItsSegment) {
  // Both dots are finite, but the segment's length squares 1e200: no "inf"
  // is written, the run stops showing the line without its leading blanks.
  auto good = convertText("0 0 0 1\n");
  // The square would be 1e400, beyond the largest double of about 1.8e308.
  auto bad = convertText("0 0 0 1\n \t1e200 0 0 1\n");
  EXPECT_TRUE(bad.failed);
  // The brackets show the line without its space and tab, the location line shows it as it stands
  // in the file.
  const std::string message =
      "\nZELK ERR: Ooops, number out of range: [1e200 0 0 1]\nZELK.ZLK:2:  \t1e200 0 0 1\n";
  // Without this check a shorter console would make the unsigned difference below wrap and substr
  // throw std::out_of_range.
  ASSERT_GE(bad.console.size(), message.size());
  EXPECT_EQ(bad.console.substr(bad.console.size() - message.size()), message);
  EXPECT_EQ(bad.scene, good.scene.substr(0, good.scene.find("      bounded_by")));
}

TEST(SceneAssembly, CarriageReturnLineEndsReadLikeLineFeeds) {
  // The second line holds a lone carriage return and must still count as blank, or the outer
  // composite would be missing.
  EXPECT_EQ(convertText("0 0 0 1\r\n\r\n1, 0, 0, 1\r\n").scene, convertText("0 0 0 1\n\n1, 0, 0, 1\n").scene);
}

}  // namespace
}  // namespace zelk
