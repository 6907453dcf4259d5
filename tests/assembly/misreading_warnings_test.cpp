// The warnings of a run where 1.0 lines misread: each shows once, with the
// line's location, and the scene is the one of the line as it reads.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assembly/error_cases.h"

namespace zelk {
namespace {

using testing::Conversion;
using testing::convertText;
using testing::dotsRun;

/// The warnings of a console, each with its location line, and the closing
/// count, in order; the spinner frames between them left out.
std::string warningsOf(const std::string& console) {
  const std::string mark = "\nZELK WARN: ";
  std::string warnings;
  for (std::size_t at = console.find(mark); at != std::string::npos; at = console.find(mark, at + 1)) {
    std::size_t end = console.find('\n', at + 1);
    const std::string message = console.substr(at + mark.size(), end - at - mark.size());
    if (!message.ends_with(" more warning") && !message.ends_with(" more warnings"))
      end = console.find('\n', end + 1);
    warnings += console.substr(at, end + 1 - at);
  }
  return warnings;
}

std::string warning(const std::string& message, int line, const std::string& text) {
  return "\nZELK WARN: " + message + "\ndots.zlk:" + std::to_string(line) + ": " + text + "\n";
}

struct MisreadCase {
  std::string line;     ///< line 2 of the file
  std::string asRead;   ///< the same line written as it reads
  std::string message;
};

/// Line 2 of "0 0 0 2", the line, "A, B, 0, 1": its warning, and the scene
/// of the line written as it reads, in the scene languages.
TEST(MisreadingWarnings, EachWarnsWithItsLocationAndLeavesTheScene) {
  const std::string noCall = "; functions need \";zelk 2\" as the first line";
  const MisreadCase cases[] = {
      {"1 O 0 1", "1 0 0 1", "field 2 has no number, read as 0"},
      {"0 0 0 O.5", "0 0 0 0", "field 4 has no number, read as 0"},
      {"1 0 0 \xE2\x88\x92" "1", "1 0 0 0",
       "field 4 has U+2212 before a number, which the 1.0 language does not read as a sign; "
       "write \"-\""},
      {"nan 1 1 1", "0 1 1 1", "field 1 has no number, read as 0"},
      {"1..5 0 0 1", "1 0 0 1", "field 1 has \".5\" after its number, ignored"},
      {"0x10 0 0 1", "0 0 0 1", "field 1 has \"x10\" after its number, ignored"},
      {"1 0 0 1 red", "1 0 0 1", "field 4 has \"red\" after its number, ignored"},
      {"1 2 3 4 5", "1 2 3 4", "field 4 has \"5\" after its number, ignored"},
      {"1\t2 3 4 5", "1 3 4 5",
       "tabs do not separate fields in the 1.0 language; a file whose first line is ;zelk 2 reads "
       "them"},
      {"x,y,z,r", "0 0 0 0",
       "the line has names only, each read as 0; a file whose first line is ;zelk 2 stops at a "
       "name without a value"},
      {"1 2, 0, 0, 1", "1, 0, 0, 1", "field 1 has \"2\" after its expression, ignored"},
      {"1, 4 $, 0, 1", "1, 4, 0, 1", "field 2 has \"$\" after its expression, ignored"},
      {"sin(30), 0, 0, 1", "S, 0, 0, 1", "field 1 has \"(30)\" after its expression, ignored" + noCall},
      {"sin(T), cos(T), 0, 0.5", "S, C, 0, 0.5",
       "field 1 has \"(T)\" after its expression, ignored" + noCall},
      {"A = 1 2", "A = 1", "the assignment has \"2\" after its expression, ignored"},
      {"1, 2, 3, 4, 5", "1, 2, 3, 4", "the line has \"5\" after its fourth field, ignored"},
      {"1 0 0 -0.5", "1 0 0 -0.5", "the radius is below 0"},
      {"1, 0, 0, -1", "1, 0, 0, -1", "the radius is below 0"},
      {"x1, 2, 0, 1", "x, 2, 0, 1", "field 1 has the name \"x1\", read as X: only a name's first letter counts"},
      {"1, Bee = 3, 0, 1", "1, B = 3, 0, 1",
       "field 2 has the name \"Bee\", read as B: only a name's first letter counts"},
      {"2.5e-3, 0, 0, 1", "2.5 - 3, 0, 0, 1",
       "field 1 has the number \"2.5e\", read as \"2.5\" with \"e\" ignored"},
      {"1, 1..5, 0, 1", "1, 1, 0, 1", "field 2 has the number \"1..5\", read as \"1.\" with \".5\" ignored"},
      {"2^0.5, 0, 0, 1", "2, 0, 0, 1", "field 1 has \"^\" with an exponent below 1, which gives the base itself"},
      {"1, 2^-1, 0, 1", "1, 2, 0, 1", "field 2 has \"^\" with an exponent below 1, which gives the base itself"},
      {"2^2.5, 0, 0, 1", "4, 0, 0, 1",
       "field 1 has \"^\" with an exponent that is not whole, of which only the whole part counts"},
      // Quoted as the location line shows text.
      {"0 0 0 1 \x1b[2J", "0 0 0 1", "field 4 has \"?[2J\" after its number, ignored"},
      {"0 0 0 1 " + std::string(61, 'w'), "0 0 0 1",
       "field 4 has \"" + std::string(60, 'w') + "...\" after its number, ignored"},
  };
  for (OutputDialect dialect : {OutputDialect::PovRay, OutputDialect::Vivid, OutputDialect::PolyRay,
                                OutputDialect::PovRay37, OutputDialect::WavefrontObj}) {
    // One decimal flattens a mesh's small triangles, which warns of its own.
    RunOptions options = dotsRun(dialect);
    if (dialect == OutputDialect::WavefrontObj) options.precision = 6;
    for (const MisreadCase& c : cases) {
      const Conversion misread = convertText("0 0 0 2\n" + c.line + "\nA, B, 0, 1\n", options);
      const Conversion asRead = convertText("0 0 0 2\n" + c.asRead + "\nA, B, 0, 1\n", options);
      EXPECT_FALSE(misread.failed) << c.line;
      std::string shown = c.line;
      for (char& byte : shown) if (byte == '\x1b') byte = '?';
      EXPECT_EQ(warningsOf(misread.console), warning(c.message, 2, shown)) << c.line;
      // A radius below 0 has no other spelling: it warns in both.
      if (c.asRead != c.line) {
        EXPECT_EQ(warningsOf(asRead.console), "") << c.asRead;
      }
      EXPECT_EQ(misread.scene, asRead.scene) << c.line;
    }
  }
}

TEST(MisreadingWarnings, AFileReadAsWrittenShowsNone) {
  const std::string clean =
      "; every line reads as written\n"
      "  1.5 -2 3e2 0.25\n"
      "1   2 \t 3 0.5 \t \n"
      "0 0 0 1 ; tip\n"
      "0 0 0 -0\n"
      "\n"
      "A = 2 ; set A\n"
      "B = A ^ 3\n"
      "1, 2, 3, 4 ; tip\n"
      "1,,2,,3,,4,\n"
      "(2 + 3) * 4, -2 ^ 2, 7 % 2.5, .5\r\n"
      "a, b, 1e3, 5.\n";
  for (bool multiple : {false, true}) {
    RunOptions options = dotsRun();
    options.multipleComposites = multiple;
    const Conversion result = convertText(clean, options);
    EXPECT_FALSE(result.failed);
    EXPECT_EQ(result.console.find("WARN"), std::string::npos) << result.console;
  }
}

/// Lines read more than once (before the first dot by two passes, after a
/// blank line by the look-ahead and again, under /m by the read-ahead, under
/// /p by the rehearsal too) warn once, in the order of the file.
TEST(MisreadingWarnings, ALineReadAgainWarnsOnce) {
  const std::string file =
      "A = 1 2\n0 0 0 1\n\n; c\nx1, 0, 0, 1\n\n\n1 O 0 1\n\n2 0 0 1 5\n";
  const std::string expected =
      warning("the assignment has \"2\" after its expression, ignored", 1, "A = 1 2") +
      warning("field 1 has the name \"x1\", read as X: only a name's first letter counts", 5,
              "x1, 0, 0, 1") +
      warning("field 2 has no number, read as 0", 8, "1 O 0 1") +
      warning("field 4 has \"5\" after its number, ignored", 10, "2 0 0 1 5");
  for (OutputDialect dialect : {OutputDialect::PovRay, OutputDialect::PovRay37}) {
    for (bool multiple : {false, true}) {
      for (bool closed : {false, true}) {
        RunOptions options = dotsRun(dialect);
        options.multipleComposites = multiple;
        options.closeLoop = closed;
        const Conversion result = convertText(file, options);
        EXPECT_EQ(warningsOf(result.console), expected)
            << static_cast<int>(dialect) << multiple << closed;
      }
    }
  }
}

/// A tab-separated line or a sign beyond ASCII stops the run where the 1.0
/// language says so, and the warning that explains it comes first, once,
/// whichever reading meets the line: the first reading (before the first
/// dot), the writing, a look-ahead, the rehearsal of /p.
TEST(MisreadingWarnings, TheWarningThatExplainsAnErrorComesBeforeIt) {
  const std::string tabs =
      "tabs do not separate fields in the 1.0 language; a file whose first line is ;zelk 2 reads "
      "them";
  const std::string minus =
      "field 1 has U+2212 before a number, which the 1.0 language does not read as a sign; "
      "write \"-\"";
  struct Case {
    std::string file;
    std::string ending;  ///< the warning, the error, the two location lines
  };
  const std::vector<Case> cases = {
      {"1\t2\t3\t4\n0 0 0 1\n",
       warning(tabs, 1, "1\t2\t3\t4") + testing::oops + "four numbers needed: [1\t2\t3\t4]\n" +
           "dots.zlk:1: 1\t2\t3\t4\n"},
      {"; x y z r\n0 0 0 1\n1\t0\t0\t1\n",
       warning(tabs, 3, "1\t0\t0\t1") + testing::oops + "four numbers needed: [1\t0\t0\t1]\n" +
           "dots.zlk:3: 1\t0\t0\t1\n"},
      {"0 0 0 1\n\n\xE2\x88\x92" "1, 0, 0, 1\n",
       warning(minus, 3, "\xE2\x88\x92" "1, 0, 0, 1") + testing::oops +
           "no expression present: [\xE2\x88\x92" "1]\n" + "dots.zlk:3: \xE2\x88\x92" "1, 0, 0, 1\n"},
  };
  for (OutputDialect dialect : {OutputDialect::PovRay, OutputDialect::PovRay37}) {
    for (const Case& c : cases) {
      const Conversion result = convertText(c.file, dotsRun(dialect));
      EXPECT_TRUE(result.failed);
      EXPECT_TRUE(result.console.ends_with(c.ending)) << result.console;
      EXPECT_EQ(warningsOf(result.console), c.ending.substr(0, c.ending.find(testing::oops)))
          << result.console;
    }
  }
}

/// Twenty warnings are shown, then the count of the others after the last
/// line; an error after them still shows the count, before its message.
TEST(MisreadingWarnings, AtMostTwentyThenTheCount) {
  struct Case {
    int misread;
    std::string closing;
  };
  for (const Case& c : {Case{20, ""}, Case{21, "\nZELK WARN: 1 more warning\n"},
                        Case{25, "\nZELK WARN: 5 more warnings\n"}}) {
    std::string file = "0 0 0 1\n";
    std::string shown;
    for (int i = 0; i < c.misread; ++i) {
      file += "1 O 0 1\n";
      if (i < 20) shown += warning("field 2 has no number, read as 0", i + 2, "1 O 0 1");
    }
    file += "; the end\n";
    const Conversion result = convertText(file, dotsRun());
    EXPECT_FALSE(result.failed);
    EXPECT_TRUE(result.console.ends_with(c.closing)) << c.misread;
    EXPECT_EQ(warningsOf(result.console), shown + c.closing) << c.misread;

    const Conversion failing = convertText(file + "1, 2\n", dotsRun());
    EXPECT_TRUE(failing.failed);
    EXPECT_TRUE(failing.console.ends_with(c.closing + testing::oops + "no expression present: []\n" +
                                          "dots.zlk:" + std::to_string(c.misread + 3) + ": 1, 2\n"))
        << c.misread;
  }
}

}  // namespace
}  // namespace zelk
