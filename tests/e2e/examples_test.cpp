// The shipped example dot files, converted with the options each is meant
// for: they must convert cleanly and give the shapes their comments promise.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace zelk::testing {
namespace {

const std::filesystem::path examplesFolder = std::filesystem::path(ZELK_SOURCE_DIR) / "examples";

/// How often `piece` occurs in `text`.
int countOf(const std::string& text, const std::string& piece) {
  int count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++count;
  return count;
}

/// The scene of one example converted with `options`; fails the test when
/// the run does not succeed silently.
std::string convertExample(const std::string& name, std::vector<std::string> options) {
  TempFolder folder;
  options.insert(options.end(), {"/^", "/i", (examplesFolder / name).string(), "/o", "out.pov"});
  const ProgramRun run = runZelk(folder.path, options);
  EXPECT_EQ(run.status, 0) << name;
  EXPECT_EQ(run.console.find("ERR"), std::string::npos) << name << ": " << run.console;
  EXPECT_EQ(run.console.find("No data found"), std::string::npos) << name;
  return readFile(folder / "out.pov");
}

// Quadric dots are the only lines that hold "Dot" at twelve blanks; a
// straight connector names Connector_1 at nine, a tapered one Connector_2.
const std::string dotLine = "\n            Dot\n";
const std::string straightLine = "\n         Connector_1\n";
const std::string taperedLine = "\n         quadric { Connector_2 }\n";
const std::string strandLine = "\n   composite {\n";

struct ExampleCase {
  std::string file;
  std::vector<std::string> options;
  int dots;
  int straight;
  int tapered;
  int strands;
};

TEST(Examples, EachConvertsToTheShapeItDescribes) {
  const std::vector<ExampleCase> cases = {
      // Every two neighbours of the helix differ in radius.
      {"helix.zlk", {}, 73, 0, 72, 1},
      // Six strands; within them three pairs of equal radii.
      {"strands.zlk", {"/m"}, 18, 3, 9, 6},
      // Without /m the chain runs on across the blank lines: five more
      // connectors, four of them between dots of radius 0.45.
      {"strands.zlk", {}, 18, 7, 10, 6},
      // Sixteen beads, big and small in turn, closed by a sixteenth cone.
      {"ring.zlk", {"/c"}, 16, 0, 16, 1},
      {"ring.zlk", {}, 16, 0, 15, 1},
      {"variables.zlk", {}, 13, 0, 12, 1},
      {"bumpy.zlk", {}, 25, 0, 24, 1},
      // ZELK 2 loops: 120 dots of one radius, closed by /c; 97 dots of a
      // radius that falls at every dot.
      {"knot.zlk", {"/c"}, 120, 120, 0, 1},
      // The same knot from 12 dots.
      {"sparse_knot.zlk", {"/c"}, 12, 12, 0, 1},
      {"coil.zlk", {}, 97, 0, 96, 1},
      // The coil's loop over three turns, its radius falling at every dot.
      {"rainbow.zlk", {}, 73, 0, 72, 1},
  };
  for (const ExampleCase& example : cases) {
    SCOPED_TRACE(example.file + (example.options.empty() ? "" : " " + example.options[0]));
    const std::string scene = convertExample(example.file, example.options);
    EXPECT_EQ(countOf(scene, dotLine), example.dots);
    EXPECT_EQ(countOf(scene, straightLine), example.straight);
    EXPECT_EQ(countOf(scene, taperedLine), example.tapered);
    EXPECT_EQ(countOf(scene, strandLine), example.strands);
    EXPECT_FALSE(hasNonFiniteNumber(scene));
  }
}

// Under /k the sparse knot is a smooth closed tube of one radius: samples
// between its 12 dots, every piece straight, at most twice the pieces of
// the 120-dot knot.
TEST(Examples, SparseKnotIsSmoothUnderK) {
  const std::string scene = convertExample("sparse_knot.zlk", {"/k", "/c"});
  const int dots = countOf(scene, dotLine);
  EXPECT_GT(dots, 4 * 12);
  EXPECT_LE(2 * dots, 2 * 240);  // spheres and cylinders against twice 120 and 120
  EXPECT_EQ(countOf(scene, straightLine), dots);
  EXPECT_EQ(countOf(scene, taperedLine), 0);
  EXPECT_FALSE(hasNonFiniteNumber(scene));
}

TEST(Examples, EveryExampleConvertsWithEveryFormOfOutput) {
  // Sphere primitives with bounding spheres and a summary, and the other two
  // scene languages, all on every shipped example.
  const std::vector<std::vector<std::string>> optionSets = {
      {"/s", "/bs", "/b", "/f10"}, {"/v"}, {"/x"}, {"/so"}, {"/co", "/c1"}, {"/k", "/p"}};
  int examples = 0;
  for (const auto& entry : std::filesystem::directory_iterator(examplesFolder)) {
    if (entry.path().extension() != ".zlk") continue;
    ++examples;
    for (const auto& options : optionSets) {
      SCOPED_TRACE(entry.path().filename().string() + " " + options[0]);
      const std::string scene = convertExample(entry.path().filename().string(), options);
      EXPECT_FALSE(scene.empty());
      EXPECT_FALSE(hasNonFiniteNumber(scene));
    }
  }
  EXPECT_GE(examples, 5);
}

TEST(Examples, StrandsWithMultipleCompositesSitInsideOneDeclaration) {
  const std::string scene = convertExample("strands.zlk", {"/m"});
  EXPECT_NE(scene.find("#declare YourThing = composite {\n"), std::string::npos);
  // One bounded_by per strand and the outer one around all six.
  EXPECT_EQ(countOf(scene, "bounded_by {"), 7);
  EXPECT_EQ(scene.substr(scene.size() - 2), "}\n");
}

TEST(Examples, RingIsClosedByAConeFromTheLastBeadToTheFirst) {
  const std::string scene = convertExample("ring.zlk", {"/c"});
  // The last object of the strand is the closing connector, which starts at
  // the last bead (2.772, 1.207, -1.079): a small bead, widening toward the
  // big first one, so it carries no half turn.
  const std::size_t bounds = scene.rfind("      bounded_by {\n");
  ASSERT_NE(bounds, std::string::npos);
  const std::size_t lastObject = scene.rfind("      object {\n", bounds);
  ASSERT_NE(lastObject, std::string::npos);
  const std::string closing = scene.substr(lastObject, bounds - lastObject);
  EXPECT_NE(closing.find(taperedLine), std::string::npos) << closing;
  EXPECT_NE(closing.find("         translate < 2.772000  1.207000 -1.079000>\n"), std::string::npos)
      << closing;
  EXPECT_EQ(closing.find("180.000000"), std::string::npos) << closing;
}

TEST(Examples, VariablesArchFollowsItsExpressions) {
  const std::string scene = convertExample("variables.zlk", {"/b"});
  // X runs from -3 to 3 in steps of 0.5, y = 4.5 - 4.5 * X^2 / 9, and the
  // radius is 0.22 + (N % 3) * 0.14 for the N-th dot from 0. The widest
  // dots are the last (x 3, radius 0.22) and the first; the highest is the
  // sixth (x -0.5, y 4.375, radius 0.5); the feet stand at y 0.
  EXPECT_NE(scene.find("         Max x:  3.220000\n"
                       "             y:  4.875000\n"
                       "             z:  0.500000\n"
                       "         Min x: -3.220000\n"
                       "             y: -0.220000\n"
                       "             z: -0.500000\n"),
            std::string::npos);
  // The apex dot (N 6, radius 0.22) at (0, 4.5, 0).
  EXPECT_NE(scene.find("            scale     < 0.220000  0.220000  0.220000>\n"
                       "            translate < 0.000000  4.500000  0.000000>\n"),
            std::string::npos);
}

}  // namespace
}  // namespace zelk::testing
