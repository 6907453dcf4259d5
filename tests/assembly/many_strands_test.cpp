// A long file with thousands of strand breaks: every break must return to
// the right line, and the look-ahead must leave no trace.
#include <gtest/gtest.h>

#include <string>

#include "support/conversion.h"

namespace zelk {
namespace {

using testing::convertText;

/// `dots` dot lines on a wobbly path, a blank line after every `strandLength`
/// dots, an assignment after each break that the next dot uses.
std::string chain(int dots, int strandLength, bool blankLines) {
  std::string text = "A = 0\n";
  for (int i = 0; i < dots; ++i) {
    if (i > 0 && i % strandLength == 0) {
      if (blankLines) text += "\n";
      text += "A = A + 1\n; strand\n";
    }
    text += std::to_string(i % 7) + ", " + std::to_string(i % 5) + ", A, " +
            (i % 3 ? "0.5" : "0.25") + "\n";
  }
  return text;
}

std::size_t count(const std::string& text, const std::string& piece) {
  std::size_t found = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++found;
  return found;
}

TEST(ManyStrands, BreaksInVividAndPolyRayChangeNothingWithoutMultipleComposites) {
  const int dots = 90000, strandLength = 20;  // over 100,000 lines, 4,499 breaks
  std::string broken = chain(dots, strandLength, true);
  ASSERT_GE(count(broken, "\n"), 100000u);
  for (OutputDialect dialect : {OutputDialect::Vivid, OutputDialect::PolyRay}) {
    RunOptions options;
    options.dialect = dialect;
    options.precision = 3;
    auto withBreaks = convertText(broken, options);
    auto without = convertText(chain(dots, strandLength, false), options);
    ASSERT_FALSE(withBreaks.failed) << withBreaks.console.substr(withBreaks.console.size() - 200);
    EXPECT_EQ(withBreaks.scene, without.scene);
    EXPECT_EQ(count(withBreaks.scene, "sphere"), std::size_t(dots));
  }
}

TEST(ManyStrands, EachPovRayStrandIsItsOwnComposite) {
  const int dots = 60000, strandLength = 20;
  RunOptions options;
  options.precision = 3;
  options.multipleComposites = true;
  auto result = convertText(chain(dots, strandLength, true), options);
  ASSERT_FALSE(result.failed);
  const std::size_t strands = dots / strandLength;
  EXPECT_EQ(count(result.scene, "   composite {\n"), strands);
  EXPECT_EQ(count(result.scene, "quadric {\n            Dot\n"), std::size_t(dots));
  // With /m no connector joins two strands: one fewer per break.
  EXPECT_EQ(count(result.scene, "Connector_1\n") + count(result.scene, "quadric { Connector_2 }"),
            std::size_t(dots) - strands);
  // The assignment after each break counted once: the last strand's dots
  // lie at z = strands - 1.
  EXPECT_NE(result.scene.find(std::to_string(strands - 1) + ".000>"), std::string::npos);
  EXPECT_EQ(result.scene.find(std::to_string(strands) + ".000>"), std::string::npos);
}

}  // namespace
}  // namespace zelk
