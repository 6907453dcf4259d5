// The indexed formats' vertices: shells' layout stamps, and indexings
// known again by their stamp or their triangles.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "geometry/mesh_shell.h"
#include "mesh/shell_vertices.h"

namespace zelk {
namespace {

bool sameTriangles(const MeshShell& a, const MeshShell& b) {
  return a.triangles.size() == b.triangles.size() &&
         std::memcmp(a.triangles.data(), b.triangles.data(),
                     a.triangles.size() * sizeof(MeshTriangle)) == 0;
}

TEST(ShellLayout, EqualStampsMeanEqualTrianglesAndCounts) {
  // The shells of many dots and connectors, at two resolutions: wherever
  // two carry one stamp, their triangles and counts are the same, and the
  // kinds (sphere, capped, to a point at either end) never share a stamp.
  std::vector<MeshShell> made;
  for (int segments : {5, 12}) {
    MeshMaker maker;
    startMeshMaker(maker, segments);
    const std::vector<DotPoint> dots = {{0, 0, 0, 1}, {3, 1, -2, 0.5}, {3, 4, 5, 0.5},
                                        {-1, 4, 5, 2}, {-1, 9, 5, 0}, {0, 0, 0, 2}};
    for (std::size_t k = 0; k < dots.size(); ++k) {
      if (makeDotShell(maker, dots[k])) made.push_back(*maker.shell);
      if (k + 1 == dots.size()) break;
      const DotPoint& from = dots[k];
      const DotPoint& to = dots[k + 1];
      const SegmentGeometry geometry = computeSegmentGeometry(from, to);
      if (makeStraightConnectorShell(maker, from, to, geometry)) made.push_back(*maker.shell);
      // Tapered both ways: to a point at either end, or capped.
      for (const bool forward : {true, false}) {
        const DotPoint& a = forward ? from : to;
        const DotPoint& b = forward ? to : from;
        const SegmentGeometry ab = computeSegmentGeometry(a, b);
        const TaperedShape shape = computeTaperedShape(a, b, ab.length);
        if (shape.drawable && makeTaperedConnectorShell(maker, a, b, ab, shape))
          made.push_back(*maker.shell);
      }
    }
  }
  std::size_t pairs = 0, differentKinds = 0;
  for (const MeshShell& a : made) {
    ASSERT_NE(a.layout, 0u);
    for (const MeshShell& b : made) {
      if (a.layout == b.layout) {
        ++pairs;
        EXPECT_TRUE(sameTriangles(a, b));
        EXPECT_EQ(a.positions.size(), b.positions.size());
        EXPECT_EQ(a.normals.size(), b.normals.size());
        EXPECT_EQ(a.sphere, b.sphere);
      } else if (sameTriangles(a, b) && a.positions.size() == b.positions.size()) {
        ++differentKinds;  // would be allowed, but no two makers' layouts are alike
      }
    }
  }
  EXPECT_GT(pairs, made.size());  // some shells did share a stamp
  EXPECT_EQ(differentKinds, 0u);
}

TEST(ShellVertices, KnownIndexingsAreFoundByStampOrByTriangles) {
  MeshMaker maker;
  startMeshMaker(maker, 6);
  ASSERT_TRUE(makeDotShell(maker, DotPoint{0, 0, 0, 1}));
  MeshShell sphere = *maker.shell;
  ShellVertices vertices;
  const IndexedShell* first = &gatherShellVertices(sphere, vertices);
  EXPECT_TRUE(first->inOrder);
  EXPECT_TRUE(first->everyPosition && first->everyNormal);
  EXPECT_EQ(first->position.size(), sphere.positions.size());
  EXPECT_EQ(&gatherShellVertices(sphere, vertices), first);
  // Without a stamp, the same triangles are compared and found.
  MeshShell unstamped = sphere;
  unstamped.layout = 0;
  EXPECT_EQ(&gatherShellVertices(unstamped, vertices), first);
  // Other triangles, without a stamp: a new indexing.
  std::swap(unstamped.triangles[0].position[1], unstamped.triangles[0].position[2]);
  std::swap(unstamped.triangles[0].normal[1], unstamped.triangles[0].normal[2]);
  const IndexedShell& other = gatherShellVertices(unstamped, vertices);
  EXPECT_NE(&other, first);
  EXPECT_EQ(other.position[1], first->position[2]);  // vertices in the order of first use
}

}  // namespace
}  // namespace zelk
