// Blank lines split strands that a connector still joins without /m: a
// ZELK 2 file, and a mesh of any file, say so once in the run, at the first
// such break; a 1.0 file written for a ray tracer stays silent.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assembly/error_cases.h"
#include "support/conversion.h"

namespace zelk::testing {
namespace {

const std::string warning =
    "\nZELK WARN: blank lines split the dots into strands that connectors still join; /m keeps "
    "them apart\n";

std::size_t occurrences(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++count;
  return count;
}

const OutputDialect everyLanguage[] = {
    OutputDialect::PovRay,       OutputDialect::Vivid,     OutputDialect::PolyRay,
    OutputDialect::PovRay37,     OutputDialect::WavefrontObj, OutputDialect::BinaryStl,
    OutputDialect::BinaryGltf,   OutputDialect::BinaryPly,
};

bool isMesh(OutputDialect dialect) {
  return dialect == OutputDialect::WavefrontObj || dialect == OutputDialect::BinaryStl ||
         dialect == OutputDialect::BinaryGltf || dialect == OutputDialect::BinaryPly;
}

struct JoinedCase {
  const char* name;
  std::string file;
  bool zelk2;
  std::string location;  ///< the first break's blank line
};

TEST(JoinedStrandsWarning, OnceAtTheFirstBreakInZelk2FilesAndMeshes) {
  const std::vector<JoinedCase> cases = {
      {"1.0 file, three strands", "0 0 0 1\n1 0 0 1\n\n; next\n2 0 0 1\n   \n3 0 0 1\n", false,
       "dots.zlk:3: \n"},
      {"1.0 file, the break of two blank lines", "0 0 0 1\n\n \t\n1 0 0 1\n", false,
       "dots.zlk:2: \n"},
      {"ZELK 2 file", ";zelk 2\n0 0 0 1\n1 0 0 1\n\t\n2 0 0 1\n", true, "dots.zlk:4: \t\n"},
      // A loop's blank line breaks on every run, but warns on the first.
      {"ZELK 2 loop", ";zelk 2\nfor k = 0 to 3\n  k, 0, 0, 0.3\n\nend\n", true, "dots.zlk:4: \n"},
  };
  for (const JoinedCase& c : cases) {
    for (OutputDialect dialect : everyLanguage) {
      SCOPED_TRACE(std::string(c.name) + ", language " + std::to_string(static_cast<int>(dialect)));
      const Conversion run = convertText(c.file, dotsRun(dialect));
      ASSERT_FALSE(run.failed) << run.console;
      const bool warns = c.zelk2 || isMesh(dialect);
      EXPECT_EQ(occurrences(run.console, warning), warns ? 1u : 0u) << run.console;
      if (warns) {
        EXPECT_NE(run.console.find(warning + c.location), std::string::npos) << run.console;
      }
      // /m keeps them apart, /so has no connectors: nothing to say.
      for (bool RunOptions::*apart : {&RunOptions::multipleComposites, &RunOptions::spheresOnly})
        EXPECT_EQ(occurrences(convertText(c.file, dotsRun(dialect, {apart})).console, warning), 0u);
    }
  }
}

TEST(JoinedStrandsWarning, NoBreakNoWarning) {
  // Blank lines before the first dot and after the last break nothing.
  for (const std::string file : {";zelk 2\n\n0 0 0 1\n1 0 0 1\n\n\n", "\n0 0 0 1\n1 0 0 1\n\n"})
    for (OutputDialect dialect : everyLanguage)
      EXPECT_EQ(occurrences(convertText(file, dotsRun(dialect)).console, warning), 0u) << file;
}

}  // namespace
}  // namespace zelk::testing
