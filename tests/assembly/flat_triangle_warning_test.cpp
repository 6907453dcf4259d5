// A mesh whose written numbers flatten a triangle (corners that coincide or
// lie on one line) warns once in the run, at the first dot line concerned.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assembly/error_cases.h"

namespace zelk {
namespace {

using testing::convertText;

const std::string flatWarning =
    "\nZELK WARN: the mesh has triangles of zero area in the numbers written: see the README "
    "on flat triangles\n";

std::size_t countOf(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

TEST(FlatTriangleWarning, OncePerRunAtTheFirstLineConcerned) {
  // At 1e7 a float32 step is 1: STL (and glTF and PLY) keeps the spheres' y and z but puts both
  // ends of the connector along x on one value, flattening its sides (the
  // connector belongs to the second line). With no decimals, OBJ prints the
  // whole first sphere at one point. Six decimals keep both apart.
  const std::string far = "10000000 0 0 0.001\n10000000.01 0 0 0.001\n10000000.02 0 0 0.001\n";
  struct Case {
    OutputDialect dialect;
    int precision;
    std::string dots;
    std::string location;  ///< empty: no warning
  };
  const std::vector<Case> cases = {
      {OutputDialect::BinaryStl, 6, far, "ZELK.ZLK:2: 10000000.01 0 0 0.001\n"},
      {OutputDialect::BinaryGltf, 6, far, "ZELK.ZLK:2: 10000000.01 0 0 0.001\n"},
      {OutputDialect::BinaryPly, 6, far, "ZELK.ZLK:2: 10000000.01 0 0 0.001\n"},
      {OutputDialect::WavefrontObj, 0, far, "ZELK.ZLK:1: 10000000 0 0 0.001\n"},
      {OutputDialect::WavefrontObj, 6, far, ""},
      {OutputDialect::BinaryStl, 6, "0 0 0 1\n2 0 0 1\n2 3 0 0.5\n", ""},
      {OutputDialect::WavefrontObj, 2, "0 0 0 1\n2 0 0 1\n2 3 0 0.5\n", ""},
      {OutputDialect::PovRay37, 0, far, ""},  // a tracer's spheres have no triangles
  };
  for (const Case& c : cases) {
    RunOptions options;
    options.dialect = c.dialect;
    options.precision = c.precision;
    options.meshResolution = 8;
    options.quiet = true;
    const testing::Conversion result = convertText(c.dots, options);
    ASSERT_FALSE(result.failed) << result.console;
    if (c.location.empty()) {
      EXPECT_EQ(countOf(result.console, "ZELK WARN"), 0u) << result.console;
    } else {
      EXPECT_EQ(countOf(result.console, "ZELK WARN"), 1u) << result.console;
      EXPECT_NE(result.console.find(flatWarning + c.location), std::string::npos)
          << result.console;
    }
  }
}

}  // namespace
}  // namespace zelk
