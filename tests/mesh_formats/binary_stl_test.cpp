/*
 * Converts short dot texts to binary STL, reads the bytes back and checks them against triangle
 * and shell counts worked out by hand. Each drawing case takes the same path: stlOptions sets up
 * the run, convertText makes the file, and readStl parses it for the checks on count, parts and
 * signed volume. The same bytes then go to admesh where it is installed, as a second reader
 * independent of the test's own. The remaining cases cover a mesh without triangles and
 * coordinates at the edge of float32.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "support/conversion.h"
#include "support/mesh_files.h"

namespace zelk {
namespace {

using testing::convertText;
using testing::StlFile;

RunOptions stlOptions(int resolution) {
  RunOptions options;
  options.dialect = OutputDialect::BinaryStl;
  options.meshResolution = resolution;
  options.quiet = true;
  return options;
}

/// Where admesh is installed, it must read the file as `shells` closed
/// parts and find nothing to mend.
void expectAdmeshAccepts(const std::string& bytes, std::size_t shells, std::size_t triangles) {
  if (!testing::admeshAvailable()) return;  // AdmeshIsInstalled says so once
  const testing::AdmeshReport report = testing::runAdmesh(bytes);
  // A failed ASSERT leaves only this helper, so the calling test runs on to its next check.
  ASSERT_TRUE(report.ran) << report.text;
  // Equal facet counts alone could hide one facet removed and another added, so the repairs are
  // each required to be zero as well.
  EXPECT_EQ(report.facets, static_cast<long>(triangles)) << report.text;
  EXPECT_EQ(report.parts, static_cast<long>(shells)) << report.text;
  EXPECT_EQ(report.degenerate, 0) << report.text;
  EXPECT_EQ(report.edgesFixed, 0) << report.text;
  EXPECT_EQ(report.facetsRemoved, 0) << report.text;
  EXPECT_EQ(report.facetsAdded, 0) << report.text;
  EXPECT_EQ(report.facetsReversed, 0) << report.text;
  EXPECT_EQ(report.backwardsEdges, 0) << report.text;
  EXPECT_EQ(report.normalsFixed, 0) << report.text;
}

TEST(BinaryStl, AdmeshIsInstalled) {
  if (!testing::admeshAvailable()) GTEST_SKIP() << "admesh is not installed: STL files not checked by it";
}

// Sums a · (b × c) / 6, the signed volume of the tetrahedron from the origin to each triangle. For
// a closed surface the parts outside it cancel, so the origin may lie anywhere; triangles turning
// outwards give a positive sum, inwards a negative one.
double signedVolume(const StlFile& stl) {
  double volume = 0;
  for (const auto& t : stl.triangles) {
    const auto& a = t.corners[0];
    const auto& b = t.corners[1];
    const auto& c = t.corners[2];
    volume += (double{a[0]} * (double{b[1]} * c[2] - double{b[2]} * c[1]) +
               double{a[1]} * (double{b[2]} * c[0] - double{b[0]} * c[2]) +
               double{a[2]} * (double{b[0]} * c[1] - double{b[1]} * c[0])) /
              6;
  }
  return volume;
}

TEST(BinaryStl, OneSphereHasItsHeaderCountAndOutwardTriangles) {
  // 24 segments: 13 bands, 2 x 24 x 12 = 576 triangles.
  const testing::Conversion result = convertText("1 2 3 0.5\n", stlOptions(24));
  ASSERT_FALSE(result.failed) << result.console;
  // A binary STL has an 80-byte header and a 4-byte count, then 50 bytes a triangle: twelve floats
  // and a 2-byte attribute. Here that is 84 + 28,800 = 28,884 bytes.
  EXPECT_EQ(result.scene.size(), 84u + 50u * 576u);
  const StlFile stl = testing::readStl(result.scene);
  EXPECT_TRUE(stl.wellFormed);
  EXPECT_EQ(stl.count, 576u);
  EXPECT_TRUE(stl.header.starts_with("ZELK 2.3 binary STL mesh of YourThing")) << stl.header;
  // Text STL files begin with this word, and many readers tell the two kinds apart by it.
  EXPECT_FALSE(stl.header.starts_with("solid"));
  for (const auto& t : stl.triangles) {
    EXPECT_EQ(t.attribute, 0);
    const double length = std::sqrt(double{t.normal[0]} * t.normal[0] +
                                    double{t.normal[1]} * t.normal[1] +
                                    double{t.normal[2]} * t.normal[2]);
    EXPECT_NEAR(length, 1, 1e-6);
    // The facet normal points away from the centre, as the corners turn.
    double outward = 0;
    // Must stay the same as the centre in the dot text above.
    const double centre[3] = {1, 2, 3};
    for (int k = 0; k < 3; ++k) {
      const double middle = (double{t.corners[0][k]} + t.corners[1][k] + t.corners[2][k]) / 3;
      outward += t.normal[k] * (middle - centre[k]);
    }
    EXPECT_GT(outward, 0);
  }
  const double pi = std::acos(-1.0);
  const double volume = signedVolume(stl);
  // The true ball has 4π/3 × 0.5³ ≈ 0.5236; flat facets between points on the sphere cut a little
  // off, so the mesh must fall between about 0.5079 and that.
  EXPECT_GT(volume, 0.97 * 4 * pi / 3 * 0.125);
  EXPECT_LT(volume, 4 * pi / 3 * 0.125);
  EXPECT_EQ(testing::countStlParts(stl), 1u);
  expectAdmeshAccepts(result.scene, 1, 576);
}

// An open chain of n drawn dots has n spheres and n - 1 connectors, 7 shells for 4 dots; closing
// the loop adds one connector, making 8.
struct ChainCase {
  const char* name;
  std::string dots;
  int resolution;
  bool closeLoop;
  std::size_t shells;
  std::size_t triangles;
};

// STL stores no shared vertices, so shells can be told apart only by corner coordinates.
// Connectors meeting on one line are the hard case, as their end circles can coincide.
TEST(BinaryStl, EveryShellIsAPartOfItsOwn) {
  // Spheres 2n(bands - 1) triangles, capped connectors 4n, apex cones 2n.
  // At 12 segments: 7 bands, a sphere 144; a connector 48. At 6: 5 bands,
  // a sphere 48; a connector 24.
  const std::vector<ChainCase> cases = {
      {"straight chain along x", "0 0 0 0.5\n1 0 0 0.5\n2 0 0 0.5\n3 0 0 0.5\n", 12, false, 7,
       4 * 144 + 3 * 48},
      {"straight chain along z", "0 0 0 0.5\n0 0 1 0.5\n0 0 2 0.5\n", 12, false, 5,
       3 * 144 + 2 * 48},
      {"even taper along y", "0 0 0 0.2\n0 1 0 0.3\n0 2 0 0.4\n0 3 0 0.5\n", 12, false, 7,
       4 * 144 + 3 * 48},
      {"zigzag of mixed radii", "0 0 0 1\n2 1 0 0.5\n4 0 1 0.5\n6 1 1 0.25\n", 6, false, 7,
       4 * 48 + 3 * 24},
      {"closed square", "0 0 0 0.3\n1 0 0 0.3\n1 1 0 0.3\n0 1 0 0.3\n", 12, true, 8,
       4 * 144 + 4 * 48},
      {"closed along one line: the closing cylinder ends on the first one's circle",
       "0 0 0 0.5\n1 0 0 0.5\n2 0 0 0.5\n", 12, true, 6, 3 * 144 + 3 * 48},
      {"a cone to a point, radius 0 draws no sphere", "0 0 0 1\n3 0 0 0\n", 6, false, 2, 48 + 12},
      {"three segments, the coarsest mesh", "0 0 0 1\n1.5 0 0 0.6\n", 3, false, 3,
       2 * 12 + 12},
  };
  for (const ChainCase& c : cases) {
    SCOPED_TRACE(c.name);
    RunOptions options = stlOptions(c.resolution);
    options.closeLoop = c.closeLoop;
    const testing::Conversion result = convertText(c.dots, options);
    ASSERT_FALSE(result.failed) << result.console;
    const StlFile stl = testing::readStl(result.scene);
    EXPECT_TRUE(stl.wellFormed);
    EXPECT_EQ(stl.count, c.triangles);
    EXPECT_EQ(testing::countStlParts(stl), c.shells);
    // Overlapping shells each count in full, so only the sign means anything here, not the size.
    EXPECT_GT(signedVolume(stl), 0);
    expectAdmeshAccepts(result.scene, c.shells, c.triangles);
  }
}

// Two dots of radius 0 give neither spheres nor a connector, and the run must still succeed with a
// readable file.
TEST(BinaryStl, NothingToDrawIsAnEmptyMesh) {
  const testing::Conversion result = convertText("0 0 0 0\n1 0 0 0\n", stlOptions(24));
  ASSERT_FALSE(result.failed) << result.console;
  const StlFile stl = testing::readStl(result.scene);
  EXPECT_TRUE(stl.wellFormed);
  EXPECT_EQ(stl.count, 0u);
}

TEST(BinaryStl, ValuesBeyondFloatRangeStopTheRun) {
  // The largest float is about 3.4e38: a sphere reaching 3.0e38 fits.
  const testing::Conversion fits = convertText("3e38 0 0 1e37\n", stlOptions(6));
  EXPECT_FALSE(fits.failed) << fits.console;
  EXPECT_TRUE(testing::readStl(fits.scene).wellFormed);
  // The centre still fits in a float, but adding the radius gives 3.5e38, which does not. The
  // message must quote the second dot, not the harmless first.
  const testing::Conversion beyond = convertText("0 0 0 1\n3.4e38 0 0 1e37\n", stlOptions(6));
  EXPECT_TRUE(beyond.failed);
  EXPECT_NE(beyond.console.find("number out of range: [3.4e38 0 0 1e37]"), std::string::npos)
      << beyond.console;
}

}  // namespace
}  // namespace zelk
