/*
 * Finds the connected parts of a triangle list, measures each one's signed volume and box, and
 * removes small inward-facing parts that the pieces themselves do not enclose. Triangles are
 * joined through shared point indices by a union-find, whose roots then key the measurements and
 * the removal. The costly check samples the pieces on a fine lattice and floods the outside space
 * from the lattice's border; whatever outside space stays dry is truly enclosed. Surviving
 * triangles and their ownership flags are packed down together in their old order.
 */
#include "mesh/solid_mesher_pockets.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include <tbb/parallel_for.h>

namespace zelk {

namespace {

/// A closed part of the triangles: its signed volume and its box.
struct Part {
  // Positive when the triangles face outward, negative when they face inward, as around a cavity.
  double volume = 0;
  bool owned = false;  ///< a triangle of it is the tile's
  // The box starts inside out, so the first corner sets both ends.
  double low[3] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                   std::numeric_limits<double>::max()};
  double high[3] = {-std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                    -std::numeric_limits<double>::max()};
};

/// The greatest size of a part that is judged, in voxels.
constexpr double judgedVoxels = 16;
/// How much finer than the voxels the pieces' space is looked at.
constexpr int finer = 8;

/// True where the pieces leave, inside the part's box, at least a voxel
/// of outside space that a walk through outside space, an eighth of a
/// voxel at a step, cannot take out of the box grown by two voxels: space
/// the pieces close all round.
bool piecesEnclose(const Part& part, double h, const OutsideTest& outside) {
  // The cap on judged parts bounds this lattice: 16 voxels plus 2 of padding on each side makes 20
  // voxels, or about 161 samples an axis and some 4.2 million in all.
  const double step = h / finer, pad = 2 * h;
  double low[3];
  int size[3];
  for (int a = 0; a < 3; ++a) {
    low[a] = part.low[a] - pad;
    size[a] = static_cast<int>(std::ceil((part.high[a] + pad - low[a]) / step)) + 1;
  }
  const auto index = [&](int i, int j, int k) {
    return (static_cast<std::size_t>(i) * static_cast<std::size_t>(size[1]) + static_cast<std::size_t>(j)) *
               static_cast<std::size_t>(size[2]) +
           static_cast<std::size_t>(k);
  };
  const std::size_t count = index(size[0] - 1, size[1] - 1, size[2] - 1) + 1;
  enum : char { Inside, Outside, Reached };
  // One byte per sample lets the threads below write neighbouring samples without sharing a packed
  // word, as a vector<bool> would.
  std::vector<char> state(count);
  std::vector<std::array<int, 3>> walk;
  // `outside` is called from several threads at once, so it must allow that.
  tbb::parallel_for(0, size[0], [&](int i) {
    for (int j = 0; j < size[1]; ++j)
      for (int k = 0; k < size[2]; ++k) {
        state[index(i, j, k)] = outside({low[0] + i * step, low[1] + j * step, low[2] + k * step}) ? Outside : Inside;
      }
  });
  for (int i = 0; i < size[0]; ++i)
    for (int j = 0; j < size[1]; ++j)
      for (int k = 0; k < size[2]; ++k) {
        const bool edge = i == 0 || j == 0 || k == 0 || i + 1 == size[0] || j + 1 == size[1] || k + 1 == size[2];
        char& s = state[index(i, j, k)];
        if (edge && s == Outside) {
          // Marking a sample when it is pushed, not when it is popped, keeps it from entering the
          // walk twice.
          s = Reached;
          walk.push_back({i, j, k});
        }
      }
  while (!walk.empty()) {
    const std::array<int, 3> at = walk.back();
    walk.pop_back();
    // Steps go only to the six face neighbours, so the walk does not slip through a diagonal gap.
    for (int a = 0; a < 3; ++a)
      for (int d : {-1, 1}) {
        std::array<int, 3> next = at;
        next[a] += d;
        if (next[a] < 0 || next[a] >= size[a]) continue;
        char& s = state[index(next[0], next[1], next[2])];
        if (s != Outside) continue;
        s = Reached;
        walk.push_back(next);
      }
  }
  std::size_t enclosed = 0;
  for (int i = 0; i < size[0]; ++i)
    for (int j = 0; j < size[1]; ++j)
      for (int k = 0; k < size[2]; ++k) {
        const double p[3] = {low[0] + i * step, low[1] + j * step, low[2] + k * step};
        bool inBox = true;
        // Samples in the padding are left out, so outside space shut in beside the part does not
        // count towards it.
        for (int a = 0; a < 3; ++a) inBox = inBox && p[a] >= part.low[a] && p[a] <= part.high[a];
        if (inBox && state[index(i, j, k)] == Outside) ++enclosed;
      }
  // Each sample stands for (h/8)^3, so 8 * 8 * 8 = 512 of them make up one voxel.
  return static_cast<double>(enclosed) >= static_cast<double>(finer * finer * finer);
}

}  // namespace

