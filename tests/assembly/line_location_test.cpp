// The location line after an error in the dot file: the name, the number and
// the line, cut and made safe for a terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assembly/line_location.h"

namespace zelk {
namespace {

struct LocationCase {
  const char* name;
  std::string line;
  std::string shown;  ///< what follows "dots.zlk:7: "
};

TEST(LineLocation, ShowsTheLineCutAndMadeSafe) {
  const std::string a200(200, 'a');
  const std::vector<LocationCase> cases = {
      {"plain", "1, 2, 3 +", "1, 2, 3 +"},
      {"empty", "", ""},
      {"leading blanks and tabs kept", " \t 1 2 3", " \t 1 2 3"},
      {"control bytes", "1\x01 2\x1b[31m 3\x1f", "1? 2?[31m 3?"},
      {"carriage return and line feed inside", "a\rb\nc", "a?b?c"},
      {"delete", "x\x7Fy", "x?y"},
      {"bytes above 0x7F kept", "\xC3\xA9 \xFF", "\xC3\xA9 \xFF"},
      {"NUL cuts", std::string("1, 2\0\x01 3", 8), "1, 2"},
      {"exactly 200 bytes", a200, a200},
      {"201 bytes", a200 + "b", a200 + "..."},
      // The NUL cuts first: what is left is short enough.
      {"NUL before the limit", std::string(100, 'c') + '\0' + std::string(300, 'd'),
       std::string(100, 'c')},
      // Control bytes count as one byte each and are cut like any other.
      {"control byte past the limit", a200 + "\x01", a200 + "..."},
      {"control byte at the limit", std::string(199, 'a') + "\x02", std::string(199, 'a') + "?"},
      // C1 controls, which terminals obey as escape codes: U+0080 to U+009F
      // in UTF-8, byte by byte, and a byte 0x80 to 0x9F in no valid sequence.
      {"CSI in UTF-8", "a\xC2\x9B" "31m", "a??31m"},
      {"lone CSI byte", "a\x9B" "31m", "a?31m"},
      {"first and last C1", "\xC2\x80 \xC2\x9F", "?? ??"},
      {"U+00A0 and U+201B kept", "\xC2\xA0 \xE2\x80\x9B", "\xC2\xA0 \xE2\x80\x9B"},
      {"an emoji's continuation bytes kept", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"overlong form", "\xC0\x9B", "\xC0?"},
      {"surrogate", "\xED\xA0\x80", "\xED\xA0?"},
      {"sequence cut short", "\xE2\x80", "\xE2?"},
      {"two leads", "\xC2\xC2\x9B", "\xC2??"},
      // Decided on the whole line, then cut: a sequence across the cut reads
      // as the whole line has it.
      {"C1 across the cut", std::string(199, 'a') + "\xC2\x9B", std::string(199, 'a') + "?..."},
      {"emoji across the cut", std::string(198, 'a') + "\xF0\x9F\x98\x80",
       std::string(198, 'a') + "\xF0\x9F..."},
  };
  for (const LocationCase& c : cases) {
    EXPECT_EQ(describeLineLocation("dots.zlk", {7, c.line}), "dots.zlk:7: " + c.shown + "\n")
        << c.name;
  }
}

TEST(LineLocation, TheKeptPartOfALineJudgesASequenceAcrossTheCutWhole) {
  // The line as kept for a later message reads the same as the whole line.
  const std::string line = std::string(198, 'a') + "\xF0\x9F\x98\x80" + std::string(50, 'z');
  EXPECT_EQ(describeLineLocation("d", {1, partShownInMessages(line)}),
            describeLineLocation("d", {1, line}));
  EXPECT_EQ(describeLineLocation("d", {1, line}),
            "d:1: " + std::string(198, 'a') + "\xF0\x9F...\n");
}

TEST(LineLocation, TheNameSafeAndWhole) {
  const std::string longName(300, 'n');
  EXPECT_EQ(describeLineLocation(longName, {1, "x"}), longName + ":1: x\n");
  EXPECT_EQ(describeLineLocation("e\x1B]2;T\x07\xC2\x9B.zlk", {2, "x"}), "e?]2;T???.zlk:2: x\n");
}

TEST(LineLocation, NameAndNumberAsGiven) {
  EXPECT_EQ(describeLineLocation("-", {1, "x"}), "-:1: x\n");
  EXPECT_EQ(describeLineLocation("../a b/dots.zlk", {10000000000LL, "y"}),
            "../a b/dots.zlk:10000000000: y\n");
}

}  // namespace
}  // namespace zelk
