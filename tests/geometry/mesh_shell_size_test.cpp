// The sizes a counting pass takes from a shell's kind, against the shells
// the makers make: for every kind, both ways along a line, at every
// resolution a run may ask for, and where there is nothing to draw.

#include "geometry/mesh_shell.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zelk {
namespace {

/// The size of a made shell, counted from its own lists: its vertices are
/// the distinct pairs of position and normal its corners use.
ShellSize sizeOfMade(const MeshShell& shell) {
  std::set<std::pair<std::uint32_t, std::uint32_t>> pairs;
  for (const MeshTriangle& t : shell.triangles)
    for (int c = 0; c < 3; ++c) pairs.insert({t.position[c], t.normal[c]});
  return {shell.positions.size(), shell.triangles.size(), pairs.size()};
}

struct SizeCase {
  std::string name;
  DotPoint from, to;
  bool tapered;
  std::optional<ShellKind> kind;  ///< none: nothing to draw
};

/// Makes the connector of `c` and checks that its kind foretells what the
/// maker made, to the number of positions, triangles and vertices.
void checkConnector(const SizeCase& c, const MeshResolution& resolution) {
  const SegmentGeometry geometry = computeSegmentGeometry(c.from, c.to);
  MeshShell shell;
  std::optional<ShellKind> kind;
  bool made = false;
  if (c.tapered) {
    const TaperedShape shape = computeTaperedShape(c.from, c.to, geometry.length);
    ASSERT_TRUE(shape.drawable);
    kind = taperedShellKind(c.from, geometry, shape);
    made = makeTaperedShell(shell, resolution, c.from, geometry, shape, 0);
  } else {
    kind = straightShellKind(c.from, c.to);
    made = makeStraightShell(shell, resolution, c.from, c.to, geometry, 1);
  }
  EXPECT_EQ(kind, c.kind);
  ASSERT_EQ(made, kind.has_value());
  if (!made) return;
  const ShellSize expected = shellSizeOf(*kind, resolution);
  const ShellSize actual = sizeOfMade(shell);
  EXPECT_EQ(actual.positions, expected.positions);
  EXPECT_EQ(actual.triangles, expected.triangles);
  EXPECT_EQ(actual.vertices, expected.vertices);
}

TEST(MeshShellSize, EveryKindAtEveryResolutionIsTheSizeMade) {
  const double huge = std::numeric_limits<double>::max();
  const std::vector<SizeCase> cases = {
      {"cylinder along x", {0, 0, 0, 1}, {3, 0, 0, 1}, false, ShellKind::Capped},
      {"cylinder along -z (ends swapped)", {1, 2, 3, 0.5}, {1, 2, -1, 0.5}, false,
       ShellKind::Capped},
      {"narrowing cone", {0, 0, 0, 1}, {3, 0, 0, 0.5}, true, ShellKind::Capped},
      {"widening cone along -y", {0, 0, 0, 0.2}, {0, -2, 0, 0.9}, true, ShellKind::Capped},
      {"apex at the next dot", {0.5, 0.5, 0.5, 1}, {2.5, 1.5, -0.5, 0}, true, ShellKind::Apex},
      {"apex at the current dot", {0, 0, 0, 0}, {-1, 2, 2, 0.8}, true, ShellKind::Apex},
      {"apex at the current dot, along -z", {0, 0, 4, 0}, {0, 0, 0, 0.8}, true, ShellKind::Apex},
      {"cylinder of radius 0", {0, 0, 0, 0}, {1, 0, 0, 0}, false, std::nullopt},
      {"cylinder of negative radius", {0, 0, 0, -1}, {1, 0, 0, -1}, false, std::nullopt},
      {"cylinder with coinciding ends", {2, 2, 2, 1}, {2, 2, 2, 1}, false, std::nullopt},
      {"cylinder beyond the range of doubles", {-huge, 0, 0, 1}, {huge, 0, 0, 1}, false,
       std::nullopt},
  };
  for (int segments = 3; segments <= 64; ++segments) {
    SCOPED_TRACE("segments " + std::to_string(segments));
    const MeshResolution resolution = makeMeshResolution(segments);
    MeshShell sphere;
    const DotPoint dot{1, -2, 3, 0.75};
    ASSERT_EQ(dotShellKind(dot), ShellKind::Sphere);
    makeSphereShell(sphere, resolution, dot);
    const ShellSize expected = shellSizeOf(ShellKind::Sphere, resolution);
    const ShellSize actual = sizeOfMade(sphere);
    EXPECT_EQ(actual.positions, expected.positions);
    EXPECT_EQ(actual.triangles, expected.triangles);
    EXPECT_EQ(actual.vertices, expected.vertices);
    for (const SizeCase& c : cases) {
      SCOPED_TRACE(c.name);
      checkConnector(c, resolution);
    }
  }
}

TEST(MeshShellSize, ADotOfNoRadiusDrawsNothing) {
  MeshMaker maker;
  startMeshMaker(maker, 12);
  for (const double radius : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
    const DotPoint dot{0, 0, 0, radius};
    EXPECT_FALSE(dotShellKind(dot).has_value()) << radius;
    EXPECT_FALSE(makeDotShell(maker, dot)) << radius;
  }
}

}  // namespace
}  // namespace zelk
