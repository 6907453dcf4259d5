// The flat test's shortcut for spheres: a sphere it lets skip the exact
// test never has a triangle of no area in float32, however close to flat
// float32 makes it, at every resolution and scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "geometry/mesh_shell.h"
#include "mesh/shell_floats.h"
#include "mesh/shell_floats_paths.h"
#include "mesh/shell_vertices.h"

namespace zelk {
namespace {

/// The float32 spacing of numbers of size `size`: a normal float's step,
/// or the subnormal one.
double floatStepAt(double size) {
  return size >= 0x1p-126 ? std::ldexp(1.0, std::ilogb(size) - 23) : 0x1p-149;
}

// Spheres of every radius from a quarter of a float32 step of their
// centre upwards, in steps of 2^(1/4), until several in a row skip the
// test: the flat ones (float32 puts three corners on one line) come
// first, then some that are not flat but still tested, then the skipped
// ones. The least skipped radius is within 7 times of the largest flat
// one here: a bound made 16 times smaller lets flat spheres of 12 to 300
// around (most centres) skip the test, which this test then finds.
TEST(SphereFlatness, ASphereThatSkipsTheFlatTestHasNoFlatTriangle) {
  std::mt19937_64 random(24);
  std::uniform_real_distribution<double> unit(-1, 1);
  int flat = 0, skipped = 0;
  double closest = INFINITY;  // the least skipped radius over the largest flat one
  for (const int segments : {3, 4, 5, 7, 12, 24, 64, 300}) {
    MeshMaker maker;
    startMeshMaker(maker, segments);
    ASSERT_TRUE(makeDotShell(maker, {0, 0, 0, 1}));
    const UnitShellMeasure measure = measureUnitShell(maker.sphere.normals, maker.sphere.triangles);
    ASSERT_TRUE(std::isfinite(measure.ratio));
    ShellVertices vertices;
    ShellFloats floats;
    // Centres of ordinary size, far from the origin, tiny, subnormal in
    // float32, and at the origin.
    for (const double size : {1.0, 3e3, 1e7, 1e30, 1e-30, 1e-40, 0.0}) {
      for (int place = 0; place < 3; ++place) {
        SCOPED_TRACE(testing::Message() << segments << " around, centre " << size << ", place "
                                        << place);
        const DotPoint centre{size * unit(random), size * unit(random), size * unit(random), 0};
        const double step = floatStepAt(size);
        double largestFlat = 0, leastSkipped = INFINITY;
        int skippedInARow = 0;
        for (int k = -8; skippedInARow < 4 && k < 400; ++k) {
          DotPoint dot = centre;
          dot.radius = step * std::exp2(k / 4.0 + 0.1 * unit(random));
          ASSERT_TRUE(makeDotShell(maker, dot));
          const MeshShell& shell = maker.sphere;
          const IndexedShell& indexed = gatherShellVertices(shell, vertices);
          const ConvertedShell numbers = convertShell(shell, indexed, floats);
          const bool exact = hasFlatTriangleByEach(shell, numbers.positions);
          const bool skips = !sphereMayHaveFlatTriangle(shell, measure);
          ASSERT_FALSE(skips && exact) << "radius " << dot.radius;
          EXPECT_EQ(hasFlatTriangle(shell, indexed, floats), exact) << "radius " << dot.radius;
          if (exact) largestFlat = std::max(largestFlat, dot.radius);
          if (skips) leastSkipped = std::min(leastSkipped, dot.radius);
          flat += exact;
          skipped += skips;
          skippedInARow = skips ? skippedInARow + 1 : 0;
        }
        EXPECT_EQ(skippedInARow, 4);  // the test is skipped where the sphere is far from flat
        if (largestFlat > 0) closest = std::min(closest, leastSkipped / largestFlat);
      }
    }
  }
  EXPECT_GT(flat, 1000);
  EXPECT_GT(skipped, 500);
  RecordProperty("closest", std::to_string(closest));
}

TEST(SphereFlatness, RadiiAndMeasuresThatAreNotNumbersKeepTheTest) {
  MeshMaker maker;
  startMeshMaker(maker, 12);
  ASSERT_TRUE(makeDotShell(maker, {5, 5, 5, 1}));
  const UnitShellMeasure measure = measureUnitShell(maker.sphere.normals, maker.sphere.triangles);
  MeshShell shell = maker.sphere;
  EXPECT_FALSE(sphereMayHaveFlatTriangle(shell, measure));  // an ordinary sphere skips it
  EXPECT_TRUE(sphereMayHaveFlatTriangle(shell, UnitShellMeasure{}));
  for (const double radius : {0.0, 1e-310, double{INFINITY}, std::nan("")}) {
    shell.radius = radius;
    EXPECT_TRUE(sphereMayHaveFlatTriangle(shell, measure)) << radius;
  }
  shell.radius = 1;
  shell.centre.y = std::nan("");
  EXPECT_TRUE(sphereMayHaveFlatTriangle(shell, measure));
  // A unit shell with a triangle of no area can bound nothing.
  std::vector<MeshTriangle> triangles = maker.sphere.triangles;
  triangles[3].position[2] = triangles[3].position[1];
  EXPECT_TRUE(std::isinf(measureUnitShell(maker.sphere.normals, triangles).ratio));
}

}  // namespace
}  // namespace zelk
