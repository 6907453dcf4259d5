#include "mesh/solid_builder.h"

#include "core/run_error.h"
#include "mesh/solid_mesher_folds.h"
#include "mesh/solid_mesher_plan.h"
#include "mesh/solid_mesher_pockets.h"
#include "scene_text/scene_text.h"

#if defined(ZELK_WITH_OPENVDB)

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include <openvdb/openvdb.h>
#include <openvdb/tools/VolumeToMesh.h>
#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_sort.h>

namespace zelk {

void buildSolidHere(const SolidPieceStore& store, const SolidSettings& settings,
                    const std::function<void(const SolidChunk&)>& take,
                    const std::function<void(double)>& progress);

namespace {

/// A block of 8^3 voxels (by its index, the voxel origin over 8) touched by
/// a piece's band.
struct BlockRef {
  std::int32_t x, y, z;
  std::uint32_t piece;
};
bool sameBlock(const BlockRef& a, const BlockRef& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool blockBefore(const BlockRef& a, const BlockRef& b) {
  if (a.x != b.x) return a.x < b.x;
  if (a.y != b.y) return a.y < b.y;
  if (a.z != b.z) return a.z < b.z;
  return a.piece < b.piece;
}

/// A float32 position as a key, bit for bit.
struct PointKey {
  std::uint32_t bits[3];
  bool operator==(const PointKey& other) const {
    return bits[0] == other.bits[0] && bits[1] == other.bits[1] && bits[2] == other.bits[2];
  }
};
struct PointKeyHash {
  std::size_t operator()(const PointKey& key) const {
    std::uint64_t h = key.bits[0];
    h = h * 0x9E3779B97F4A7C15ULL ^ key.bits[1];
    h = h * 0x9E3779B97F4A7C15ULL ^ key.bits[2];
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
};
PointKey keyOf(const openvdb::Vec3s& p) {
  PointKey key;
  const float xyz[3] = {p[0], p[1], p[2]};
  std::memcpy(key.bits, xyz, sizeof xyz);
  return key;
}

/// The pieces of one slab, in the slab's axes, and which touch each block.
struct SlabField {
  std::vector<SolidPiece> pieces;
  std::vector<BlockRef> band;      ///< sorted by block
  std::vector<BlockRef> interior;  ///< blocks deep inside some piece, sorted, one each
};

bool isInterior(const SlabField& field, const BlockRef& block) {
  return std::binary_search(field.interior.begin(), field.interior.end(), BlockRef{block.x, block.y, block.z, 0},
                            [](const BlockRef& a, const BlockRef& b) {
                              if (a.x != b.x) return a.x < b.x;
                              if (a.y != b.y) return a.y < b.y;
                              return a.z < b.z;
                            });
}

/// Finds, for every piece, the blocks its band touches within the grid's
/// range [gridLow, gridHigh) (voxels, along each axis).
void findBlocks(SlabField& field, double h, const std::int64_t (&gridLow)[3], const std::int64_t (&gridHigh)[3]) {
  const double band = bandVoxels * h;
  const double reach = 3.5 * std::sqrt(3.0) * h;  // block centre to its farthest voxel
  tbb::enumerable_thread_specific<std::vector<BlockRef>> bands, interiors;
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, field.pieces.size()), [&](const auto& range) {
    std::vector<BlockRef>& myBand = bands.local();
    std::vector<BlockRef>& myInterior = interiors.local();
    for (std::size_t n = range.begin(); n != range.end(); ++n) {
      const SolidPiece& piece = field.pieces[n];
      const PieceBox box = pieceBox(piece);
      std::int64_t low[3], high[3];
      for (int a = 0; a < 3; ++a) {
        low[a] = floorDiv(static_cast<std::int64_t>(std::floor(along(box.low, a) / h)) - bandVoxels - 1, leafSize);
        high[a] = floorDiv(static_cast<std::int64_t>(std::ceil(along(box.high, a) / h)) + bandVoxels + 1, leafSize);
      }
      for (int a = 0; a < 3; ++a) {
        low[a] = std::max(low[a], floorDiv(gridLow[a], leafSize));
        high[a] = std::min(high[a], floorDiv(gridHigh[a], leafSize) - 1);
      }
      for (std::int64_t bx = low[0]; bx <= high[0]; ++bx)
        for (std::int64_t by = low[1]; by <= high[1]; ++by)
          for (std::int64_t bz = low[2]; bz <= high[2]; ++bz) {
            const Vector3 centre{(static_cast<double>(bx * leafSize) + 3.5) * h,
                                 (static_cast<double>(by * leafSize) + 3.5) * h,
                                 (static_cast<double>(bz * leafSize) + 3.5) * h};
            const double d = pieceDistance(piece, centre);
            const BlockRef ref{static_cast<std::int32_t>(bx), static_cast<std::int32_t>(by),
                               static_cast<std::int32_t>(bz), static_cast<std::uint32_t>(n)};
            if (d - reach >= band) continue;
            if (d + reach <= -band) {
              myInterior.push_back(ref);
            } else {
              myBand.push_back(ref);
            }
          }
    }
  });
  field.band.clear();
  field.interior.clear();
  for (auto& part : bands) field.band.insert(field.band.end(), part.begin(), part.end());
  for (auto& part : interiors) field.interior.insert(field.interior.end(), part.begin(), part.end());
  tbb::parallel_sort(field.band.begin(), field.band.end(), blockBefore);
  tbb::parallel_sort(field.interior.begin(), field.interior.end(), blockBefore);
  field.interior.erase(std::unique(field.interior.begin(), field.interior.end(), sameBlock),
                       field.interior.end());
  for (BlockRef& ref : field.interior) ref.piece = 0;
}

/// The distance field of the slab: a leaf for each block in a piece's band,
/// a tile inside for each block deep inside one, the background outside.
openvdb::FloatGrid::Ptr makeGrid(const SlabField& field, double h) {
  const float background = static_cast<float>(bandVoxels * h);
  openvdb::FloatGrid::Ptr grid = openvdb::FloatGrid::create(background);
  grid->setTransform(openvdb::math::Transform::createLinearTransform(h));
  grid->setGridClass(openvdb::GRID_LEVEL_SET);
  using Leaf = openvdb::FloatTree::LeafNodeType;

  std::vector<std::size_t> starts;  // where each block's run of refs starts
  for (std::size_t n = 0; n < field.band.size(); ++n)
    if (n == 0 || !sameBlock(field.band[n - 1], field.band[n])) starts.push_back(n);
  starts.push_back(field.band.size());
  std::vector<Leaf*> leaves(starts.size() - 1, nullptr);
  const double nearZero = 0.01 * h;
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, leaves.size()), [&](const auto& range) {
    for (std::size_t b = range.begin(); b != range.end(); ++b) {
      const BlockRef& block = field.band[starts[b]];
      if (isInterior(field, block)) continue;
      const openvdb::Coord origin(block.x * leafSize, block.y * leafSize, block.z * leafSize);
      auto leaf = std::make_unique<Leaf>(origin, background, true);
      for (openvdb::Index offset = 0; offset < Leaf::NUM_VALUES; ++offset) {
        const openvdb::Coord ijk = leaf->offsetToGlobalCoord(offset);
        const Vector3 p{ijk.x() * h, ijk.y() * h, ijk.z() * h};
        double d = bandVoxels * h;
        for (std::size_t r = starts[b]; r < starts[b + 1]; ++r)
          d = std::min(d, pieceDistance(field.pieces[field.band[r].piece], p));
        // No value within a hundredth of a voxel of 0: where the surface
        // passes through a voxel centre, the cells around it would put
        // their points on one spot, which makes triangles of no area.
        if (std::fabs(d) < nearZero) d = d < 0 ? -nearZero : nearZero;
        leaf->setValueOnly(offset, static_cast<float>(std::max(d, -bandVoxels * h)));
      }
      leaves[b] = leaf.release();
    }
  });
  openvdb::FloatTree& tree = grid->tree();
  for (Leaf* leaf : leaves)
    if (leaf != nullptr) tree.addLeaf(leaf);
  for (const BlockRef& block : field.interior)
    tree.addTile(1, openvdb::Coord(block.x * leafSize, block.y * leafSize, block.z * leafSize),
                 -background, false);
  return grid;
}

