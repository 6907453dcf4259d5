// /a: the segments of a circle follow its radius, n = ceil(pi / acos(1 -
// tolerance / r)), from 3 to /r; and the chords of the circles made keep
// within the tolerance of the true circles.

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/mesh_shell.h"

namespace zelk {
namespace {

TEST(MeshTolerance, SegmentsFollowTheRadiusWithinTheirBounds) {
  struct Case {
    double radius, tolerance;
    int most, segments;
  };
  // pi / acos(1 - 0.001 / 0.02) = pi / acos(0.95) = 9.89...: 10; at radius
  // 1, 70.2...: 71, cut to /r. A tolerance past the diameter leaves a
  // triangle; one lost against a huge radius, or none at all, leaves /r.
  const Case cases[] = {
      {0.02, 0.001, 24, 10}, {1, 0.001, 24, 24},  {1, 0.001, 1000, 71}, {1, 0.5, 24, 3},
      {1, 5, 24, 3},         {1e300, 1, 24, 24},  {1, 0, 24, 24},       {0, 1, 24, 24},
      {INFINITY, 1, 12, 12}, {NAN, 1, 12, 12},    {1, 1, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "r " << c.radius << " tolerance " << c.tolerance);
    EXPECT_EQ(segmentsForTolerance(c.radius, c.tolerance, c.most), c.segments);
  }
}

// The largest distance from the middle of an edge of a sphere's rings or
// meridians to the true sphere: at most the tolerance, and not far below it.
TEST(MeshTolerance, EveryShellsChordsKeepWithinTheTolerance) {
  MeshMaker maker;
  const double tolerance = 0.001;
  startMeshMaker(maker, 1000, tolerance);
  for (double radius = 0.02; radius <= 1; radius *= 1.7) {
    SCOPED_TRACE(radius);
    const DotPoint dot{0, 0, 0, radius};
    ASSERT_TRUE(makeDotShell(maker, dot));
    const MeshShell& sphere = *maker.shell;
    const int n = segmentsOfLayout(sphere.layout);
    const int fewest = segmentsForTolerance(radius, tolerance, 1000);
    EXPECT_TRUE(n == fewest || (n == fewest + 1 && fewest % 2 == 1)) << n << " for " << fewest;
    // Along a ring of the sphere and along a meridian.
    double worst = 0;
    for (std::size_t v = 1; v + 1 < sphere.positions.size(); ++v) {
      const std::size_t ring = (v - 1) / n, along = (v - 1) % n;
      const std::size_t next = 1 + ring * n + (along + 1) % n;
      for (std::size_t other : {next, v + n}) {
        if (other + 1 >= sphere.positions.size()) continue;
        const Vector3 middle = (sphere.positions[v] + sphere.positions[other]) * 0.5;
        worst = std::max(worst, radius - length(middle));
      }
    }
    EXPECT_LE(worst, tolerance);
    EXPECT_GT(worst, tolerance / 4) << "the fewest segments, not more";
  }
}

}  // namespace
}  // namespace zelk