void dropSamplingPockets(std::vector<std::array<std::uint32_t, 3>>& triangles, std::vector<bool>& owned,
                         const openvdb::Vec3s* points, std::size_t pointCount, double h,
                         const OutsideTest& outside) {
  // Each point starts as its own root; every triangle corner must be below pointCount.
  std::vector<std::uint32_t> parent(pointCount);
  for (std::uint32_t p = 0; p < pointCount; ++p) parent[p] = p;
  // Each step points v at its grandparent, which shortens the chains for later lookups.
  auto find = [&](std::uint32_t v) {
    while (parent[v] != v) v = parent[v] = parent[parent[v]];
    return v;
  };
  for (const auto& t : triangles) {
    parent[find(t[1])] = find(t[0]);
    parent[find(t[2])] = find(t[0]);
  }
  std::unordered_map<std::uint32_t, Part> parts;
  for (std::size_t n = 0; n < triangles.size(); ++n) {
    const auto& t = triangles[n];
    Part& part = parts[find(t[0])];
    part.owned = part.owned || owned[n];
    const openvdb::Vec3d a(points[t[0]]), b(points[t[1]]), c(points[t[2]]);
    // Adds the signed tetrahedron from the origin to the triangle; over a closed part the choice
    // of origin cancels out. Corners (1,0,0), (0,1,0), (0,0,1) add 1/6, and the reverse order
    // takes it away.
    part.volume += a.dot(b.cross(c)) / 6;
    for (std::uint32_t corner : t)
      for (int axis = 0; axis < 3; ++axis) {
        part.low[axis] = std::min(part.low[axis], static_cast<double>(points[corner][axis]));
        part.high[axis] = std::max(part.high[axis], static_cast<double>(points[corner][axis]));
      }
  }
  const double voxel = h * h * h;
  std::unordered_map<std::uint32_t, bool> dropped;
  for (const auto& [root, part] : parts) {
    bool within2 = true, judged = true;
    for (int axis = 0; axis < 3; ++axis) {
      within2 = within2 && part.high[axis] - part.low[axis] <= 2 * h;
      judged = judged && part.high[axis] - part.low[axis] <= judgedVoxels * h;
    }
    // Parts that are too large or hold no owned triangle are left as they are, without the lattice
    // walk.
    if (!judged || !part.owned) continue;
    // Cheap tests come first, so the walk runs only when they don't settle it: with h = 1, a
    // volume of -0.8 is dropped at once, while -5 across three voxels is sampled.
    if (part.volume < 0 && (within2 || -part.volume <= voxel || !piecesEnclose(part, h, outside)))
      dropped[root] = true;
  }
  if (dropped.empty()) return;
  std::size_t kept = 0;
  for (std::size_t t = 0; t < triangles.size(); ++t) {
    if (dropped.count(find(triangles[t][0])) != 0) continue;
    // `kept` never passes t, so only entries already read are overwritten. Point indices don't
    // change, so find still gives the right root while the list is packed.
    triangles[kept] = triangles[t];
    owned[kept] = owned[t];
    ++kept;
  }
  triangles.resize(kept);
  owned.resize(kept);
}

}  // namespace zelk
