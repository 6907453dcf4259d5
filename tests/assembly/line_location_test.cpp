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
  };
  for (const LocationCase& c : cases) {
    EXPECT_EQ(describeLineLocation("dots.zlk", {7, c.line}), "dots.zlk:7: " + c.shown + "\n")
        << c.name;
  }
}

TEST(LineLocation, NameAndNumberAsGiven) {
  EXPECT_EQ(describeLineLocation("-", {1, "x"}), "-:1: x\n");
  EXPECT_EQ(describeLineLocation("../a b/dots.zlk", {10000000000LL, "y"}),
            "../a b/dots.zlk:10000000000: y\n");
}

}  // namespace
}  // namespace zelk
