// Runs of blank lines: k blank lines still make k strand breaks, but only
// the first blank line of a run looks ahead for the next dot line; the
// others are breaks at once. So a run costs time and console text in
// proportion to its length.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "assembly/scene_assembly.h"
#include "core/run_error.h"
#include "support/conversion.h"

namespace zelk {
namespace {

using testing::convertText;
using testing::fromDeclaration;

const std::string originDot =
    "      object {\n"
    "         quadric {\n"
    "            Dot\n"
    "         }\n"
    "         texture { ZELK_Texture }\n"
    "      }\n";

/// A quadric dot of radius 1 at (x, 0, 0), precision 1.
std::string dotOnX(const std::string& x) {
  return "      object {\n         quadric {\n            Dot\n            translate < " + x +
         "  0.0  0.0>\n         }\n         texture { ZELK_Texture }\n      }\n";
}

/// A straight connector of length 1 and radius 1 leaving (x, 0, 0) along +x.
std::string unitCylinderFrom(const std::string& x) {
  std::string text = "      object {\n         Connector_1\n";
  if (x != "0.0") text += "         translate < " + x + "  0.0  0.0>\n";
  return text + "         texture { ZELK_Texture }\n      }\n";
}

/// One strand's composite of dots of radius 1 on the x axis, its box from
/// `minX` (as "% .1lf" writes it) to `maxX`.
std::string strand(const std::string& body, const std::string& minX, const std::string& maxX) {
  return "   composite {\n" + body + "      bounded_by {\n         box { < " + minX +
         " -1.0 -1.0> < " + maxX + "  1.0  1.0> }\n      }\n   }\n\n";
}

/// The object of several strands, its box from -1 to `maxX` along x.
std::string strands(const std::vector<std::string>& each, const std::string& maxX) {
  std::string text = "#declare YourThing = composite {\n";
  for (const std::string& one : each) text += one;
  return text + "   bounded_by {\n      box { < -1.0 -1.0 -1.0> < " + maxX + "  1.0  1.0> }\n   }\n}\n";
}

// The spinner frames and the text that erases a frame.
const std::string backslash = "\r\\\r", bar = "\r|\r", slash = "\r/\r", hyphen = "\r-\r";
const std::string erase = "\r  ";

/// The frames of pass 1 (one dot line first), of the pre-scan of the `more`
/// lines after it, and of pass 2, and the erasing after the first dot.
std::string framesBeforeTheMainLoop(int more) {
  const std::string turning[] = {backslash, bar, slash, hyphen};
  std::string text = backslash + bar;
  for (int i = 0; i < more; ++i) text += turning[i % 4];
  return text + backslash + erase;
}

struct BlankRunCase {
  const char* name;
  std::string input;
  bool multipleComposites;
  std::string scene;    ///< from the declaration on
  std::string console;  ///< from the main loop on
};

TEST(BlankLineRuns, EachBlankLineIsABreakAndOnlyTheFirstOfARunLooksAhead) {
  const std::string firstStrand = strand(originDot, "-1.0", "1.0");
  const std::string emptyAtOrigin = strand("", "-1.0", "1.0");
  const std::string toOne = strand(unitCylinderFrom("0.0") + dotOnX("1.0"), "-1.0", "2.0");
  // Frames of the main loop, line by line. The first blank line of a run is
  // drawn, advances and looks ahead, drawing and advancing for each line up
  // to the next dot line. A later blank line of the run shows only its own
  // frame and advances once; before, it looked ahead again and drew one
  // frame more for every line left up to the dot line.
  const std::vector<BlankRunCase> cases = {
      {"two blank lines", "0 0 0 1\n\n\n1 0 0 1\n", false,
       strands({firstStrand, emptyAtOrigin, toOne}, "2.0"),
       backslash + bar + slash + erase +  // line 2, looking ahead over lines 3 and 4
           hyphen + erase +               // line 3, no look-ahead
           backslash + erase},            // line 4
      // A comment is drawn without an advance; after the hyphen the step is
      // 0, which draws nothing. The assignment counts once.
      {"blank lines among comments and an assignment",
       "0 0 0 1\n\n; c\n\nA = A + 1\n\nA, 0, 0, 1\n", false,
       strands({firstStrand, emptyAtOrigin, emptyAtOrigin, toOne}, "2.0"),
       backslash + bar + slash + hyphen + backslash + bar + erase +  // line 2, lines 3 to 7
           slash + slash + erase +                                   // lines 3 and 4
           hyphen + erase +                                          // lines 5 and 6
           backslash + erase},                                       // line 7
      // The second run is past the dot line found first: it looks ahead anew.
      {"two runs", "0 0 0 1\n\n\n1 0 0 1\n\n\n2 0 0 1\n", false,
       strands({firstStrand, emptyAtOrigin, toOne, strand("", " 0.0", "2.0"),
                strand(unitCylinderFrom("1.0") + dotOnX("2.0"), " 0.0", "3.0")},
               "3.0"),
       backslash + bar + slash + erase +  // line 2, lines 3 and 4
           hyphen + erase +               // line 3
           backslash + erase +            // line 4
           bar + slash + hyphen + erase + // line 5, lines 6 and 7
           backslash + erase +            // line 6
           bar + erase},                  // line 7
      // Under /m the read-ahead reads the rest of the run: one break each.
      {"two runs, /m", "0 0 0 1\n\n\n1 0 0 1\n\n\n2 0 0 1\n", true,
       strands({firstStrand, strand(dotOnX("1.0"), " 0.0", "2.0"), strand(dotOnX("2.0"), " 1.0", "3.0")},
               "3.0"),
       backslash + bar + slash + hyphen + backslash + erase +  // line 2, ahead 3 and 4, read 3 and 4
           bar + slash + hyphen + backslash + bar + erase},    // line 5, ahead 6 and 7, read 6 and 7
  };
  for (const BlankRunCase& c : cases) {
    RunOptions options;
    options.precision = 1;
    options.multipleComposites = c.multipleComposites;
    const auto result = convertText(c.input, options);
    ASSERT_FALSE(result.failed) << c.name << result.console;
    EXPECT_EQ(fromDeclaration(result.scene), c.scene) << c.name;
    int lines = 0;
    for (char ch : c.input) lines += ch == '\n';
    EXPECT_EQ(result.console, framesBeforeTheMainLoop(lines - 1) + c.console) << c.name;
  }
}

std::size_t countOf(const std::string& text, const std::string& piece) {
  std::size_t found = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++found;
  return found;
}

TEST(BlankLineRuns, HundredThousandBlankLinesArePovRayStrands) {
  const int blanks = 100000;
  RunOptions options;
  options.precision = 1;
  const auto result = convertText("0 0 0 1\n" + std::string(blanks, '\n') + "1 0 0 1\n", options);
  ASSERT_FALSE(result.failed);
  EXPECT_EQ(countOf(result.scene, "   composite {\n"), std::size_t(blanks) + 1);
  EXPECT_LT(result.console.size(), 16u * (blanks + 2));
}

// One dot, ten million blank lines, one dot: Vivid writes nothing for the
// breaks, so the scene is that of the two dots, and every line costs a few
// frames of console text at most. Looking ahead from every blank line would
// read 5 * 10^13 lines.
TEST(BlankLineRuns, TenMillionBlankLinesConvertInLinearTime) {
  const long long blanks = 10000000;
  std::FILE* input = std::tmpfile();
  std::FILE* consoleFile = std::tmpfile();
  ASSERT_TRUE(input && consoleFile);
  std::fputs("0 0 0 1\n", input);
  const std::string chunk(1 << 20, '\n');
  for (long long left = blanks; left > 0; left -= static_cast<long long>(chunk.size()))
    std::fwrite(chunk.data(), 1, static_cast<std::size_t>(std::min<long long>(left, chunk.size())), input);
  std::fputs("1 0 0 1\n", input);
  std::rewind(input);

  RunOptions options;
  options.precision = 1;
  options.dialect = OutputDialect::Vivid;
  Console console;
  console.file = consoleFile;
  SceneText output;
  const auto start = std::chrono::steady_clock::now();
  bool failed = false;
  try {
    convertDots(options, console, input, output);
  } catch (const RunError&) {
    failed = true;
  }
  flushConsole(console);
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const long consoleSize = std::ftell(consoleFile);
  std::fclose(input);
  std::fclose(consoleFile);

  ASSERT_FALSE(failed);
  EXPECT_EQ(testing::linesFrom(output.buffer, 4),
            "sphere = { center = 0.0 0.0 0.0; radius = 1.0; }\n"
            "cone = { base = 0.0 0.0 0.0; base_radius = 1.0; apex = 1.0 0.0 0.0; apex_radius = 1.0; }\n"
            "sphere = { center = 1.0 0.0 0.0; radius = 1.0; }\n");
  EXPECT_LT(consoleSize, 16 * (blanks + 2));
  EXPECT_LT(seconds, 120.0) << "a loose bound: seconds are expected";
}

}  // namespace
}  // namespace zelk
