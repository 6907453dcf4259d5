// SWC files through the whole conversion: a neuron gives the scene of the
// same branches written in the ZELK 2 language, in the types' colours; a
// forest is one object, or one strand per tree under /m; every fault stops
// the run before anything is written, with the line it blames.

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

/// A run of the file named "cell.swc".
RunOptions swcRun(OutputDialect dialect = OutputDialect::PovRay,
                  std::vector<bool RunOptions::*> flags = {}) {
  RunOptions options = dotsRun(dialect, flags);
  options.inputName = "cell.swc";
  options.precision = 9;
  return options;
}

// The colours of the README's palette, as ZELK 2 colour fields.
const std::string soma = " 0.9 0.2 0.2\n", axon = " 0.2 0.45 0.9\n", basal = " 0.2 0.7 0.3\n";

/// A soma with a dendrite that forks, and an axon; the lines out of order.
const std::string neuron =
    "# id type x y z radius parent\n"
    "3 3 2 3 0 0.5 2\n"
    "1 1 0 0 0 1 -1\n"
    "2 3 0 3 0 1 1\n"
    "5 2 0 -2 0 0.5 1   # the axon\n"
    "4 3 -2 3 0.5 0.5 2\n";

/// The same branches in the ZELK 2 language, in the order they are written:
/// depth first, children in line order.
const std::string neuronAsBranches =
    ";zelk 2\n0 0 0 1" + soma + "mark n1\n0 3 0 1" + basal + "mark n2\n2 3 0 0.5" + basal +
    "from n2\n-2 3 0.5 0.5" + basal + "from n1\n0 -2 0 0.5" + axon;

TEST(SwcFile, GivesTheSceneOfTheSameBranchesInZelk2) {
  const std::vector<std::vector<bool RunOptions::*>> flagSets = {
      {}, {&RunOptions::closeLoop}, {&RunOptions::connectorsOnly}, {&RunOptions::cylindersOnly},
      {&RunOptions::multipleComposites}, {&RunOptions::boundingSummary}};
  for (OutputDialect dialect : {OutputDialect::PovRay, OutputDialect::PovRay37, OutputDialect::Vivid,
                                OutputDialect::PolyRay, OutputDialect::WavefrontObj}) {
    for (const auto& flags : flagSets) {
      SCOPED_TRACE(static_cast<int>(dialect));
      const Conversion swc = convertText(neuron, swcRun(dialect, flags));
      RunOptions branches = swcRun(dialect, flags);
      branches.inputName = "cell.zlk";
      const Conversion zelk2 = convertText(neuronAsBranches, branches);
      ASSERT_FALSE(swc.failed) << swc.console;
      ASSERT_FALSE(zelk2.failed) << zelk2.console;
      EXPECT_EQ(swc.scene, zelk2.scene);
    }
  }
}

TEST(SwcFile, WarnsOfNoColoursItNeverWrote) {
  const Conversion run = convertText(neuron, swcRun(OutputDialect::PovRay));
  EXPECT_FALSE(run.failed);
  EXPECT_EQ(run.console.find("WARN"), std::string::npos) << run.console;
}

TEST(SwcFile, ThreePointSomaIsItsDotsAndTwoCylinders) {
  const std::string file = "1 1 0 0 0 2 -1\n2 1 0 2 0 2 1\n3 1 0 -2 0 2 1\n";
  const Conversion run = convertText(file, swcRun(OutputDialect::PovRay37));
  ASSERT_FALSE(run.failed) << run.console;
  EXPECT_EQ(countOf(run.scene, "   sphere {"), 3u);
  EXPECT_NE(run.scene.find("cylinder { <0, 0, 0>, <0, 2, 0>, 2 "), std::string::npos);
  EXPECT_NE(run.scene.find("cylinder { <0, 0, 0>, <0, -2, 0>, 2 "), std::string::npos);
}

/// Two trees of two nodes each, and a third of one.
const std::string forest =
    "1 1 0 0 0 1 -1\n2 3 3 0 0 1 1\n10 1 10 0 0 1 -1\n11 2 10 3 0 0.5 10\n20 1 20 0 0 2 -2\n";

