// ZELK 2 files through the whole conversion: what their loops make, against
// the same dots written out by hand in a 1.0 file, and every fault with the
// line it is found in.

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assembly/error_cases.h"
#include "core/run_error.h"
#include "input/line_reader.h"
#include "input/zelk2_line.h"
#include "input/zelk2_reading.h"
#include "support/conversion.h"

namespace zelk::testing {
namespace {

struct SameDotsCase {
  const char* name;
  std::string zelk2;    ///< the ZELK 2 file, without its first line
  std::string classic;  ///< the dots it makes, as a 1.0 file
};

/// Every case's ZELK 2 file converts to the scene text of its 1.0 file, in
/// the options that depend on the strands and the blank lines.
TEST(Zelk2File, MakesTheDotsOfItsLoops) {
  // Values worth tracing: in the fractional case 3 * 0.1 is 0.30000000000000004 in doubles, just
  // above the bound 0.3, yet the fourth run must be made. From n to n + 0.5 there is one run,
  // because 1 would lie past 0.5. In the last case the sum carries over from run to run: 0, then 0
  // + 1 = 1, then 1 + 2 = 3.
  const std::vector<SameDotsCase> cases = {
      {"four forms of a dot", "1 2*3 -4 .5\n1, 2 * 3, -4, 0.5 ; comment\n\t( 1 ) , 6,-4,(0.5)\n",
       "1 6 -4 0.5\n1 6 -4 0.5\n1 6 -4 0.5\n"},
      {"names and a comment line that ends nothing",
       "r = 0.5\nR = 2\n; only a comment\nx_1 = R * 2\nx_1 r R r\nx_1 + 1, 0, 0, r\n",
       "4 0.5 2 0.5\n5 0 0 0.5\n"},
      {"loop, its variable keeps its last value", "for i = 1 to 3\n  i 0 0 1\nend\ni, 1, 1, 1\n",
       "1 0 0 1\n2 0 0 1\n3 0 0 1\n3 1 1 1\n"},
      {"fractional step runs four times", "for t = 0 to 0.3 step 0.1\nt 0 0 1\nend\n",
       "0 0 0 1\n0.1 0 0 1\n0.2 0 0 1\n0.30000000000000004 0 0 1\n"},
      {"step down", "for k = 2 to 0 step -1\nk 0 0 1\nend\n", "2 0 0 1\n1 0 0 1\n0 0 0 1\n"},
      {"a loop that makes no run", "0 0 0 1\nfor k = 1 to 0\nfor j = 1 to 5\n9 9 9 9\nend\nend\n1 0 0 1\n",
       "0 0 0 1\n1 0 0 1\n"},
      {"one run, bounds from names", "n = 0\nfor k = n to n + 0.5\nk 0 0 1\nend\n", "0 0 0 1\n"},
      {"nested loops with a blank line ending each strand",
       "for s = 0 to 2\n  for k = 0 to 1\n    k, s, 0, 0.5\n  end\n\nend\n",
       "0 0 0 0.5\n1 0 0 0.5\n\n0 1 0 0.5\n1 1 0 0.5\n\n0 2 0 0.5\n1 2 0 0.5\n\n"},
      {"blank lines made before the first dot and between strands",
       "for k = 0 to 2\n\n\nk 0 0 1\nend\n", "\n\n0 0 0 1\n\n\n1 0 0 1\n\n\n2 0 0 1\n"},
      {"an inner loop's bounds from the outer variable",
       "for i = 1 to 3\nfor j = 1 to i\ni j 0 1\nend\nend\n",
       "1 1 0 1\n2 1 0 1\n2 2 0 1\n3 1 0 1\n3 2 0 1\n3 3 0 1\n"},
      {"loop body assigns names", "a = 0\nfor i = 0 to 2\na = a + i\na 0 0 1\nend\n",
       "0 0 0 1\n1 0 0 1\n3 0 0 1\n"},
  };
  // Under multipleComposites a blank line ends a strand, so blank lines made inside a loop must
  // match those of the handwritten file in place as well as effect. With closeLoop the chain also
  // runs back to its first dot, so a missing or extra dot at either end would show there too.
  const std::vector<std::vector<bool RunOptions::*>> flagSets = {
      {}, {&RunOptions::multipleComposites}, {&RunOptions::closeLoop}};
  // Eleven cases in three languages with three flag sets make 99 comparisons. A failure prints the
  // case's name but neither the language nor the flags.
  for (const SameDotsCase& c : cases) {
    for (OutputDialect dialect : {OutputDialect::PovRay, OutputDialect::PovRay37, OutputDialect::Vivid}) {
      for (const auto& flags : flagSets) {
        RunOptions options = dotsRun(dialect, flags);
        // Nine decimals let small differences in computed coordinates reach the scene text, which
        // is compared as a whole string.
        options.precision = 9;
        const Conversion classic = convertText(c.classic, options);
        // Both conversions get the same options, input name included, so the language chosen by
        // the first line is the one intended difference between the two runs.
        const Conversion zelk2 = convertText(";zelk 2\n" + c.zelk2, options);
        // A failed reference leaves nothing to compare with, so this ends the whole test. A
        // failure on the ZELK 2 side is only recorded, and the remaining cases still run.
        ASSERT_FALSE(classic.failed) << c.name << classic.console;
        EXPECT_FALSE(zelk2.failed) << c.name << zelk2.console;
        EXPECT_EQ(zelk2.scene, classic.scene) << c.name;
      }
    }
  }
}

// The same body follows every first line, and the x of its single dot tells which language read
// it. Comparing with a plain dot at 0.5 or at 2 therefore shows the choice without looking inside
// the reader.
TEST(Zelk2File, FirstLineChoosesTheLanguage) {
  // 2^-1 is 0.5 in ZELK 2, 2 in the 1.0 language.
  const std::string body = "\nX = 2^-1\nX, 2, 0, 1\n";
  // Accepted forms: blanks or tabs before and after the semicolon, between the words and at the
  // end, letters of either case, a UTF-8 byte order mark in front, and empty or blank lines above
  // the mark.
  for (const char* mark : {";zelk 2", "  ; ZELK\t2 \t", "\xEF\xBB\xBF;Zelk  2", "\n \t\n;zelk 2"}) {
    const Conversion run = convertText(std::string(mark) + body, dotsRun());
    EXPECT_FALSE(run.failed) << mark << run.console;
    EXPECT_EQ(run.scene, convertText("0.5 2 0 1\n", dotsRun()).scene) << mark;
  }
  // Near misses that must leave the file in the 1.0 language: no blank before the 2, a version
  // other than a bare 2, further text after it, or a mark that follows an assignment on its line.
  // None of them is an error.
  for (const char* other : {";zelk2", "; zelk 2.0", ";zelk 2 x", "A = 0 ;zelk 2", ";zelk 3"}) {
    const Conversion run = convertText(std::string(other) + body, dotsRun());
    EXPECT_FALSE(run.failed) << other;
    EXPECT_EQ(run.scene, convertText("2 2 0 1\n", dotsRun()).scene) << other;
  }
}

// The loop from 1 to 0 makes no run, so the dot in its body is never made. An assignment alone is
// not data either, and the run ends with the message and an empty scene but does not count as
// failed.
TEST(Zelk2File, NoDotMeansNoData) {
  const Conversion run = convertText(";zelk 2\na = 1\nfor i = 1 to 0\n1 1 1 1\nend\n", dotsRun());
  EXPECT_FALSE(run.failed);
  EXPECT_TRUE(run.scene.empty());
  EXPECT_TRUE(run.console.ends_with("\n     No data found!\n"));
}

// Each expected ending is the message, with any open loops named after it, then the file name,
// line number and text of the line blamed. Line numbers count the ";zelk 2" line as 1, so the
// first line of a body is 2.
TEST(Zelk2File, FaultsNameWhatIsWrongAndWhere) {
  const std::string err = "\nZELK ERR: ";
  const std::string loop = ";zelk 2\nfor i = 0 to 2\n";
  // Cases that fail on a later run are chosen so that the earlier runs pass. The radius 3 - k/2 is
  // still 0 at k = 6, which is allowed, and first goes negative at k = 7 with -0.5. Likewise 0.15
  // - j is 0.05 at j = 0.1 and falls below 0 at j = 0.2, where sqrt has no finite result.
  expectEachEnding({
      {"unknown name", ";zelk 2\n0 0 0 1\nx, 0, 0, 1\n", dotsRun(),
       err + "unknown name \"x\"\ndots.zlk:3: x, 0, 0, 1\n"},
      {"division by zero in a loop body's second run", loop + "  i 0 0 1\n  q = 1 / (1 - i)\nend\n",
       dotsRun(), err + "division by zero, in the loop of i at i = 1\ndots.zlk:4:   q = 1 / (1 - i)\n"},
      {"five fields", ";zelk 2\n1 2 3 4 5\n", dotsRun(),
       err + "a dot has 4 fields (x, y, z, radius) or 7 (x, y, z, radius, red, green, blue), not 5\n"
             "dots.zlk:2: 1 2 3 4 5\n"},
      {"three fields", ";zelk 2\n1, 2, 3\n", dotsRun(),
       err + "a dot has 4 fields (x, y, z, radius) or 7 (x, y, z, radius, red, green, blue), not 3\n"
             "dots.zlk:2: 1, 2, 3\n"},
      {"empty field", ";zelk 2\n1, , 3, 4\n", dotsRun(),
       err + "field 2 (y) is empty\ndots.zlk:2: 1, , 3, 4\n"},
      {"negative radius", ";zelk 2\n0 0 0 -0\n0 0 0 -1\n", dotsRun(),
       err + "the radius is negative: -1\ndots.zlk:3: 0 0 0 -1\n"},
      {"colour out of range", ";zelk 2\n0 0 0 1 0 1.5 0\n", dotsRun(),
       err + "green is 1.5, not within 0 to 1\ndots.zlk:2: 0 0 0 1 0 1.5 0\n"},
      {"text after an expression", ";zelk 2\nsin(1) cos(1), 0, 0, 1\n", dotsRun(),
       err + "unexpected \"cos\" after a complete expression\ndots.zlk:2: sin(1) cos(1), 0, 0, 1\n"},
      {"assigning a constant", ";zelk 2\npi = 3\n", dotsRun(),
       err + "\"pi\" is a constant and cannot be assigned\ndots.zlk:2: pi = 3\n"},
      {"loop variable a function", ";zelk 2\nfor sin = 0 to 1\nend\n", dotsRun(),
       err + "\"sin\" is a function and cannot be assigned\ndots.zlk:2: for sin = 0 to 1\n"},
      {"end without for", ";zelk 2\n0 0 0 1\nend\n", dotsRun(),
       err + "\"end\" without a \"for\" before it\ndots.zlk:3: end\n"},
      {"end with text", ";zelk 2\nfor i = 0 to 1\nend i\n", dotsRun(),
       err + "unexpected \"i\" after \"end\"\ndots.zlk:3: end i\n"},
      {"for without end, at its for line", ";zelk 2\nfor i = 0 to 1\n  for j = 0 to 1\n  j i 0 1\n  end\n",
       dotsRun(), err + "the loop has no \"end\": the file ends before it\ndots.zlk:2: for i = 0 to 1\n"},
      {"for without end after the first dot", ";zelk 2\n0 0 0 1\nfor i = 0 to 1\n\n", dotsRun(),
       err + "the loop has no \"end\": the file ends before it\ndots.zlk:3: for i = 0 to 1\n"},
      {"skipped loop without end", ";zelk 2\nfor i = 1 to 0\n0 0 0 1\n", dotsRun(),
       err + "the loop has no \"end\": the file ends before it\ndots.zlk:2: for i = 1 to 0\n"},
      {"step 0", ";zelk 2\nfor i = 0 to 1 step 0\nend\n", dotsRun(),
       err + "the step of the loop of \"i\" is 0\ndots.zlk:2: for i = 0 to 1 step 0\n"},
      {"no to", ";zelk 2\nfor i = 0, 1\nend\n", dotsRun(),
       err + "\"to\" is missing in the loop, found \",\"\ndots.zlk:2: for i = 0, 1\n"},
      {"no name", ";zelk 2\nfor 0 to 1\nend\n", dotsRun(),
       err + "a loop starts \"for name = first to last\", with an optional \"step size\"\n"
             "dots.zlk:2: for 0 to 1\n"},
      {"endless loop", ";zelk 2\nfor i = -1e308 to 1e308 step 1e-300\nend\n", dotsRun(),
       err + "the loop of \"i\" would run without end\ndots.zlk:2: for i = -1e308 to 1e308 step 1e-300\n"},
      {"unknown name in a nested loop's bounds", loop + "for j = 0 to k\nend\nend\n", dotsRun(),
       err + "unknown name \"k\", in the loop of i at i = 0\ndots.zlk:3: for j = 0 to k\n"},
      {"an error in the look-ahead after a blank line", loop + "i 0 0 1\n\nend\n0 0 0 oops\n",
       dotsRun(), err + "unknown name \"oops\"\ndots.zlk:6: 0 0 0 oops\n"},
      {"Unicode minus", ";zelk 2\n1 0 0 \xE2\x88\x92" "1\n", dotsRun(),
       err + "a value is missing before the byte 0xE2\ndots.zlk:2: 1 0 0 \xE2\x88\x92" "1\n"},
      {"a loop past 2^53 runs, where its index is no longer exact",
       ";zelk 2\nfor i = 0 to 1 step 1e-300\nend\n", dotsRun(),
       err + "the loop of \"i\" would run more than 2^53 times\n"
             "dots.zlk:2: for i = 0 to 1 step 1e-300\n"},
      // Quoted text is cut after 60 bytes and shown safely; a byte that is no
      // character is "byte 0x1B" after "unexpected".
      {"a long unknown name", ";zelk 2\n" + std::string(100, 'x') + ", 0, 0, 1\n", dotsRun(),
       err + "unknown name \"" + std::string(60, 'x') + "...\"\ndots.zlk:2: " +
           std::string(100, 'x') + ", 0, 0, 1\n"},
      {"a long loop name", ";zelk 2\nfor " + std::string(70, 'a') + " = 0 to 1 step 0\nend\n",
       dotsRun(),
       err + "the step of the loop of \"" + std::string(60, 'a') + "...\" is 0\ndots.zlk:2: for " +
           std::string(70, 'a') + " = 0 to 1 step 0\n"},
      {"a long mark name", ";zelk 2\n0 0 0 1\nfrom " + std::string(70, 'q') + "\n", dotsRun(),
       err + "no dot is marked \"" + std::string(60, 'q') + "...\"\ndots.zlk:3: from " +
           std::string(70, 'q') + "\n"},
      {"an escape after an expression", ";zelk 2\n1 2 3 4\x1B\n", dotsRun(),
       err + "unexpected byte 0x1B after a complete expression\ndots.zlk:2: 1 2 3 4?\n"},
      {"an escape after end", ";zelk 2\nfor i = 0 to 1\nend \x1B\n", dotsRun(),
       err + "unexpected byte 0x1B after \"end\"\ndots.zlk:3: end ?\n"},
      {"an escape in a loop header", ";zelk 2\nfor i = 0 to 1 \x9B\nend\n", dotsRun(),
       err + "unexpected byte 0x9B after a complete expression\ndots.zlk:2: for i = 0 to 1 ?\n"},
      {"loops nested too deeply",
       [] {
         std::string text = ";zelk 2\n";
         for (int i = 0; i < 1001; ++i) text += "for i = 0 to 0\n";
         return text;
       }(),
       dotsRun(),
       err + "loops are nested more than 1000 deep" + [] {
         std::string loops;
         // Of the 1000 loops already open, the message names five and counts the others, 1000 - 5
         // = 995. Each is on its first run, hence i = 0 throughout.
         for (int i = 0; i < 5; ++i) loops += ", in the loop of i at i = 0";
         return loops;
       }() + ", in 995 more loops\ndots.zlk:1002: for i = 0 to 0\n"},
      // A "(" left open, or a ")" that closes nothing, would change how the
      // line splits: reported with the field it stands in.
      {"\")\" missing", ";zelk 2\n1, sin(1, 0, 0.3\n", dotsRun(),
       err + "\")\" is missing in field 2 (y)\ndots.zlk:2: 1, sin(1, 0, 0.3\n"},
      {"\")\" missing, no comma outside", ";zelk 2\nsin(1, 0, 0, 0.3\n", dotsRun(),
       err + "\")\" is missing in field 1 (x)\ndots.zlk:2: sin(1, 0, 0, 0.3\n"},
      {"\")\" missing, blanks", ";zelk 2\n 1  2 sin(3 4\n", dotsRun(),
       err + "\")\" is missing in field 3 (z)\ndots.zlk:2:  1  2 sin(3 4\n"},
      {"\")\" missing, last of seven", ";zelk 2\n1, 2, 3, 4, 0, 0, (1\n", dotsRun(),
       err + "\")\" is missing in field 7 (blue)\ndots.zlk:2: 1, 2, 3, 4, 0, 0, (1\n"},
      {"\")\" missing beyond seven", ";zelk 2\n1 2 3 4 5 6 7 (8\n", dotsRun(),
       err + "\")\" is missing in field 8\ndots.zlk:2: 1 2 3 4 5 6 7 (8\n"},
      {"\")\" without \"(\"", ";zelk 2\n1, 2), 3, 4\n", dotsRun(),
       err + "\")\" without \"(\" in field 2 (y)\ndots.zlk:2: 1, 2), 3, 4\n"},
      // Inside loops, the values of their names on the run under way,
      // innermost first.
      {"the pass of a loop", ";zelk 2\nfor k = 0 to 9\n  k, 0, 0, 3 - k/2\nend\n", dotsRun(),
       err + "the radius is negative: -0.5, in the loop of k at k = 7\ndots.zlk:3:   k, 0, 0, 3 - k/2\n"},
      {"nested loops, a fractional step",
       ";zelk 2\nfor i = 1 to 2\n for j = 0 to 0.3 step 0.1\n  i, j, 0, sqrt(0.15 - j)\n end\nend\n",
       dotsRun(),
       err + "the result of \"sqrt\" is not a finite number, in the loop of j at j = 0.2, in the "
             "loop of i at i = 1\ndots.zlk:4:   i, j, 0, sqrt(0.15 - j)\n"},
      // The pass's value, whatever the body made of the name since.
      {"a loop name assigned in the body", ";zelk 2\nfor k = 1 to 3\n  k = k * 10\n  0 0 0 k-15\nend\n",
       dotsRun(), err + "the radius is negative: -5, in the loop of k at k = 1\ndots.zlk:4:   0 0 0 k-15\n"},
      {"a loop done", ";zelk 2\nfor k = 1 to 3\n  k 0 0 1\nend\nx 0 0 1\n", dotsRun(),
       err + "unknown name \"x\"\ndots.zlk:5: x 0 0 1\n"},
      // Loops open at the end of the file: the innermost "for" line is
      // blamed, and the outermost named.
      {"two loops without end", ";zelk 2\nfor i = 0 to 1\n for j = 0 to 1\n  i j 0 1\n", dotsRun(),
       err + "the loop has no \"end\", nor has the loop of i (line 2) around it: the file ends "
             "before them\ndots.zlk:3:  for j = 0 to 1\n"},
      {"three loops without end", ";zelk 2\nfor i = 0 to 1\nfor j = 0 to 1\nfor k = 0 to 1\n\n",
       dotsRun(),
       err + "the loop has no \"end\", nor have the 2 loops around it, the outermost that of i "
             "(line 2): the file ends before them\ndots.zlk:4: for k = 0 to 1\n"},
      {"skipped loop around an open one", ";zelk 2\nfor i = 1 to 0\n for j = 0 to 1\n  0 0 0 1\n",
       dotsRun(),
       err + "the loop has no \"end\", nor has the loop of i (line 2) around it: the file ends "
             "before them\ndots.zlk:3:  for j = 0 to 1\n"},
      {"skipped loops, one closed inside", 
       ";zelk 2\nfor i = 0 to 1\nfor j = 1 to 0\nfor k = 0 to 1\nend\nfor m = 0 to 1\n0 0 0 1\n",
       dotsRun(),
       err + "the loop has no \"end\", nor have the 2 loops around it, the outermost that of i "
             "(line 2): the file ends before them\ndots.zlk:6: for m = 0 to 1\n"},
  });
}

// Three separate limits, each passed without touching the other two: the length of one name, here
// one byte over 1 MiB; the number of names; and their total length, where two names of 600,000
// bytes are each within 1 MiB but together exceed it. The long lines are shown only up to 200
// bytes.
TEST(Zelk2File, NameLimitsSayWhichWasPassed) {
  const std::string err = "\nZELK ERR: ";
  expectEachEnding({
      {"a name longer than 1 MiB", ";zelk 2\n" + std::string((1 << 20) + 1, 'n') + " = 1\n",
       dotsRun(),
       err + "a name is longer than 1 MiB\ndots.zlk:2: " + std::string(200, 'n') + "...\n"},
      {"a 10,001st name",
       [] {
         std::string text = ";zelk 2\n";
         for (int i = 0; i <= 10000; ++i) {
           text += 'n';
           text += std::to_string(i);
           text += " = 1\n";
         }
         return text;
       }(),
       dotsRun(),
       err + "too many names: a file may assign at most 10,000 names\ndots.zlk:10002: n10000 = 1\n"},
      {"names longer than 1 MiB together",
       ";zelk 2\n" + std::string(600000, 'a') + " = 1\n" + std::string(600000, 'b') + " = 1\n",
       dotsRun(),
       err + "too many names: the names together are longer than 1 MiB\ndots.zlk:3: " +
           std::string(200, 'b') + "...\n"},
  });
}

// Calls the count directly, since running such loops would take far too long. The braces give
// name, first, last and step.
TEST(Zelk2File, ALoopMayRunUpTo2To53Times) {
  const double twoTo53 = 9007199254740992.0;
  EXPECT_EQ(zelk2LoopCount({"i", 1, twoTo53, 1}), twoTo53);
  // The bound is 2^53 + 2 because 2^53 + 1 has no exact double and would round back to 2^53.
  EXPECT_THROW(zelk2LoopCount({"i", 0, twoTo53 + 2, 1}), RunError);
  // The quotient of distance and step, about 1e600, is beyond the range of a double. Both are
  // negative, so the loop does head towards its end and is refused for its length alone.
  EXPECT_THROW(zelk2LoopCount({"i", 0, -1e300, -1e-300}), RunError);
}

/// The dots a ZELK 2 text makes, in order, each as "x r" or "x r:red".
std::vector<std::string> madeDots(const std::string& text) {
  std::FILE* file = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), file);
  // Besides going back to the first byte, this is the repositioning that C requires between
  // writing to a stream and reading from it.
  std::rewind(file);
  LineReader reader;
  reader.file = file;
  // One reading serves the whole text and is passed to both calls below, so what one line leaves
  // behind can reach later ones. A new one for each line would lose it.
  Zelk2Reading reading;
  std::vector<std::string> dots;
  std::string_view line;
  while (readZelk2Line(reading, reader, line)) {
    // A fresh dot for each line, so a colour taken over from an earlier dot can only have come
    // through the reading, not from a leftover value here.
    DotPoint dot;
    if (parseZelk2Line(line, dot, reading) != LineKind::Dot) continue;
    char shown[80];
    // A dot with a colour is shown as x:red,green,blue and one without as x alone, so the test can
    // tell having no colour from having a black one.
    if (dot.coloured)
      std::snprintf(shown, sizeof shown, "%g:%g,%g,%g", dot.x, dot.colour.red, dot.colour.green,
                    dot.colour.blue);
    else
      std::snprintf(shown, sizeof shown, "%g", dot.x);
    dots.push_back(shown);
  }
  // Closing the temporary file also deletes it.
  std::fclose(file);
  return dots;
}

// "Before" means the order in which dots are made, not the order of lines. The line "i 0 0 1"
// stands above the coloured one, so at i = 1 it has no colour yet, but at i = 2 it takes 0,0.25,1
// from the dot at 10 made in the run before. Neither the blank line nor the end of the loops drops
// the colour: the dot at 40 still has that of the dot at 30.
TEST(Zelk2File, AFourFieldDotTakesTheColourOfTheDotMadeBefore) {
  const std::vector<std::string> dots = madeDots(
      ";zelk 2\n0 0 0 1\nfor i = 1 to 3\n  i 0 0 1\n  for j = 1 to 1\n\n    i*10, 0, 0, 1, 0, i/4, 1\n"
      "  end\nend\n40 0 0 1\n");
  const std::vector<std::string> expected = {
      "0", "1", "10:0,0.25,1", "2:0,0.25,1", "20:0,0.5,1", "3:0,0.5,1", "30:0,0.75,1", "40:0,0.75,1"};
  EXPECT_EQ(dots, expected);
}

}  // namespace
}  // namespace zelk::testing