/// The outward unit normal of the piece at `p`: its distance's gradient,
/// by central differences.
Vector3 gradientAt(const SolidPiece& piece, const Vector3& p, double h) {
  const double e = h * 1e-3;
  Vector3 g{pieceDistance(piece, {p.x + e, p.y, p.z}) - pieceDistance(piece, {p.x - e, p.y, p.z}),
            pieceDistance(piece, {p.x, p.y + e, p.z}) - pieceDistance(piece, {p.x, p.y - e, p.z}),
            pieceDistance(piece, {p.x, p.y, p.z + e}) - pieceDistance(piece, {p.x, p.y, p.z - e})};
  const double length = std::sqrt(g.x * g.x + g.y * g.y + g.z * g.z);
  if (!(length > 0)) return {0, 0, 1};
  return g * (1.0 / length);
}

/// The least and the next least distance from `p` among the pieces whose
/// band touches its block (all pieces where none does), and the nearest.
struct NearPieces {
  const SolidPiece* nearest = nullptr;
  const SolidPiece* next = nullptr;
  double first = std::numeric_limits<double>::infinity();
  double second = std::numeric_limits<double>::infinity();
};

NearPieces nearPieces(const SlabField& field, const Vector3& p, double h) {
  const BlockRef key{static_cast<std::int32_t>(floorDiv(std::llround(p.x / h), leafSize)),
                     static_cast<std::int32_t>(floorDiv(std::llround(p.y / h), leafSize)),
                     static_cast<std::int32_t>(floorDiv(std::llround(p.z / h), leafSize)), 0};
  NearPieces near;
  auto consider = [&](const SolidPiece& piece) {
    const double d = pieceDistance(piece, p);
    if (d < near.first) {
      near.second = near.first;
      near.next = near.nearest;
      near.first = d;
      near.nearest = &piece;
    } else if (d < near.second) {
      near.second = d;
      near.next = &piece;
    }
  };
  auto at = std::lower_bound(field.band.begin(), field.band.end(), key, blockBefore);
  for (; at != field.band.end() && sameBlock(*at, key); ++at) consider(field.pieces[at->piece]);
  if (near.nearest == nullptr)
    for (const SolidPiece& piece : field.pieces) consider(piece);
  return near;
}

