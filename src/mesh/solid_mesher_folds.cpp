/*
 * Finds pairs of triangles that share one point and cut through each other, and puts their corners
 * back at their raw places. A table of the triangles around each point is built once; each round
 * then tests the pairs in parallel, only setting flags, and moves the flagged points afterwards in
 * one thread.
 */
#include "mesh/solid_mesher_folds.h"

#include <atomic>

#include <tbb/parallel_for.h>

namespace zelk {

namespace {

/// Six times the signed volume of the tetrahedron (a, b, c, d).
double orient(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
  return dot(cross(b - a, c - a), d - a);
}

/// True where the segment (p, q) passes through the inside of the
/// triangle (a, b, c), touching neither its edges nor its plane's ends.
bool segmentCrosses(const Vector3& p, const Vector3& q, const Vector3& a, const Vector3& b, const Vector3& c) {
  const double sp = orient(a, b, c, p), sq = orient(a, b, c, q);
  // The ends must lie strictly on opposite sides of the plane; a zero or a NaN counts as no
  // crossing.
  if (!((sp > 0 && sq < 0) || (sp < 0 && sq > 0))) return false;
  // The line through p and q passes inside the triangle where it has all three edges on the same
  // side, whichever way the triangle is wound.
  const double u = orient(p, q, a, b), v = orient(p, q, b, c), w = orient(p, q, c, a);
  return (u > 0 && v > 0 && w > 0) || (u < 0 && v < 0 && w < 0);
}

/// The two corners of `t` other than `p`, in turn.
void othersOf(const std::array<std::uint32_t, 3>& t, std::uint32_t p, std::uint32_t& a, std::uint32_t& b) {
  // `p` must be a corner of `t`. For (7, 3, 9) and 3 this gives a = 9, b = 7.
  const int at = t[0] == p ? 0 : t[1] == p ? 1 : 2;
  a = t[(at + 1) % 3];
  b = t[(at + 2) % 3];
}

}  // namespace

void unfoldPoints(std::vector<Vector3>& placed, const std::vector<Vector3>& raw,
                  const std::vector<std::array<std::uint32_t, 3>>& triangles) {
  // The triangles around each point.
  std::vector<std::uint32_t> start(placed.size() + 1, 0), around(triangles.size() * 3);
  for (const auto& t : triangles)
    for (std::uint32_t p : t) ++start[p + 1];
  // Counts become offsets: triangles (0, 1, 2) and (0, 2, 3) give start = 0, 2, 3, 5, 6, so point
  // 2's triangles are around[3] and around[4].
  for (std::size_t p = 0; p < placed.size(); ++p) start[p + 1] += start[p];
  std::vector<std::uint32_t> filled(start.begin(), start.end() - 1);
  for (std::uint32_t n = 0; n < triangles.size(); ++n)
    for (std::uint32_t p : triangles[n]) around[filled[p]++] = n;

  // Atomic because ranges on different threads can flag the same corner.
  std::vector<std::atomic<char>> back(placed.size());
  for (int round = 0; round < 4; ++round) {
    for (auto& flag : back) flag.store(0, std::memory_order_relaxed);
    std::atomic<bool> found{false};
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, placed.size()), [&](const auto& range) {
      for (std::size_t p = range.begin(); p != range.end(); ++p)
        for (std::uint32_t i = start[p]; i < start[p + 1]; ++i)
          for (std::uint32_t j = i + 1; j < start[p + 1]; ++j) {
            std::uint32_t a1 = 0, b1 = 0, a2 = 0, b2 = 0;
            const auto& t1 = triangles[around[i]];
            const auto& t2 = triangles[around[j]];
            othersOf(t1, static_cast<std::uint32_t>(p), a1, b1);
            othersOf(t2, static_cast<std::uint32_t>(p), a2, b2);
            if (a1 == a2 || a1 == b2 || b1 == a2 || b1 == b2) continue;  // an edge in common
            const Vector3& o = placed[p];
            // Triangles that share only `o` cut through each other where the edge opposite `o` in
            // one pierces the other, so both ways are tested.
            if (!segmentCrosses(placed[a2], placed[b2], o, placed[a1], placed[b1]) &&
                !segmentCrosses(placed[a1], placed[b1], o, placed[a2], placed[b2]))
              continue;
            for (std::uint32_t q : {static_cast<std::uint32_t>(p), a1, b1, a2, b2})
              back[q].store(1, std::memory_order_relaxed);
            found.store(true, std::memory_order_relaxed);
          }
    });
    if (!found.load()) return;
    bool moved = false;
    // Moving only after the whole pass lets every test in a round see the same places. A point
    // moved back can cause a new fold, hence the further rounds.
    for (std::size_t p = 0; p < placed.size(); ++p)
      if (back[p].load(std::memory_order_relaxed) && !(placed[p] == raw[p])) {
        placed[p] = raw[p];
        moved = true;
      }
    // The flagged points are all at their raw places already, so another round would find the
    // same.
    if (!moved) return;
  }
}

}  // namespace zelk
