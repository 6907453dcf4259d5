// The solid builder alone: whatever the slabs, one closed, oriented surface
// by its vertex numbers, of the union's volume.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "mesh/solid_builder.h"

namespace zelk {
namespace {

/// An object's solid as the chunks give it, indexed by vertex number.
struct GatheredSolid {
  std::map<std::uint64_t, Vector3> positions;
  std::vector<std::array<std::uint64_t, 3>> triangles;
  int chunks = 0;
};

GatheredSolid build(const std::vector<SolidPiece>& pieces, double voxel, std::uint64_t slabBlocks) {
  SolidPieceStore store;
  startPieceStore(store);
  for (const SolidPiece& piece : pieces) addPiece(store, piece);
  SolidSettings settings;
  settings.voxelSize = voxel;
  settings.adaptivity = solidAdaptivity;
  settings.slabBlocks = slabBlocks;
  GatheredSolid solid;
  buildSolid(
      store, settings,
      [&](const SolidChunk& chunk) {
        ++solid.chunks;
        for (std::size_t v = 0; v < chunk.positions.size(); ++v) {
          if (v < chunk.fresh) {
            EXPECT_EQ(solid.positions.count(chunk.number[v]), 0U) << "a fresh vertex was given before";
          } else {
            EXPECT_EQ(solid.positions.count(chunk.number[v]), 1U) << "a seam vertex that was never given";
          }
          solid.positions[chunk.number[v]] = chunk.positions[v];
        }
        for (const auto& t : chunk.triangles)
          solid.triangles.push_back({chunk.number[t[0]], chunk.number[t[1]], chunk.number[t[2]]});
      },
      [](double) {});
  closePieceStore(store);
  return solid;
}

/// Every directed edge once and its reverse once: closed, 2-manifold by
/// edges and consistently wound.
void expectClosedAndOriented(const GatheredSolid& solid) {
  std::map<std::pair<std::uint64_t, std::uint64_t>, int> edges;
  for (const auto& t : solid.triangles)
    for (int c = 0; c < 3; ++c) ++edges[{t[c], t[(c + 1) % 3]}];
  std::size_t bad = 0;
  for (const auto& [edge, count] : edges) {
    const auto back = edges.find({edge.second, edge.first});
    if (count != 1 || back == edges.end() || back->second != 1) ++bad;
  }
  EXPECT_EQ(bad, 0U);
}

double signedVolume(const GatheredSolid& solid) {
  double volume = 0;
  for (const auto& t : solid.triangles) {
    const Vector3& a = solid.positions.at(t[0]);
    const Vector3& b = solid.positions.at(t[1]);
    const Vector3& c = solid.positions.at(t[2]);
    volume += (a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x)) / 6;
  }
  return volume;
}

SolidPiece sphere(double x, double y, double z, double r) {
  SolidPiece piece;
  piece.kind = SolidPiece::Kind::Sphere;
  piece.a = piece.b = {x, y, z};
  piece.ra = piece.rb = r;
  return piece;
}

/// A wavy chain along x: spheres joined by round cones and cylinders.
std::vector<SolidPiece> chain(int dots) {
  std::vector<SolidPiece> pieces;
  for (int i = 0; i < dots; ++i) {
    const double x = 0.4 * i, y = std::sin(i * 0.7), z = std::cos(i * 0.3) * 0.5;
    const double r = 0.3 + 0.15 * std::sin(i * 1.3);
    pieces.push_back(sphere(x, y, z, r));
    if (i == 0) continue;
    const SolidPiece& before = pieces[pieces.size() - (i == 1 ? 2 : 3)];
    SolidPiece link;
    link.kind = i % 4 == 0 ? SolidPiece::Kind::Cylinder : SolidPiece::Kind::RoundCone;
    link.a = before.a;
    link.ra = before.ra;
    link.b = {x, y, z};
    link.rb = link.kind == SolidPiece::Kind::Cylinder ? before.ra : r;
    pieces.insert(pieces.end() - 1, link);
  }
  return pieces;
}

TEST(SolidBuilder, SlabsMeetInOneClosedSurfaceOfTheSameVolume) {
  if (!solidMeshesBuilt) GTEST_SKIP() << "built without OpenVDB";
  const std::vector<SolidPiece> pieces = chain(60);
  const GatheredSolid whole = build(pieces, 0.05, 1u << 30);
  const GatheredSolid slabbed = build(pieces, 0.05, 200);
  EXPECT_EQ(whole.chunks, 1);
  EXPECT_GT(slabbed.chunks, 3);
  expectClosedAndOriented(whole);
  expectClosedAndOriented(slabbed);
  // The slabs mesh their margins from the same field as one grid does:
  // the same volume to a few parts in a hundred thousand.
  EXPECT_GT(signedVolume(whole), 0);
  EXPECT_NEAR(signedVolume(slabbed), signedVolume(whole), 1e-4 * signedVolume(whole));
}

/// A cubic lattice of rods with balls between them: wide every way, so
/// that its tiles are cut along all three axes, and with balls all
/// through it, so that wherever the cuts fall, some ball's surface
/// crosses the lines where four tiles meet and passes by the corners of
/// eight.
std::vector<SolidPiece> latticeWithBalls() {
  std::vector<SolidPiece> pieces;
  for (int u = 0; u < 4; ++u)
    for (int v = 0; v < 4; ++v)
      for (int axis = 0; axis < 3; ++axis) {
        const double p = 4.0 * u, q = 4.0 * v;
        SolidPiece rod;
        rod.kind = SolidPiece::Kind::RoundCone;
        rod.a = axis == 0 ? Vector3{0, p, q} : axis == 1 ? Vector3{p, 0, q} : Vector3{p, q, 0};
        rod.b = axis == 0 ? Vector3{12, p, q} : axis == 1 ? Vector3{p, 12, q} : Vector3{p, q, 12};
        rod.ra = rod.rb = 0.3;
        pieces.push_back(rod);
      }
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j)
      for (int k = 0; k < 5; ++k) pieces.push_back(sphere(1.2 + 2.4 * i, 1.3 + 2.4 * j, 1.1 + 2.4 * k, 0.75));
  return pieces;
}