/// Whether `p` lies outside every piece: inside a block deep inside some
/// piece it is not; elsewhere only the pieces whose band touches its
/// nearest voxel's block can reach it.
bool isOutside(const SlabField& field, const Vector3& p, double h) {
  const BlockRef key{static_cast<std::int32_t>(floorDiv(std::llround(p.x / h), leafSize)),
                     static_cast<std::int32_t>(floorDiv(std::llround(p.y / h), leafSize)),
                     static_cast<std::int32_t>(floorDiv(std::llround(p.z / h), leafSize)), 0};
  if (isInterior(field, key)) return false;
  for (auto at = std::lower_bound(field.band.begin(), field.band.end(), key, blockBefore);
       at != field.band.end() && sameBlock(*at, key); ++at)
    if (pieceDistance(field.pieces[at->piece], p) <= 0) return false;
  return true;
}

/// The mesher's point moved onto the exact surface of the union: two steps
/// along the nearest piece's gradient by its distance, each at most a
/// voxel, so that the mesh loses no volume to its cells (placePoints keeps
/// it from turning a triangle over). The nearest piece there is kept for
/// the normal and the colour.
Vector3 surfacePoint(const SlabField& field, const Vector3& raw, double h, const SolidPiece*& nearest) {
  Vector3 at = raw;
  for (int step = 0; step < 2; ++step) {
    nearest = nearPieces(field, at, h).nearest;
    at = at - gradientAt(*nearest, at, h) * std::clamp(pieceDistance(*nearest, at), -h, h);
  }
  nearest = nearPieces(field, at, h).nearest;
  return at;
}

SolidPiece inSlabAxes(SolidPiece piece, int axis) {
  piece.a = toSlabAxes(piece.a, axis);
  piece.b = toSlabAxes(piece.b, axis);
  return piece;
}

/// Reads every stored piece, in turn, into `visit`.
template <typename Visit>
void readPieces(std::FILE* file, std::uint64_t count, Visit visit) {
  std::rewind(file);
  std::vector<SolidPiece> block(4096);
  for (std::uint64_t done = 0; done < count;) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), count - done));
    if (std::fread(block.data(), sizeof(SolidPiece), want, file) != want)
      throw RunError{"\nZELK ERR: unable to read the solid's pieces back from the temporary folder (TMPDIR)\n"};
    for (std::size_t n = 0; n < want; ++n) visit(block[n]);
    done += want;
  }
}

