// A segment too long for its length to be a double stops the run wherever
// it lies, whatever connector it would have: none vanishes silently.
#include <gtest/gtest.h>

#include <string>

#include "assembly/error_cases.h"

namespace zelk {
namespace {

using testing::convertText;
using testing::dotsRun;
using testing::expectEachEnding;
using testing::oops;

// Dots 1e200 apart: the square of the distance is no double. 1e154 apart
// along two axes: each delta squares, their sum does not.
TEST(SegmentTooLong, StopsTheRunWhateverTheConnectorWouldBe) {
  const std::string ending = oops + "number out of range: [1e200 0 0 1]\ndots.zlk:2: 1e200 0 0 1\n";
  const std::string tapered = oops + "number out of range: [1e200 0 0 2]\ndots.zlk:2: 1e200 0 0 2\n";
  const std::string straight = "0 0 0 1\n1e200 0 0 1\n";
  const std::string cone = "0 0 0 1\n1e200 0 0 2\n";
  expectEachEnding({
      {"POV-Ray cylinder", straight, dotsRun(), ending},
      {"Vivid cylinder", straight, dotsRun(OutputDialect::Vivid), ending},
      {"PolyRay cylinder", straight, dotsRun(OutputDialect::PolyRay), ending},
      {"POV-Ray cone", cone, dotsRun(), tapered},
      {"Vivid cone", cone, dotsRun(OutputDialect::Vivid), tapered},
      {"PolyRay cone", cone, dotsRun(OutputDialect::PolyRay), tapered},
      {"cylinders only", cone, dotsRun(OutputDialect::Vivid, {&RunOptions::cylindersOnly}), tapered},
      {"spheres only", straight, dotsRun(OutputDialect::PovRay, {&RunOptions::spheresOnly}), ending},
      {"spheres only, Vivid", cone, dotsRun(OutputDialect::Vivid, {&RunOptions::spheresOnly}),
       tapered},
      {"connectors only", straight, dotsRun(OutputDialect::PolyRay, {&RunOptions::connectorsOnly}),
       ending},
      {"two axes", "0 0 0 1\n1e154 1e154 0 1\n", dotsRun(OutputDialect::Vivid),
       oops + "number out of range: [1e154 1e154 0 1]\ndots.zlk:2: 1e154 1e154 0 1\n"},
      {"across a strand break", "0 0 0 1\n\n1e200 0 0 1\n", dotsRun(OutputDialect::Vivid),
       oops + "number out of range: [1e200 0 0 1]\ndots.zlk:3: 1e200 0 0 1\n"},
  });
}

TEST(SegmentTooLong, ClosingSegmentNamesTheLastDotLine) {
  // Each segment is 1e154 long, the closing one 2e154.
  const std::string chain = "-1e154 0 0 1\n0 0 0 1\n1e154 0 0 1\n; end\n";
  const std::string ending = oops + "number out of range: [1e154 0 0 1]\ndots.zlk:3: 1e154 0 0 1\n";
  expectEachEnding({
      {"POV-Ray", chain, dotsRun(OutputDialect::PovRay, {&RunOptions::closeLoop}), ending},
      {"Vivid", chain, dotsRun(OutputDialect::Vivid, {&RunOptions::closeLoop}), ending},
      {"spheres only", chain,
       dotsRun(OutputDialect::PolyRay, {&RunOptions::closeLoop, &RunOptions::spheresOnly}), ending},
  });
  // Without closing the loop both segments are drawn.
  const auto open = convertText(chain, dotsRun(OutputDialect::Vivid));
  EXPECT_FALSE(open.failed) << open.console;
  const std::string& scene = open.scene;
  const std::size_t first = scene.find("\ncone = ");
  ASSERT_NE(first, std::string::npos) << scene;
  EXPECT_NE(scene.find("\ncone = ", first + 1), std::string::npos) << scene;
}

}  // namespace
}  // namespace zelk