TEST(SolidBuilder, TilesCutAlongEveryAxisMeetInOneClosedSurfaceOfTheSameVolume) {
  if (!solidMeshesBuilt) GTEST_SKIP() << "built without OpenVDB";
  const std::vector<SolidPiece> pieces = latticeWithBalls();
  const GatheredSolid whole = build(pieces, 0.1, 1u << 30);
  const GatheredSolid tiled = build(pieces, 0.1, 25);
  EXPECT_EQ(whole.chunks, 1);
  EXPECT_GE(tiled.chunks, 8);  // cut along each axis
  expectClosedAndOriented(whole);
  expectClosedAndOriented(tiled);
  EXPECT_GT(signedVolume(whole), 0);
  EXPECT_NEAR(signedVolume(tiled), signedVolume(whole), 1e-4 * signedVolume(whole));
}

/// The signed volume of each closed part, by shared vertex numbers.
std::vector<double> partVolumes(const GatheredSolid& solid) {
  std::map<std::uint64_t, std::uint64_t> parent;
  auto find = [&](std::uint64_t v) {
    if (!parent.count(v)) parent[v] = v;
    while (parent[v] != v) v = parent[v] = parent[parent[v]];
    return v;
  };
  for (const auto& t : solid.triangles) {
    parent[find(t[1])] = find(t[0]);
    parent[find(t[2])] = find(t[0]);
  }
  std::map<std::uint64_t, GatheredSolid> parts;
  for (const auto& t : solid.triangles) parts[find(t[0])].triangles.push_back(t);
  std::vector<double> volumes;
  for (auto& [root, part] : parts) {
    part.positions = solid.positions;
    volumes.push_back(signedVolume(part));
  }
  std::sort(volumes.begin(), volumes.end());
  return volumes;
}

/// A hollow ball: spheres spread evenly over a sphere, overlapping all
/// round, so that they enclose a space at its centre.
std::vector<SolidPiece> hollowBall(double x, double shell, double r, int count) {
  std::vector<SolidPiece> pieces;
  const double pi = std::acos(-1.0), golden = pi * (3 - std::sqrt(5.0));
  for (int i = 0; i < count; ++i) {
    const double y = 1 - 2 * (i + 0.5) / count, ring = std::sqrt(1 - y * y);
    pieces.push_back(sphere(x + shell * ring * std::cos(golden * i), shell * y, shell * ring * std::sin(golden * i), r));
  }
  return pieces;
}

TEST(SolidBuilder, SeparatePartsAndAnEnclosedCavityStayApart) {
  if (!solidMeshesBuilt) GTEST_SKIP() << "built without OpenVDB";
  // Two spheres far apart: two closed parts; the volume of both.
  const GatheredSolid two = build({sphere(0, 0, 0, 1), sphere(5, 0, 0, 0.5)}, 0.05, 1u << 30);
  expectClosedAndOriented(two);
  const double pi = std::acos(-1.0);
  const double expected = 4.0 / 3.0 * pi * (1 + 0.125);
  EXPECT_NEAR(signedVolume(two), expected, 0.005 * expected);
  EXPECT_EQ(partVolumes(two).size(), 2U);

  // A space the pieces close all round is a part facing inward, whole or
  // cut into tiles, however small the tiles: its outer shell and it.
  for (std::uint64_t slabBlocks : {std::uint64_t{1} << 30, std::uint64_t{20}}) {
    const GatheredSolid hollow = build(hollowBall(0, 0.5, 0.25, 60), 0.05, slabBlocks);
    expectClosedAndOriented(hollow);
    const std::vector<double> volumes = partVolumes(hollow);
    ASSERT_EQ(volumes.size(), 2U) << slabBlocks;
    EXPECT_LT(volumes[0], -0.05) << "the cavity faces inward";
    EXPECT_GT(volumes[1], 0.5);
  }
}

}  // namespace
}  // namespace zelk