/// The slabs of one object along its longest axis, cut where the
/// pieces' surfaces make each hold about as many blocks as a tile may;
/// a slab with more is cut into tiles when it is meshed (planTiles).
struct SlabPlan {
  int axis = 0;
  std::vector<std::int64_t> seams;  ///< voxel planes: slab k is [seams[k], seams[k+1])
};

SlabPlan planSlabs(const SolidPieceStore& store, const SolidSettings& settings) {
  const double h = settings.voxelSize;
  SlabPlan plan;
  double longest = -1;
  for (int a = 0; a < 3; ++a) {
    const double extent = along(store.bounds.high, a) - along(store.bounds.low, a);
    if (extent > longest) {
      longest = extent;
      plan.axis = a;
    }
  }
  const std::int64_t low =
      floorDiv(static_cast<std::int64_t>(std::floor(along(store.bounds.low, plan.axis) / h)) - 2 * leafSize, leafSize) *
      leafSize;
  const std::int64_t high =
      (floorDiv(static_cast<std::int64_t>(std::ceil(along(store.bounds.high, plan.axis) / h)) + 2 * leafSize, leafSize) +
       1) * leafSize;
  const std::int64_t bin = binWidth(low, high);
  std::vector<double> load(static_cast<std::size_t>((high - low + bin - 1) / bin), 0.0);
  double total = 0;
  readPieces(store.file, store.count, [&](const SolidPiece& stored) {
    const SolidPiece piece = inSlabAxes(stored, plan.axis);
    const double blocks = pieceBlocks(piece, h);
    total += blocks;
    addLoad(load, low, bin, piece, 0, h, blocks);
  });
  // At most about 400 slabs, the files open at once while the pieces are
  // sorted: every two slabs side by side hold more than one budget.
  const double budget = std::max(static_cast<double>(settings.slabBlocks), total / 200);
  plan.seams = cutsByLoad(low, high, bin, load, budget);
  return plan;
}


/// Where each point of the triangles goes: onto the exact surface
/// (surfacePoint), except where that would turn a triangle around it over
/// by more than about 25 degrees against the same triangle as the mesher
/// made it;
/// such triangles' corners stay where the mesher put them, in rounds until
/// none turns, and so do those of triangles that fold through each other
/// (unfoldPoints). Each point's place depends on the triangles near it
/// only, the same in the tiles on either side of a seam.
std::vector<Vector3> placePoints(const SlabField& field, const std::vector<std::array<std::uint32_t, 3>>& triangles,
                                 const openvdb::Vec3s* points, std::size_t pointCount, double h) {
  std::vector<Vector3> raw(pointCount), placed(pointCount);
  std::vector<char> used(pointCount, 0);
  for (const auto& t : triangles)
    for (std::uint32_t p : t) used[p] = 1;
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, pointCount), [&](const auto& range) {
    for (std::size_t p = range.begin(); p != range.end(); ++p) {
      if (!used[p]) continue;
      raw[p] = {points[p][0], points[p][1], points[p][2]};
      const SolidPiece* nearest = nullptr;
      placed[p] = surfacePoint(field, raw[p], h, nearest);
    }
  });
  auto normalOf = [](const std::vector<Vector3>& at, const std::array<std::uint32_t, 3>& t) {
    return cross(at[t[1]] - at[t[0]], at[t[2]] - at[t[0]]);
  };
  for (int round = 0; round < 8; ++round) {
    bool moved = false;
    for (const auto& t : triangles) {
      const Vector3 before = normalOf(raw, t), after = normalOf(placed, t);
      const double lengths = std::sqrt(dot(before, before) * dot(after, after));
      if (dot(before, after) > 0.9 * lengths) continue;
      for (std::uint32_t p : t)
        if (!(placed[p] == raw[p])) {
          placed[p] = raw[p];
          moved = true;
        }
    }
    if (!moved) break;
  }
  unfoldPoints(placed, raw, triangles);
  return placed;
}

