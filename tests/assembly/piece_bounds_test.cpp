// Every piece written lies inside the bounds written around it: POV-Ray
// clips an object to its bounded_by, so a piece outside would vanish from
// the picture. Under /c1 a straight connector keeps the first dot's radius
// all the way, and may reach beyond both of its dots.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "support/conversion.h"
#include "support/piece_bounds.h"

namespace zelk {
namespace {

using testing::convertText;
using testing::findPieceOutsideItsBound;
using testing::findVertexOutsideItsSummary;

/// The bounds a scene writes, in order: each box of a bounded_by as its
/// line stands, and each bounding summary as its six extremes (max x, y, z,
/// min x, y, z) as printed.
std::vector<std::string> boundsWritten(const std::string& scene) {
  std::vector<std::string> bounds;
  std::vector<std::string> lines;
  for (std::size_t begin = 0; begin < scene.size();) {
    std::size_t end = scene.find('\n', begin);
    if (end == std::string::npos) end = scene.size();
    lines.push_back(scene.substr(begin, end - begin));
    begin = end + 1;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::size_t box = lines[i].find("box {");
    if (box != std::string::npos) bounds.push_back(lines[i].substr(box));
    if (lines[i].find("Max x:") == std::string::npos || i + 6 > lines.size()) continue;
    std::string extremes;
    for (std::size_t k = i; k < i + 6; ++k) {
      if (k > i) extremes += ' ';
      extremes.append(lines[k], lines[k].find_last_of(' ') + 1);
    }
    bounds.push_back(extremes);
  }
  return bounds;
}

struct BoundsCase {
  const char* name;
  std::string dots;
  OutputDialect dialect;
  std::vector<bool RunOptions::*> flags;
  std::vector<std::string> bounds;
};

// The numbers worked out by hand. Dots 0 0 0 2 and 10 10 0 0.1: the dots
// reach x = y = 10.1; the /c1 cylinder of radius 2 ends in a disc around
// (10, 10, 0) that reaches 12.
TEST(PieceBounds, CylindersOfC1WidenTheBoundsByTheirFarEnd) {
  const std::string pair = "0 0 0 2\n10 10 0 0.1\n";
  const std::string narrow = "box { < -2.0 -2.0 -2.0> < 10.1  10.1  2.0> }";
  const std::string wide = "box { < -2.0 -2.0 -2.0> < 12.0  12.0  2.0> }";
  const std::string narrowSummary = "10.1 10.1 2.0 -2.0 -2.0 -2.0";
  const std::string wideSummary = "12.0 12.0 2.0 -2.0 -2.0 -2.0";
  // The same dots the other way round: only the closing connector is wide.
  const std::string reversed = "10 10 0 0.1\n0 0 0 2\n";
  // Two strands: without /m the second begins with the first one's last dot
  // (0 0 0 3), whose cylinder of radius 3 to 4 0 0 reaches x = 7.
  const std::string strands = "0 0 0 3\n\n4 0 0 1\n";
  const std::string first = "box { < -3.0 -3.0 -3.0> < 3.0  3.0  3.0> }";
  const std::string toSeven = "box { < -3.0 -3.0 -3.0> < 7.0  3.0  3.0> }";
  const std::string toFive = "box { < -3.0 -3.0 -3.0> < 5.0  3.0  3.0> }";
  using R = RunOptions;
  const OutputDialect pov = OutputDialect::PovRay;
  const std::vector<BoundsCase> cases = {
      {"c1", pair, pov, {&R::cylindersOnly}, {wide}},
      {"tapered", pair, pov, {}, {narrow}},
      {"c1, spheres only", pair, pov, {&R::cylindersOnly, &R::spheresOnly}, {narrow}},
      {"c1, connectors only", pair, pov, {&R::cylindersOnly, &R::connectorsOnly}, {wide}},
      {"c1 with a summary", pair, pov, {&R::cylindersOnly, &R::boundingSummary}, {wide, wideSummary}},
      {"closing connector, c1", reversed, pov, {&R::cylindersOnly, &R::closeLoop}, {wide}},
      {"no closing connector, c1", reversed, pov, {&R::cylindersOnly}, {narrow}},
      {"closing connector, tapered", reversed, pov, {&R::closeLoop}, {narrow}},
      {"strands, c1", strands, pov, {&R::cylindersOnly}, {first, toSeven, toSeven}},
      {"strands", strands, pov, {}, {first, toFive, toFive}},
      // Under /m no connector joins the strands.
      {"strands cut, c1", strands, pov, {&R::cylindersOnly, &R::multipleComposites},
       {first, "box { <  3.0 -1.0 -1.0> < 5.0  1.0  1.0> }", toFive}},
      // The languages that write a bounding summary.
      {"POV-Ray 3.7, c1", pair, OutputDialect::PovRay37, {&R::cylindersOnly, &R::boundingSummary},
       {wideSummary}},
      {"POV-Ray 3.7", pair, OutputDialect::PovRay37, {&R::boundingSummary}, {narrowSummary}},
      {"OBJ, c1", pair, OutputDialect::WavefrontObj, {&R::cylindersOnly, &R::boundingSummary},
       {wideSummary, wideSummary}},
      {"OBJ", pair, OutputDialect::WavefrontObj, {&R::boundingSummary},
       {narrowSummary, narrowSummary}},
      {"OBJ strands, c1", strands, OutputDialect::WavefrontObj,
       {&R::cylindersOnly, &R::boundingSummary},
       {"3.0 3.0 3.0 -3.0 -3.0 -3.0", "7.0 3.0 3.0 -3.0 -3.0 -3.0", "7.0 3.0 3.0 -3.0 -3.0 -3.0"}},
  };
  for (const BoundsCase& c : cases) {
    RunOptions options;
    options.precision = 1;
    options.dialect = c.dialect;
    for (bool RunOptions::*flag : c.flags) options.*flag = true;
    const testing::Conversion result = convertText(c.dots, options);
    ASSERT_FALSE(result.failed) << c.name << ": " << result.console;
    EXPECT_EQ(boundsWritten(result.scene), c.bounds) << c.name;
  }
}

/// A dot file of one to three strands of one to five dots, with equal radii,
/// repeated dots and a last dot on the first now and then.
std::string randomDots(std::mt19937& random) {
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  std::string text;
  char line[96];
  const int strands = pick(1, 3);
  int x = 0, y = 0, z = 0, r = 10;
  int firstX = 0, firstY = 0, firstZ = 0;
  for (int strand = 0; strand < strands; ++strand) {
    if (strand > 0) text += pick(0, 3) == 0 ? "\n; between\n\n" : "\n";
    const int dots = pick(1, 5);
    for (int dot = 0; dot < dots; ++dot) {
      const int kind = pick(0, 9);
      if (kind == 0 && !text.empty()) {
        // the same dot again: a segment of no length
      } else if (kind == 1 && !text.empty()) {
        x = firstX, y = firstY, z = firstZ;
      } else {
        x = pick(-100, 100), y = pick(-100, 100), z = pick(-100, 100);
        if (kind > 3) r = pick(1, 30);  // else the radius of the dot before
      }
      if (text.empty()) firstX = x, firstY = y, firstZ = z;
      std::snprintf(line, sizeof line, "%.1f %.1f %.1f %.1f\n", x / 10.0, y / 10.0, z / 10.0,
                    r / 10.0);
      text += line;
    }
  }
  return text;
}

/// Every setting that changes what is written, in every combination that
/// the command line allows.
std::vector<RunOptions> everyOptionSet(OutputDialect dialect) {
  using R = RunOptions;
  const std::vector<bool R::*> flags = {
      &R::useSpherePrimitives, &R::closeLoop,     &R::multipleComposites, &R::noDeclarations,
      &R::boundingSummary,     &R::sphereBounds,  &R::cylindersOnly,      &R::spheresOnly,
      &R::connectorsOnly,      &R::preTextureTransforms};
  std::vector<RunOptions> sets;
  for (unsigned bits = 0; bits < (2u << flags.size()); ++bits) {
    RunOptions options;
    options.dialect = dialect;
    for (std::size_t i = 0; i < flags.size(); ++i) options.*flags[i] = (bits >> i) & 1;
    options.fudgePercent = (bits >> flags.size()) & 1 ? 10.0 : 0.0;
    if (options.closeLoop && options.multipleComposites) continue;
    if (options.spheresOnly && options.connectorsOnly) continue;
    sets.push_back(options);
  }
  return sets;
}

// The printed numbers have six decimals; the angles, in degrees, move a
// point ten units away by about 1e-7.
constexpr double printTolerance = 1e-4;

TEST(PieceBounds, EveryPovRayPieceLiesInsideItsBounds) {
  std::mt19937 random(16);
  const std::vector<RunOptions> sets = everyOptionSet(OutputDialect::PovRay);
  for (int file = 0; file < 12; ++file) {
    const std::string dots = randomDots(random);
    for (const RunOptions& options : sets) {
      const testing::Conversion result = convertText(dots, options);
      ASSERT_FALSE(result.failed) << dots << result.console;
      const std::string finding = findPieceOutsideItsBound(result.scene, printTolerance);
      ASSERT_EQ(finding, "") << dots << "\n" << result.scene;
    }
  }
}

TEST(PieceBounds, EveryObjVertexLiesInsideItsSummary) {
  std::mt19937 random(17);
  std::vector<RunOptions> sets;
  for (const RunOptions& options : everyOptionSet(OutputDialect::WavefrontObj)) {
    // The mesh has no bounding shapes, placeholders or declarations.
    if (options.boundingSummary && !options.sphereBounds && !options.useSpherePrimitives &&
        !options.noDeclarations && !options.preTextureTransforms && options.fudgePercent == 0)
      sets.push_back(options);
  }
  for (RunOptions& options : sets) options.meshResolution = 5;
  for (int file = 0; file < 12; ++file) {
    const std::string dots = randomDots(random);
    for (const RunOptions& options : sets) {
      const testing::Conversion result = convertText(dots, options);
      ASSERT_FALSE(result.failed) << dots << result.console;
      ASSERT_EQ(findVertexOutsideItsSummary(result.scene, printTolerance), "") << dots;
    }
  }
}

}  // namespace
}  // namespace zelk
