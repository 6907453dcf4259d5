// A mesh file that would pass a limit of its format says what is too large
// and what makes it fit, instead of "number out of range" at a dot line that
// holds no such number. The counting pass finds it before a byte is written.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assembly/error_cases.h"
#include "mesh/mesh_too_large.h"

namespace zelk {
namespace {

using testing::convertText;

/// `count` spheres, one per line.
std::string spheres(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += std::to_string(i * 3);
    text += " 0 0 1\n";
  }
  return text;
}

TEST(FileTooLarge, SaysWhatIsTooLargeAndWhatMakesItFit) {
  struct Case {
    const char* what;
    OutputDialect dialect;
    int dots;
    std::string message;
  };
  // At /r1000 a sphere has about half a million vertices and a million
  // triangles: some 24 MB of glTF.
  const std::vector<Case> cases = {
      {"glTF past 4 GiB", OutputDialect::BinaryGltf, 200,
       "\nZELK ERR: the glTF file would be larger than 4 GiB, the most its 32-bit lengths can "
       "hold; what makes it fit: spheres shared as instances (/gi), compression (/gz), segments "
       "from a tolerance (/a), a lower mesh resolution (/r) or OBJ (/w)\n"},
      {"PLY past 2^32 vertices", OutputDialect::BinaryPly, 8700,
       "\nZELK ERR: the PLY file would have more than 4,294,967,295 vertices, the most its "
       "32-bit indices can number; what makes it fit: segments from a tolerance (/a), a lower "
       "mesh resolution (/r) or OBJ (/w)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunOptions options;
    options.dialect = c.dialect;
    options.meshResolution = 1000;
    options.spheresOnly = true;
    options.quiet = true;
    const testing::Conversion result = convertText(spheres(c.dots), options);
    EXPECT_TRUE(result.failed);
    EXPECT_TRUE(result.console.ends_with(c.message)) << result.console;
    EXPECT_EQ(result.console.find("out of range"), std::string::npos);
    EXPECT_TRUE(result.scene.empty()) << result.scene.size();
  }
  // A mesh within the limits is written as before.
  RunOptions options;
  options.dialect = OutputDialect::BinaryGltf;
  options.meshResolution = 100;
  options.spheresOnly = true;
  options.quiet = true;
  EXPECT_FALSE(convertText(spheres(2), options).failed);
}

TEST(FileTooLarge, ListsTheWaysToFit) {
  EXPECT_EQ(describeMeshTooLarge("x is too large", {"a"}), "x is too large; what makes it fit: a");
  EXPECT_EQ(describeMeshTooLarge("x", {"a", "b"}), "x; what makes it fit: a or b");
  EXPECT_EQ(describeMeshTooLarge("x", {"a", "b", "c"}), "x; what makes it fit: a, b or c");
}

}  // namespace
}  // namespace zelk