/// A vertex that tiles share: its number in the object and what the
/// first tile to make it wrote, so that every tile gives it alike.
struct SeamVertex {
  std::uint64_t number;
  Vector3 position;
  DotColour colour;
};

/// Builds each tile and hands its part on, numbering vertices over the
/// object. A triangle belongs to one tile, the one whose range holds its
/// largest coordinate on every axis; each tile meshes a margin around its
/// range from the same field, so the tiles beside it make the same
/// triangles there, and a vertex of a triangle another tile owns is
/// looked up in, or given to, the seam table by its position.
struct SlabMesher {
  const SolidSettings& settings;
  const SlabPlan& plan;
  const std::function<void(const SolidChunk&)>& take;
  std::uint64_t verticesSoFar = 0;
  /// Vertices on a seam, by the mesher's position, bit for bit: a vertex
  /// by a corner is shared by up to eight tiles and keeps the number it
  /// was first given.
  std::unordered_map<PointKey, SeamVertex, PointKeyHash> seamVertices;
  SolidChunk chunk;

  /// Forgets the seam vertices that no tile of slab `k` or later can
  /// share: those a margin below the slab's range.
  void startSlab(std::size_t k) {
    if (k == 0) return;
    const float before =
        static_cast<float>(static_cast<double>(plan.seams[k] + ownershipShift - slabMargin) * settings.voxelSize);
    for (auto at = seamVertices.begin(); at != seamVertices.end();) {
      float x = 0;
      std::memcpy(&x, &at->first.bits[0], sizeof x);
      at = x < before ? seamVertices.erase(at) : std::next(at);
    }
  }

  void meshTile(const TileBox& tile, SlabField& field) {
    const double h = settings.voxelSize;
    std::int64_t gridLow[3], gridHigh[3];
    for (int a = 0; a < 3; ++a) {
      gridLow[a] = tile.openLow[a] && a > 0 ? std::numeric_limits<std::int32_t>::min() / 2 : tile.low[a] - slabMargin;
      gridHigh[a] = tile.openHigh[a] && a > 0 ? std::numeric_limits<std::int32_t>::max() / 2 : tile.high[a] + slabMargin;
    }
    findBlocks(field, h, gridLow, gridHigh);
    openvdb::FloatGrid::Ptr grid = makeGrid(field, h);

    openvdb::tools::VolumeToMesh mesher(0.0, settings.adaptivity, true);
    mesher(*grid);
    grid.reset();

    const openvdb::Vec3s* points = mesher.pointList().get();
    const auto plane = [&](std::int64_t voxel) { return static_cast<float>(static_cast<double>(voxel) * h); };
    float lowOwned[3], highOwned[3];
    for (int a = 0; a < 3; ++a) {
      lowOwned[a] = tile.openLow[a] ? -std::numeric_limits<float>::infinity() : plane(tile.low[a] + ownershipShift);
      highOwned[a] = tile.openHigh[a] ? std::numeric_limits<float>::infinity() : plane(tile.high[a] + ownershipShift);
    }

    std::vector<std::int64_t> local(mesher.pointListSize(), -1);
    std::vector<std::uint32_t> freshPoint;                // per fresh vertex: its point
    std::vector<std::pair<std::uint32_t, const SeamVertex*>> old;  // seam vertices given before
    std::vector<char> onSeam;  // per point: a corner of a triangle another tile owns
    std::vector<std::array<std::int64_t, 3>> corners;
    std::vector<std::array<std::uint32_t, 3>> kept;  // the slab's triangles by the mesher's points
    std::vector<std::array<std::uint32_t, 3>> every;  // and those it hands to the slabs beside it
    std::vector<bool> owned;
    auto localOf = [&](std::uint32_t p) -> std::int64_t {
      if (local[p] != -1) return local[p];
      if (onSeam[p]) {
        const auto found = seamVertices.find(keyOf(points[p]));
        if (found != seamVertices.end()) {
          old.emplace_back(p, &found->second);
          return local[p] = -static_cast<std::int64_t>(old.size());
        }
      }
      freshPoint.push_back(p);
      return local[p] = static_cast<std::int64_t>(freshPoint.size() - 1);
    };
    auto addTriangle = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
      if (a == b || b == c || a == c) return;
      if (keyOf(points[a]) == keyOf(points[b]) || keyOf(points[b]) == keyOf(points[c]) ||
          keyOf(points[a]) == keyOf(points[c]))
        return;
      // The mesher winds its faces clockwise seen from outside.
      every.push_back({a, c, b});
      bool mine = true;
      for (int axis = 0; axis < 3; ++axis) {
        const float top = std::max({points[a][axis], points[b][axis], points[c][axis]});
        mine = mine && top > lowOwned[axis] && top <= highOwned[axis];
      }
      owned.push_back(mine);
    };
    auto squared = [&](std::uint32_t a, std::uint32_t b) {
      const openvdb::Vec3d d = openvdb::Vec3d(points[a]) - openvdb::Vec3d(points[b]);
      return d.lengthSqr();
    };
    for (std::size_t n = 0; n < mesher.polygonPoolListSize(); ++n) {
      const openvdb::tools::PolygonPool& pool = mesher.polygonPoolList()[n];
      for (std::size_t q = 0; q < pool.numQuads(); ++q) {
        const openvdb::Vec4I& v = pool.quad(q);
        if (squared(v[0], v[2]) <= squared(v[1], v[3])) {
          addTriangle(v[0], v[1], v[2]);
          addTriangle(v[0], v[2], v[3]);
        } else {
          addTriangle(v[0], v[1], v[3]);
          addTriangle(v[1], v[2], v[3]);
        }
      }
      for (std::size_t t = 0; t < pool.numTriangles(); ++t) {
        const openvdb::Vec3I& v = pool.triangle(t);
        addTriangle(v[0], v[1], v[2]);
      }
    }

