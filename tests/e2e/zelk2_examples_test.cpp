// The ZELK 2 examples against the same dots written as plain numbers in a
// 1.0 file, worked out here from the examples' formulas: every language
// writes the same scene for both.

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace zelk::testing {
namespace {

const std::filesystem::path examplesFolder = std::filesystem::path(ZELK_SOURCE_DIR) / "examples";

// Seventeen significant digits are enough for a double to be read back bit for bit, so the plain
// file carries exactly the values worked out here. Four such numbers take at most 24 characters
// each, so a line always fits the buffer.
std::string plainLine(double x, double y, double z, double radius) {
  char line[120];
  std::snprintf(line, sizeof line, "%.17g %.17g %.17g %.17g\n", x, y, z, radius);
  return line;
}

/// knot.zlk's dots, computed as its lines say, in their order.
std::string knotDots() {
  constexpr double tau = 2.0 * std::numbers::pi;
  const double n = 120;
  std::string text;
  // For a loop from 0 to n - 1 in steps of 1 this gives floor(119 + 1e-9) + 1 = 120 dots. The
  // small addition keeps the last dot when a quotient rounds to just below a whole number.
  const double count = std::floor((n - 1 - 0) / 1 + 1e-9) + 1;
  for (long k = 0; k < static_cast<long>(count); ++k) {
    // The scenes are compared exactly, so the order of operations matters: dividing by n first and
    // then multiplying by tau can round differently from another order.
    const double t = static_cast<double>(k) / n * tau;
    text += plainLine(std::sin(t) + 2 * std::sin(2 * t), std::cos(t) - 2 * std::cos(2 * t),
                      -std::sin(3 * t), 0.35);
  }
  return text;
}

/// coil.zlk's dots.
std::string coilDots() {
  constexpr double tau = 2.0 * std::numbers::pi;
  const double turns = 4;
  const double last = turns * tau;
  const double step = tau / 24;
  // Four turns of 24 steps make a quotient of 96, so 97 dots with both ends counted.
  const double count = std::floor((last - 0) / step + 1e-9) + 1;
  std::string text;
  for (long k = 0; k < static_cast<long>(count); ++k) {
    // Each t is a multiple of the step, not a running sum, so rounding errors don't build up along
    // the coil.
    const double t = 0 + static_cast<double>(k) * step;
    // Over the four turns the height climbs from 0 to 4 while the radius shrinks from 0.5 to about
    // 0.2.
    text += plainLine(2.5 * std::cos(t), t / tau, 2.5 * std::sin(t), 0.5 - 0.3 * t / (turns * tau));
  }
  return text;
}

TEST(Zelk2Examples, EveryLanguageWritesTheSameSceneAsForThePlainDots) {
  TempFolder folder;
  const std::string knot = knotDots();
  const std::string coil = coilDots();
  writeFile(folder / "knot10.zlk", knot);
  writeFile(folder / "coil10.zlk", coil);
  EXPECT_EQ(std::count(knot.begin(), knot.end(), '\n'), 120);
  EXPECT_EQ(std::count(coil.begin(), coil.end(), '\n'), 97);
  const std::vector<std::vector<std::string>> languages = {
      {}, {"/v"}, {"/x"}, {"/p"}, {"/pm"}, {"/w"}, {"/l"}, {"/c", "/p"}, {"/c"}, {"/s", "/b"}};
  for (const auto& [example, plain] : {std::pair{"knot.zlk", "knot10.zlk"}, {"coil.zlk", "coil10.zlk"}}) {
    for (const std::vector<std::string>& language : languages) {
      SCOPED_TRACE(std::string(example) + " " + (language.empty() ? "" : language[0]));
      std::vector<std::string> options = language;
      // Both runs share these options, so only the input and output names differ between them.
      options.insert(options.end(), {"/9", "/^", "/n", "Shape"});
      std::vector<std::string> fromZelk2 = options;
      fromZelk2.insert(fromZelk2.end(), {"/i", (examplesFolder / example).string(), "/o", "a.out"});
      std::vector<std::string> fromPlain = options;
      fromPlain.insert(fromPlain.end(), {"/i", plain, "/o", "b.out"});
      const ProgramRun zelk2 = runZelk(folder.path, fromZelk2);
      const ProgramRun classic = runZelk(folder.path, fromPlain);
      EXPECT_EQ(zelk2.status, 0) << zelk2.console;
      EXPECT_EQ(classic.status, 0) << classic.console;
      const std::string scene = readFile(folder / "a.out");
      // Two empty scenes would compare equal, so emptiness is ruled out first.
      EXPECT_FALSE(scene.empty());
      // Comparing inside EXPECT_TRUE keeps a failure from printing both whole scenes.
      EXPECT_TRUE(scene == readFile(folder / "b.out")) << "the scenes differ";
    }
  }
}

// With the scene on standard output the console moves to standard error, so the file run's output
// is held against the piped run's errors.
TEST(Zelk2Examples, APipedFileGivesTheSceneAndConsoleOfTheFile) {
  TempFolder folder;
  const std::string knot = readFile(examplesFolder / "knot.zlk");
  writeFile(folder / "in.zlk", knot);
  const ChildRun fromFile = runChild(zelkBinary, folder.path, {"/iin.zlk", "/oout.pov", "/c"});
  ASSERT_EQ(fromFile.status, 0) << fromFile.errors;
  ChildSetup setup;
  setup.standardInput = knot;
  const ChildRun piped = runChild(zelkBinary, folder.path, {"/i", "-", "/o", "-", "/c"}, setup);
  EXPECT_EQ(piped.status, 0);
  EXPECT_TRUE(piped.output == readFile(folder / "out.pov")) << "the piped scene differs";
  const std::string console = fromFile.output;
  const std::size_t at = console.find("file: out.pov\n");
  ASSERT_NE(at, std::string::npos);
  // The 14 characters replaced are "file: out.pov" and its newline, the one place where the two
  // consoles should differ.
  EXPECT_TRUE(piped.errors == std::string(console).replace(at, 14, "file: -\n"))
      << "the console differs";
}

TEST(Zelk2Examples, AnErrorLeavesThePreviousSceneAsItWas) {
  TempFolder folder;
  writeFile(folder / "bad.zlk", ";zelk 2\nfor i = 0 to 2\n  i 0 0 r\nend\n");
  writeFile(folder / "out.pov", "the previous scene\n");
  const ProgramRun run = runZelk(folder.path, {"/ibad.zlk", "/oout.pov"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.console.ends_with(
      "\nZELK ERR: unknown name \"r\", in the loop of i at i = 0\nbad.zlk:3:   i 0 0 r\n"))
      << run.console;
  EXPECT_EQ(readFile(folder / "out.pov"), "the previous scene\n");
}

}  // namespace
}  // namespace zelk::testing
