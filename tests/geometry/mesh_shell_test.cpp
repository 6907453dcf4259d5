#include "geometry/mesh_shell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "geometry/connector_shape.h"

namespace zelk {
namespace {

Vector3 minus(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vector3 crossOf(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double norm(const Vector3& a) { return std::sqrt(dot(a, a)); }

/// Checks what every shell must be: each directed edge once and its
/// opposite once (closed, consistently turned), no two positions alike, no
/// triangle of no area, unit normals on the outer side of every face, and a
/// positive volume, which is returned.
double checkClosedShell(const MeshShell& shell, double scale) {
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> directed;
  double volume = 0;
  for (const MeshTriangle& t : shell.triangles) {
    for (int c = 0; c < 3; ++c) {
      EXPECT_LT(t.position[c], shell.positions.size());
      EXPECT_LT(t.normal[c], shell.normals.size());
      ++directed[{t.position[c], t.position[(c + 1) % 3]}];
    }
    const Vector3& a = shell.positions[t.position[0]];
    const Vector3& b = shell.positions[t.position[1]];
    const Vector3& c = shell.positions[t.position[2]];
    const Vector3 facet = crossOf(minus(b, a), minus(c, a));
    EXPECT_GT(norm(facet), 1e-9 * scale * scale) << "a triangle of no area";
    for (int k = 0; k < 3; ++k) {
      const Vector3& n = shell.normals[t.normal[k]];
      EXPECT_NEAR(norm(n), 1.0, 1e-12);
      EXPECT_GT(dot(n, facet), 0) << "a normal on the inner side of its face";
    }
    volume += dot(a, crossOf(b, c)) / 6;
  }
  for (const auto& [edge, count] : directed) {
    EXPECT_EQ(count, 1) << "edge " << edge.first << "-" << edge.second << " used twice one way";
    auto opposite = directed.find({edge.second, edge.first});
    EXPECT_TRUE(opposite != directed.end() && opposite->second == 1)
        << "edge " << edge.first << "-" << edge.second << " has no opposite";
  }
  std::map<std::tuple<double, double, double>, int> seen;
  for (const Vector3& p : shell.positions) {
    const int uses = ++seen[std::make_tuple(p.x, p.y, p.z)];
    EXPECT_EQ(uses, 1) << "a doubled position";
  }
  EXPECT_GT(volume, 0);
  return volume;
}

TEST(MeshSphere, IsAClosedOutwardShellOfTheExpectedSize) {
  const double pi = std::acos(-1.0);
  for (int n : {3, 4, 5, 6, 7, 10, 12, 24, 48, 101}) {
    SCOPED_TRACE("resolution " + std::to_string(n));
    const MeshResolution resolution = makeMeshResolution(n);
    const int bands = resolution.sphereBands;
    EXPECT_EQ(bands % 2, 1);
    EXPECT_NE(2 * bands, n);
    EXPECT_GE(bands, 3);
    MeshShell shell;
    const DotPoint centre{1.5, -2, 0.25, 0.75};
    makeSphereShell(shell, resolution, centre);
    EXPECT_EQ(shell.positions.size(), static_cast<std::size_t>(2 + n * (bands - 1)));
    EXPECT_EQ(shell.triangles.size(), static_cast<std::size_t>(2 * n * (bands - 1)));
    const double volume = checkClosedShell(shell, centre.radius);
    EXPECT_LT(volume, 4 * pi / 3 * 0.75 * 0.75 * 0.75);  // inscribed in the sphere
    for (std::size_t i = 0; i < shell.positions.size(); ++i) {
      const Vector3 radius = minus(shell.positions[i], {centre.x, centre.y, centre.z});
      EXPECT_NEAR(norm(radius), centre.radius, 1e-12);
      EXPECT_NEAR(dot(radius, shell.normals[i]), centre.radius, 1e-12) << "normal not radial";
    }
  }
  // Fine enough, the shell holds nearly all of the sphere.
  MeshShell shell;
  makeSphereShell(shell, makeMeshResolution(48), {0, 0, 0, 1});
  EXPECT_GT(checkClosedShell(shell, 1), 4 * pi / 3 * 0.99);
}

TEST(MeshSphere, NoEdgeIsAsLongAsAChordOfACylinderEnd) {
  // A cylinder's end circle is a great circle of its sphere, its edges
  // 2 sin(pi / n) long on a unit sphere. No sphere edge may be as long, or
  // both its ends could sit on that circle's vertices. 708 is the closest
  // resolution; the others are a spread over the range.
  std::vector<int> resolutions;
  for (int n = 3; n <= 130; ++n) resolutions.push_back(n);
  for (int n = 131; n <= 1000; n += 29) resolutions.push_back(n);
  resolutions.push_back(708);
  resolutions.push_back(1000);
  const double pi = std::acos(-1.0);
  MeshShell shell;
  for (int n : resolutions) {
    makeSphereShell(shell, makeMeshResolution(n), {0, 0, 0, 1});
    const double chord = 2 * std::sin(pi / n);
    double closest = 1;
    for (const MeshTriangle& t : shell.triangles) {
      for (int c = 0; c < 3; ++c) {
        const double length =
            norm(minus(shell.positions[t.position[c]], shell.positions[t.position[(c + 1) % 3]]));
        closest = std::min(closest, std::fabs(length - chord) / chord);
      }
    }
    EXPECT_GT(closest, 1e-7) << "resolution " << n;
  }
}

struct ConnectorCase {
  const char* name;
  DotPoint from, to;
};

/// Every tapered case: each end's circle on its own sphere, the shell closed.
TEST(MeshConnector, ConeEndCirclesLieOnTheirSpheres) {
  const std::vector<ConnectorCase> cases = {
      {"narrowing along x", {0, 0, 0, 1}, {3, 0, 0, 0.5}},
      {"widening along -z", {1, 2, 3, 0.2}, {1, 2, -1, 0.9}},
      {"narrowing, oblique", {-1.25, 0.5, 2, 0.7}, {2.5, -1.75, 0.3, 0.31}},
      {"widening along y", {0, 0, 0, 0.1}, {0, 2, 0, 0.6}},
      {"apex at the next dot", {0.5, 0.5, 0.5, 1}, {2.5, 1.5, -0.5, 0}},
      {"apex at the current dot", {0, 0, 0, 0}, {-1, 2, 2, 0.8}},
      {"far from the origin", {1000.25, -2000.5, 300, 2}, {1003.5, -1998, 301, 1.2}},
  };
  const MeshResolution resolution = makeMeshResolution(24);
  for (const ConnectorCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SegmentGeometry geometry = computeSegmentGeometry(c.from, c.to);
    const TaperedShape shape = computeTaperedShape(c.from, c.to, geometry.length);
    ASSERT_TRUE(shape.drawable);
    for (int parity : {0, 1}) {
      MeshShell shell;
      ASSERT_TRUE(makeTaperedShell(shell, resolution, c.from, geometry, shape, parity));
      checkClosedShell(shell, std::max(c.from.radius, c.to.radius));
      int onFrom = 0, onTo = 0;
      for (const Vector3& p : shell.positions) {
        const double offFrom = norm(minus(p, {c.from.x, c.from.y, c.from.z})) - c.from.radius;
        const double offTo = norm(minus(p, {c.to.x, c.to.y, c.to.z})) - c.to.radius;
        if (std::fabs(offFrom) < 1e-9) ++onFrom;
        if (std::fabs(offTo) < 1e-9) ++onTo;
        // The cap centres lie inside their spheres, nothing else is off both.
        if (std::fabs(offFrom) >= 1e-9 && std::fabs(offTo) >= 1e-9) {
          EXPECT_TRUE(offFrom < 0 || offTo < 0);
        }
      }
      EXPECT_EQ(onFrom, c.from.radius == 0 ? 1 : 24);
      EXPECT_EQ(onTo, c.to.radius == 0 ? 1 : 24);
      const std::size_t apexes = (c.from.radius == 0) + (c.to.radius == 0);
      EXPECT_EQ(shell.triangles.size(), apexes ? 48u : 96u);
    }
  }
}

TEST(MeshConnector, CylinderRunsCentreToCentreWithTheFirstRadius) {
  const std::vector<ConnectorCase> cases = {
      {"along x", {0, 0, 0, 0.5}, {2, 0, 0, 0.5}},
      {"along -y", {0, 1, 0, 0.5}, {0, -1, 0, 0.5}},
      {"along z", {0, 0, 0, 0.5}, {0, 0, 3, 0.5}},
      {"oblique, /c1 with a smaller second dot", {1, 2, 3, 0.8}, {-2, 0.5, 4, 0.3}},
  };
  const MeshResolution resolution = makeMeshResolution(12);
  for (const ConnectorCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SegmentGeometry geometry = computeSegmentGeometry(c.from, c.to);
    MeshShell shell;
    ASSERT_TRUE(makeStraightShell(shell, resolution, c.from, c.to, geometry, 0));
    ASSERT_EQ(shell.positions.size(), 26u);
    ASSERT_EQ(shell.triangles.size(), 48u);
    const double pi = std::acos(-1.0);
    const double volume = checkClosedShell(shell, c.from.radius);
    const double prism = 0.5 * 12 * std::sin(2 * pi / 12) * c.from.radius * c.from.radius * geometry.length;
    EXPECT_NEAR(volume, prism, 1e-9 * prism);
    for (const Vector3& p : shell.positions) {
      const double a = norm(minus(p, {c.from.x, c.from.y, c.from.z}));
      const double b = norm(minus(p, {c.to.x, c.to.y, c.to.z}));
      EXPECT_TRUE(std::fabs(a - c.from.radius) < 1e-12 || std::fabs(b - c.from.radius) < 1e-12 ||
                  a < 1e-12 || b < 1e-12);
    }
  }
}

/// True when two shells hold the same positions, normals, triangles, ends
/// and layout stamp, to the bit.
bool sameShell(const MeshShell& a, const MeshShell& b) {
  auto samePoints = [](const std::vector<Vector3>& p, const std::vector<Vector3>& q) {
    return std::equal(p.begin(), p.end(), q.begin(), q.end());
  };
  auto sameTriangle = [](const MeshTriangle& s, const MeshTriangle& t) {
    return std::equal(s.position, s.position + 3, t.position) &&
           std::equal(s.normal, s.normal + 3, t.normal);
  };
  return a.sphere == b.sphere && a.layout == b.layout && samePoints(a.positions, b.positions) &&
         samePoints(a.normals, b.normals) && a.ends == b.ends &&
         std::equal(a.triangles.begin(), a.triangles.end(), b.triangles.begin(),
                    b.triangles.end(), sameTriangle);
}

TEST(MeshConnector, AReusedShellIsMadeAsAFreshOne) {
  // One shell taken through every layout of connector in turn (capped,
  // a point at either end, running either way along its frame's axis), and
  // through a sphere and a connector that draws nothing, must each time be
  // what a fresh shell becomes.
  struct Step {
    DotPoint from, to;
    bool tapered;
  };
  const std::vector<Step> steps = {
      {{0, 0, 0, 0.5}, {0, 0, 2, 0.5}, false},    // capped, low end at `from`
      {{0, 0, 2, 0.5}, {0, 0, 0, 0.5}, false},    // capped, low end at `to`
      {{0, 0, 0, 1}, {0, 0, 3, 0}, true},         // a point at the high end
      {{0, 0, 3, 0}, {0, 0, 0, 1}, true},         // a point at the low end
      {{1, 2, 3, 0.2}, {1, 2, -1, 0.9}, true},    // capped, reversed
      {{0, 0, 0, 0}, {-1, 2, 2, 0.8}, true},      // a point at the low end
      {{0, 0, 0, 0}, {1, 0, 0, 0}, false},        // nothing to draw
      {{0, 0, 0, 0.4}, {3, 1, 0, 0.4}, false},
      {{0, 0, 0, 0.4}, {3, 1, 0, 0.4}, false},    // the same again
  };
  for (int segments : {3, 4, 12}) {
    const MeshResolution resolution = makeMeshResolution(segments);
    MeshShell reused;
    makeSphereShell(reused, resolution, {0, 0, 0, 1});
    for (std::size_t i = 0; i < steps.size(); ++i) {
      SCOPED_TRACE("segments " + std::to_string(segments) + ", step " + std::to_string(i));
      const Step& step = steps[i];
      const SegmentGeometry geometry = computeSegmentGeometry(step.from, step.to);
      const TaperedShape shape = computeTaperedShape(step.from, step.to, geometry.length);
      const int turn = static_cast<int>(i % 3);
      MeshShell fresh;
      auto make = [&](MeshShell& shell) {
        return step.tapered
                   ? makeTaperedShell(shell, resolution, step.from, geometry, shape, turn)
                   : makeStraightShell(shell, resolution, step.from, step.to, geometry, turn);
      };
      const bool madeFresh = make(fresh);
      EXPECT_EQ(make(reused), madeFresh);
      EXPECT_TRUE(sameShell(reused, fresh));
    }
  }
}

TEST(MeshConnector, ACylinderNeedsNoAnglesOfItsSegment) {
  // A mesh language's cylinders are made from computeSegmentDeltas, which
  // leaves the angles at 0: the shell must be the one the full geometry
  // makes, whichever way the segment runs.
  const MeshResolution resolution = makeMeshResolution(12);
  const DotPoint from{1, 2, 3, 0.5};
  for (const DotPoint& to : std::vector<DotPoint>{{4, 2, 3, 0.5}, {-1, 5, 3, 0.5},
                                                  {1, 2, -3, 0.5}, {0.5, -1, 7, 0.5},
                                                  {1, 9, 3, 0.5}}) {
    MeshShell full, deltas;
    ASSERT_TRUE(makeStraightShell(full, resolution, from, to, computeSegmentGeometry(from, to), 1));
    ASSERT_TRUE(makeStraightShell(deltas, resolution, from, to, computeSegmentDeltas(from, to), 1));
    EXPECT_TRUE(sameShell(full, deltas)) << to.x << " " << to.y << " " << to.z;
  }
}

TEST(MeshConnector, AConeIsPlacedAlikeWithItsTurnsWorkedOutOnce) {
  // shapeConnector keeps the cosines and sines of a cone's angles in its
  // geometry for the later placings of its ends: they must place them as
  // the geometry without them does, about each axis and about none.
  const MeshResolution resolution = makeMeshResolution(12);
  const DotPoint from{1, 2, 3, 0.5};
  for (const DotPoint& to : std::vector<DotPoint>{{4, 2, 3, 0.2}, {-1, 5, 3, 0.9},
                                                  {1, 2, -3, 0.3}, {0.5, -1, 7, 0},
                                                  {1, 9, 3, 0.7}}) {
    const SegmentGeometry plain = computeSegmentGeometry(from, to);
    const ConnectorShape cone = shapeConnector(from, to, plain, false);
    ASSERT_EQ(cone.kind, ConnectorKind::Cone);
    ASSERT_TRUE(cone.geometry.turns.known);
    const ConeEnds ends = computeConeEnds(cone.taper, from, plain);
    EXPECT_TRUE(ends.basePoint == cone.ends.basePoint && ends.apexPoint == cone.ends.apexPoint);
    MeshShell once, again;
    ASSERT_TRUE(makeTaperedShell(once, resolution, from, cone.geometry, cone.taper, 0));
    ASSERT_TRUE(makeTaperedShell(again, resolution, from, plain, cone.taper, 0));
    EXPECT_TRUE(sameShell(once, again)) << to.x << " " << to.y << " " << to.z;
  }
}

TEST(MeshConnector, NothingWhereThereIsNothingToDraw) {
  const MeshResolution resolution = makeMeshResolution(8);
  MeshShell shell;
  const DotPoint a{0, 0, 0, 0}, b{1, 0, 0, 0};
  EXPECT_FALSE(makeStraightShell(shell, resolution, a, b, computeSegmentGeometry(a, b), 0));
  EXPECT_TRUE(shell.triangles.empty());
  const DotPoint c{0, 0, 0, -1}, d{1, 0, 0, -1};
  EXPECT_FALSE(makeStraightShell(shell, resolution, c, d, computeSegmentGeometry(c, d), 1));
  // Ends a hair apart along the line, lost below the last digit: the same point.
  const DotPoint e{1e17, 0, 0, 1}, f{1e17 + 8, 0, 0, 1};
  SegmentGeometry g = computeSegmentGeometry(e, f);
  g.dx = 1e-300;
  g.length = 1e-300;
  EXPECT_FALSE(makeStraightShell(shell, resolution, e, e, g, 0));
}

TEST(MeshConnector, ShellsMeetingOnOneLineShareNoEdge) {
  // Three dots on a line with evenly growing radii: both cones touch the
  // middle sphere on the same circle, and the equal cylinders of a straight
  // chain end on the same circle. Alternate connectors keep their vertices
  // apart, and no edge of a connector is an edge of a sphere. (Cylinder caps
  // may meet at their centres, a single point.)
  const MeshResolution resolution = makeMeshResolution(24);
  const std::vector<std::vector<DotPoint>> chains = {
      {{0, 0, 0, 0.5}, {2, 0, 0, 0.5}, {4, 0, 0, 0.5}},
      {{0, 0, 0, 0.5}, {0, 0, 2, 0.5}, {0, 0, 4, 0.5}},
      {{0, 0, 0, 0.5}, {0, -2, 0, 0.5}, {0, -4, 0, 0.5}},
      {{0, 0, 0, 0.5}, {2, 2, 0, 0.5}, {4, 4, 0, 0.5}},
      {{0, 0, 0, 0.2}, {2, 0, 0, 0.4}, {4, 0, 0, 0.6}},
      {{0, 0, 0, 0.2}, {0, 0, 2, 0.4}, {0, 0, 4, 0.6}},
  };
  using Point = std::tuple<double, double, double>;
  for (const auto& chain : chains) {
    std::map<std::pair<Point, Point>, int> owner;
    int shellNumber = 0;
    auto enter = [&](const MeshShell& shell) {
      ++shellNumber;
      for (const MeshTriangle& t : shell.triangles) {
        for (int c = 0; c < 3; ++c) {
          const Vector3& p = shell.positions[t.position[c]];
          const Vector3& q = shell.positions[t.position[(c + 1) % 3]];
          Point a{p.x, p.y, p.z}, b{q.x, q.y, q.z};
          if (b < a) std::swap(a, b);
          auto [it, fresh] = owner.insert({{a, b}, shellNumber});
          EXPECT_TRUE(fresh || it->second == shellNumber)
              << "shells " << it->second << " and " << shellNumber << " share an edge at ("
              << p.x << ", " << p.y << ", " << p.z << ")";
        }
      }
    };
    MeshShell shell;
    for (const DotPoint& dot : chain) {
      makeSphereShell(shell, resolution, dot);
      enter(shell);
    }
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
      const SegmentGeometry g = computeSegmentGeometry(chain[i], chain[i + 1]);
      const int parity = static_cast<int>(i % 2);
      if (chain[i].radius == chain[i + 1].radius) {
        ASSERT_TRUE(makeStraightShell(shell, resolution, chain[i], chain[i + 1], g, parity));
      } else {
        const TaperedShape shape = computeTaperedShape(chain[i], chain[i + 1], g.length);
        ASSERT_TRUE(makeTaperedShell(shell, resolution, chain[i], g, shape, parity));
      }
      enter(shell);
    }
  }
}

TEST(MeshConnector, TurnsAlternateAndTheClosingOneKeepsClearOfBoth) {
  const DotPoint a{0, 0, 0, 1}, b{1, 0, 0, 1}, c{2, 0, 0, 1}, d{3, 0, 0, 1};
  ConnectorTurns odd;
  EXPECT_EQ(nextConnectorTurn(odd, a, b), 0);
  EXPECT_EQ(nextConnectorTurn(odd, b, c), 1);
  // Back to where the first one started: neither 1 (the one before) nor 0.
  EXPECT_EQ(nextConnectorTurn(odd, c, a), 2);
  ConnectorTurns even;
  nextConnectorTurn(even, a, b);
  nextConnectorTurn(even, b, c);
  EXPECT_EQ(nextConnectorTurn(even, c, d), 0);
  EXPECT_EQ(nextConnectorTurn(even, d, a), 1);  // apart from both already
}

}  // namespace
}  // namespace zelk