    dropSamplingPockets(every, owned, points, mesher.pointListSize(), h,
                        [&](const Vector3& p) { return isOutside(field, p, h); });
    const std::vector<Vector3> placed = placePoints(field, every, points, mesher.pointListSize(), h);
    onSeam.assign(mesher.pointListSize(), 0);
    for (std::size_t t = 0; t < every.size(); ++t) {
      if (owned[t]) {
        kept.push_back(every[t]);
      } else {
        for (std::uint32_t p : every[t]) onSeam[p] = 1;
      }
    }
    for (const auto& t : kept) corners.push_back({localOf(t[0]), localOf(t[1]), localOf(t[2])});

    // The chunk: fresh vertices first, then the seam's old ones.
    const std::size_t fresh = freshPoint.size();
    chunk.fresh = fresh;
    chunk.positions.assign(fresh + old.size(), {});
    chunk.number.assign(fresh + old.size(), 0);
    chunk.normals.assign(fresh, {});
    chunk.colours.assign(settings.coloured ? fresh + old.size() : 0, {});
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, fresh), [&](const auto& range) {
      for (std::size_t i = range.begin(); i != range.end(); ++i) {
        const Vector3& at = placed[freshPoint[i]];
        const SolidPiece& piece = *nearPieces(field, at, h).nearest;
        chunk.positions[i] = fromSlabAxes(at, plan.axis);
        chunk.number[i] = verticesSoFar + i;
        chunk.normals[i] = fromSlabAxes(gradientAt(piece, at, h), plan.axis);
        if (settings.coloured) chunk.colours[i] = pieceColourAt(piece, at);
      }
    });
    for (std::size_t j = 0; j < old.size(); ++j) {
      chunk.positions[fresh + j] = old[j].second->position;
      if (settings.coloured) chunk.colours[fresh + j] = old[j].second->colour;
      chunk.number[fresh + j] = old[j].second->number;
    }
    chunk.triangles.resize(corners.size());
    for (std::size_t t = 0; t < corners.size(); ++t)
      for (int c = 0; c < 3; ++c) {
        const std::int64_t l = corners[t][c];
        chunk.triangles[t][c] = static_cast<std::uint32_t>(l >= 0 ? l : static_cast<std::int64_t>(fresh) - l - 1);
      }

    // The vertices the tiles after this one share.
    for (std::size_t i = 0; i < fresh; ++i)
      if (onSeam[freshPoint[i]])
        seamVertices.emplace(keyOf(points[freshPoint[i]]),
                             SeamVertex{verticesSoFar + i, chunk.positions[i],
                                        settings.coloured ? chunk.colours[i] : DotColour{}});
    verticesSoFar += fresh;
    take(chunk);
  }
};

}  // namespace

}  // namespace zelk

