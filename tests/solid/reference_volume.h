#pragma once

// The volume of a strand's union of pieces, worked out apart from the
// program's code: the midpoint rule on a lattice, each lattice point tested
// against ZELK's pieces written out here (a dot's ball; a straight
// connector's flat-ended cylinder of the first dot's radius; a tapered
// connector with its two balls as the ball swept along the segment with its
// radius going linearly, which is their convex hull).

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace zelk::testing {

struct ReferenceDot {
  double x, y, z, r;
};

struct ReferencePiece {
  double ax, ay, az, bx, by, bz, ra, rb;
  bool cylinder;
};

inline bool insidePiece(const ReferencePiece& p, double x, double y, double z) {
  const double dx = p.bx - p.ax, dy = p.by - p.ay, dz = p.bz - p.az;
  const double length2 = dx * dx + dy * dy + dz * dz;
  const double px = x - p.ax, py = y - p.ay, pz = z - p.az;
  if (length2 == 0) return px * px + py * py + pz * pz <= p.ra * p.ra;
  const double along = (px * dx + py * dy + pz * dz) / length2;
  if (p.cylinder) {
    if (along < 0 || along > 1) return false;
    const double qx = px - along * dx, qy = py - along * dy, qz = pz - along * dz;
    return qx * qx + qy * qy + qz * qz <= p.ra * p.ra;
  }
  // Along the axis at s and h off it, sqrt(h^2 + (tL - s)^2) - r(t) is
  // least where (tL - s) / sqrt(h^2 + (tL - s)^2) = (rb - ra) / L.
  const double length = std::sqrt(length2), s = along * length;
  const double h2 = std::max(0.0, px * px + py * py + pz * pz - s * s);
  const double k = (p.rb - p.ra) / length;
  if (std::fabs(k) >= 1) return false;  // one ball holds the other, which is a piece too
  const double t = std::clamp((s + k * std::sqrt(h2) / std::sqrt(1 - k * k)) / length, 0.0, 1.0);
  const double u = t * length - s;
  return std::sqrt(h2 + u * u) <= p.ra + t * (p.rb - p.ra);
}

/// The pieces of one strand of dots, in a file without /c1, /so or /co.
inline std::vector<ReferencePiece> referencePieces(const std::vector<ReferenceDot>& dots) {
  std::vector<ReferencePiece> pieces;
  for (std::size_t i = 0; i < dots.size(); ++i) {
    const ReferenceDot& d = dots[i];
    if (d.r > 0) pieces.push_back({d.x, d.y, d.z, d.x, d.y, d.z, d.r, d.r, false});
    if (i == 0) continue;
    const ReferenceDot& e = dots[i - 1];
    pieces.push_back({e.x, e.y, e.z, d.x, d.y, d.z, e.r, d.r, e.r == d.r});
  }
  return pieces;
}

/// The volume of the union, on a lattice of spacing `g` found by buckets of
/// one unit.
inline double referenceVolume(const std::vector<ReferencePiece>& pieces, double g) {
  std::map<std::array<long, 3>, std::vector<std::size_t>> buckets;
  for (std::size_t n = 0; n < pieces.size(); ++n) {
    const ReferencePiece& p = pieces[n];
    const double r = std::max(p.ra, p.rb);
    const long x0 = std::lround(std::floor(std::min(p.ax, p.bx) - r)), x1 = std::lround(std::floor(std::max(p.ax, p.bx) + r));
    const long y0 = std::lround(std::floor(std::min(p.ay, p.by) - r)), y1 = std::lround(std::floor(std::max(p.ay, p.by) + r));
    const long z0 = std::lround(std::floor(std::min(p.az, p.bz) - r)), z1 = std::lround(std::floor(std::max(p.az, p.bz) + r));
    for (long i = x0; i <= x1; ++i)
      for (long j = y0; j <= y1; ++j)
        for (long k = z0; k <= z1; ++k) buckets[{i, j, k}].push_back(n);
  }
  const long per = std::lround(1 / g);
  double count = 0;
  for (const auto& [cell, members] : buckets)
    for (long i = 0; i < per; ++i)
      for (long j = 0; j < per; ++j)
        for (long k = 0; k < per; ++k) {
          const double x = cell[0] + (i + 0.5) * g, y = cell[1] + (j + 0.5) * g, z = cell[2] + (k + 0.5) * g;
          for (std::size_t n : members)
            if (insidePiece(pieces[n], x, y, z)) {
              count += 1;
              break;
            }
        }
  return count * g * g * g;
}

}  // namespace zelk::testing