TEST(SwcFile, AForestIsOneObjectOrUnderSlashMOneStrandPerTree) {
  const Conversion one = convertText(forest, swcRun(OutputDialect::PovRay));
  ASSERT_FALSE(one.failed) << one.console;
  // One composite, the trees joined by nothing: a connector per child.
  EXPECT_EQ(countOf(one.scene, "\n   composite {\n"), 1u);
  EXPECT_EQ(countOf(one.scene, "Connector_1\n"), 1u);
  EXPECT_EQ(countOf(one.scene, "Connector_2 }\n"), 1u);
  EXPECT_EQ(findPieceOutsideItsBound(one.scene, 1e-6), "");
  const Conversion each =
      convertText(forest, swcRun(OutputDialect::PovRay, {&RunOptions::multipleComposites}));
  ASSERT_FALSE(each.failed) << each.console;
  EXPECT_EQ(countOf(each.scene, "\n   composite {\n"), 3u);
  EXPECT_EQ(findPieceOutsideItsBound(each.scene, 1e-6), "");
  // The same as the trees written as strands of a ZELK 2 file under /m.
  RunOptions strands = swcRun(OutputDialect::WavefrontObj, {&RunOptions::multipleComposites});
  strands.inputName = "cell.zlk";
  const Conversion zelk2 = convertText(
      ";zelk 2\n0 0 0 1" + soma + "3 0 0 1" + basal + "\n10 0 0 1" + soma + "10 3 0 0.5" + axon +
          "\n20 0 0 2" + soma,
      strands);
  EXPECT_EQ(convertText(forest, swcRun(OutputDialect::WavefrontObj, {&RunOptions::multipleComposites})).scene,
            zelk2.scene);
}

TEST(SwcFile, ABranchesBoundsHoldItsJunction) {
  // A long first branch, then a second from the root far from where the
  // first ended.
  const std::string file =
      "1 1 0 0 0 1 -1\n2 3 5 0 0 1 1\n3 3 10 0 0 0.5 2\n4 3 0 -6 0 0.5 1\n5 3 0 -9 0 0.3 4\n";
  for (const auto& flags : std::vector<std::vector<bool RunOptions::*>>{
           {}, {&RunOptions::cylindersOnly}, {&RunOptions::sphereBounds}}) {
    const Conversion run = convertText(file, swcRun(OutputDialect::PovRay, flags));
    ASSERT_FALSE(run.failed) << run.console;
    EXPECT_EQ(findPieceOutsideItsBound(run.scene, 1e-6), "");
  }
}

TEST(SwcFile, IsToldByItsNameOrBySlashSwc) {
  const std::string expected = convertText(neuron, swcRun()).scene;
  for (const char* name : {"CELL.SWC", "a.b.Swc", "-"}) {
    RunOptions options = swcRun();
    options.inputName = name;
    options.swcInput = std::string(name) == "-";
    EXPECT_EQ(convertText(neuron, options).scene, expected) << name;
  }
  // Line ends of CR LF read the same.
  std::string crlf;
  for (const char c : neuron) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(convertText(crlf, swcRun()).scene, expected);
  // Any other name is a dot file, as before.
  RunOptions dots = swcRun();
  dots.inputName = "cell.swc.zlk";
  EXPECT_NE(convertText("1 1 0 0 0 1 -1\n", dots).scene, convertText("1 1 0 0 0 1 -1\n", swcRun()).scene);
}

TEST(SwcFile, AFileWithoutNodesHasNoData) {
  const Conversion run = convertText("# only a comment\n\n", swcRun());
  EXPECT_FALSE(run.failed);
  EXPECT_TRUE(run.scene.empty());
  EXPECT_TRUE(run.console.ends_with("\n     No data found!\n"));
}

TEST(SwcFile, FaultsStopTheRunBeforeAnythingIsWritten) {
  const std::string err = "\nZELK ERR: ";
  const std::string root = "1 1 0 0 0 1 -1\n";
  const std::vector<ErrorCase> cases = {
      {"fewer fields", root + "2 3 1 0 0 1\n", swcRun(),
       err + "a node has 7 fields (id type x y z radius parent), not 6\ncell.swc:2: 2 3 1 0 0 1\n"},
      {"not a number", root + "2 3 1 0 0 1 one\n", swcRun(),
       err + "parent is not a number: \"one\"\ncell.swc:2: 2 3 1 0 0 1 one\n"},
      {"a repeated id, after the line that repeats it", root + "2 3 1 0 0 1 1\n1 3 0 0 0 1 2\n",
       swcRun(OutputDialect::WavefrontObj),
       err + "the id 1 is given again: line 1 has it first\ncell.swc:3: 1 3 0 0 0 1 2\n"},
      {"a missing parent, its line shown as read", root + "\t2 3 1 0 0 1 8  # here\r\n", swcRun(),
       err + "the parent 8 is the id of no line\ncell.swc:2: \t2 3 1 0 0 1 8  # here\n"},
      {"a cycle", root + "2 3 1 0 0 1 3\n3 3 1 0 0 1 2\n", swcRun(OutputDialect::PovRay37),
       err + "the parents form a cycle: this node is its own ancestor\ncell.swc:2: 2 3 1 0 0 1 3\n"},
  };
  expectEachEnding(cases);
  for (const ErrorCase& c : cases) EXPECT_TRUE(convertText(c.input, c.options).scene.empty()) << c.name;
}

}  // namespace
}  // namespace zelk::testing