/// The module's one entry, which the program finds by name.
extern "C" __attribute__((visibility("default"))) void zelkBuildSolidInModule(
    const zelk::SolidPieceStore& store, const zelk::SolidSettings& settings,
    const std::function<void(const zelk::SolidChunk&)>& take,
    const std::function<void(double)>& progress) {
  zelk::buildSolidHere(store, settings, take, progress);
}

namespace zelk {

void buildSolidHere(const SolidPieceStore& store, const SolidSettings& settings,
                    const std::function<void(const SolidChunk&)>& take,
                    const std::function<void(double)>& progress) {
  if (store.count == 0) return;
  static const bool ready = [] {
    openvdb::initialize();
    return true;
  }();
  (void)ready;
  const double h = settings.voxelSize;
  // Every voxel index must fit OpenVDB's 32-bit coordinates.
  for (int a = 0; a < 3; ++a)
    if (!(std::fabs(along(store.bounds.low, a) / h) < 1e9 && std::fabs(along(store.bounds.high, a) / h) < 1e9))
      throw NumberOutOfRange{};
  const SlabPlan plan = planSlabs(store, settings);
  const std::size_t slabs = plan.seams.size() - 1;
  SlabMesher mesher{settings, plan, take, 0, {}, {}};
  SlabField field;
  std::vector<SolidPiece> slabPieces;
  // The tiles of slab `k` from its pieces, each tile's grid from the
  // pieces that reach it.
  auto meshSlab = [&](std::size_t k) {
    mesher.startSlab(k);
    const std::vector<TileBox> tiles = planTiles(slabPieces, h, plan.seams[k], plan.seams[k + 1], k == 0,
                                                 k + 1 == slabs, static_cast<double>(settings.slabBlocks));
    for (std::size_t t = 0; t < tiles.size(); ++t) {
      if (tiles.size() == 1) {
        std::swap(field.pieces, slabPieces);
      } else {
        field.pieces.clear();
        for (const SolidPiece& piece : slabPieces)
          if ((tiles[t].openLow[1] && tiles[t].openHigh[1]) ||
              (reachesRange(piece, 1, h, tiles[t].low[1], tiles[t].high[1]) &&
               reachesRange(piece, 2, h, tiles[t].low[2], tiles[t].high[2])))
            field.pieces.push_back(piece);
      }
      if (!field.pieces.empty()) mesher.meshTile(tiles[t], field);
      progress((static_cast<double>(k) + static_cast<double>(t + 1) / static_cast<double>(tiles.size())) /
               static_cast<double>(slabs));
    }
  };
  if (slabs == 1) {
    slabPieces.reserve(static_cast<std::size_t>(store.count));
    readPieces(store.file, store.count, [&](const SolidPiece& piece) { slabPieces.push_back(inSlabAxes(piece, plan.axis)); });
    progress(0.01);
    meshSlab(0);
    return;
  }
  // Sorted once into a file per slab, each piece into every slab it reaches.
  struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::vector<std::unique_ptr<std::FILE, FileCloser>> files;
  std::vector<std::uint64_t> counts(slabs, 0);
  for (std::size_t k = 0; k < slabs; ++k) {
    files.emplace_back(std::tmpfile());
    if (!files.back())
      throw RunError{"\nZELK ERR: unable to open a temporary file for the solid's pieces (TMPDIR)\n"};
  }
  readPieces(store.file, store.count, [&](const SolidPiece& piece) {
    const SolidPiece moved = inSlabAxes(piece, plan.axis);
    for (std::size_t k = 0; k < slabs; ++k) {
      if (!reachesRange(moved, 0, h, plan.seams[k], plan.seams[k + 1])) continue;
      if (std::fwrite(&moved, sizeof moved, 1, files[k].get()) != 1)
        throw RunError{"\nZELK ERR: unable to write the solid's pieces into the temporary folder (TMPDIR)\n"};
      ++counts[k];
    }
  });
  for (std::size_t k = 0; k < slabs; ++k) {
    slabPieces.clear();
    readPieces(files[k].get(), counts[k], [&](const SolidPiece& piece) { slabPieces.push_back(piece); });
    files[k].reset();
    meshSlab(k);
  }
}

}  // namespace zelk

#endif
