/*
 * Estimates how much grid each piece costs and cuts a slab into tiles whose estimated cost stays
 * near a budget. Pieces become voxel ranges, their surface areas become block counts, and those
 * counts are spread over bins along an axis; a greedy sweep over the bins then places the seams.
 * planTiles runs this sweep once along the second axis and again along the third within each
 * strip, weighing a piece only by the share of it that lies there. The loads assume a piece's
 * surface is spread evenly along its reach, so they are estimates and not exact block counts.
 */
#include "mesh/solid_mesher_plan.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zelk {

void pieceReach(const SolidPiece& piece, int axis, double h, std::int64_t& low, std::int64_t& high) {
  const PieceBox box = pieceBox(piece);
  // Band plus two leaves widens each side by 19 voxels: with h = 0.1, a box from 0 to 1 reaches
  // from -19 to 29. The range is therefore never empty, which shareIn relies on when it divides by
  // its length.
  low = static_cast<std::int64_t>(std::floor(along(box.low, axis) / h)) - bandVoxels - 2 * leafSize;
  high = static_cast<std::int64_t>(std::ceil(along(box.high, axis) / h)) + bandVoxels + 2 * leafSize;
}

bool reachesRange(const SolidPiece& piece, int axis, double h, std::int64_t low, std::int64_t high) {
  std::int64_t reachLow = 0, reachHigh = 0;
  pieceReach(piece, axis, h, reachLow, reachHigh);
  // A piece ending exactly at low - slabMargin still counts, while one starting at high +
  // slabMargin does not.
  return !(reachHigh < low - slabMargin || reachLow >= high + slabMargin);
}

double pieceBlocks(const SolidPiece& piece, double h) {
  return 3 * pieceArea(piece) / (h * h * leafSize * leafSize);
}

void addLoad(std::vector<double>& load, std::int64_t low, std::int64_t bin, const SolidPiece& piece, int axis,
             double h, double blocks) {
  std::int64_t from = 0, to = 0;
  pieceReach(piece, axis, h, from, to);
  const auto lastBin = static_cast<std::int64_t>(load.size()) - 1;
  // Clamping puts the load of a piece that sticks out past the range into the end bins, so the
  // full amount of blocks is always handed out. `load` must hold at least one bin, or the clamp's
  // bounds would be reversed.
  const std::int64_t first = std::clamp<std::int64_t>((from - low) / bin, 0, lastBin);
  const std::int64_t last = std::clamp<std::int64_t>((to - low) / bin, 0, lastBin);
  const double share = blocks / static_cast<double>(last - first + 1);
  for (std::int64_t b = first; b <= last; ++b) load[static_cast<std::size_t>(b)] += share;
}

std::int64_t binWidth(std::int64_t low, std::int64_t high) {
  const std::int64_t wide = (high - low) / 65536 + 1;
  // Rounding up to whole leaves keeps the seams on leaf borders when low is on one. A range of
  // 1,000 voxels gives 128; one of 20,000,000 gives 306, rounded up to 312.
  return std::max(narrowestCut, (wide + leafSize - 1) / leafSize * leafSize);
}

std::vector<std::int64_t> cutsByLoad(std::int64_t low, std::int64_t high, std::int64_t bin,
                                     const std::vector<double>& load, double budget) {
  std::vector<std::int64_t> seams{low};
  double sum = 0;
  for (std::size_t b = 0; b < load.size(); ++b) {
    // Needing sum > 0 keeps leading empty bins in the range that follows and lets a single bin
    // over the budget stand. With loads 3, 4, 5 and budget 8, the seam falls before the third bin,
    // since 7 + 5 exceeds 8.
    if (sum > 0 && sum + load[b] > budget) {
      seams.push_back(low + static_cast<std::int64_t>(b) * bin);
      sum = 0;
    }
    sum += load[b];
  }
  seams.push_back(high);
  return seams;
}

namespace {

/// The share of a piece's reach along `axis` that lies in [low, high).
double shareIn(const SolidPiece& piece, int axis, double h, std::int64_t low, std::int64_t high) {
  std::int64_t from = 0, to = 0;
  pieceReach(piece, axis, h, from, to);
  const std::int64_t overlap = std::min(to, high) - std::max(from, low);
  return overlap <= 0 ? 0.0 : static_cast<double>(overlap) / static_cast<double>(to - from);
}

/// A piece and its blocks within the slab (or strip) being cut.
struct Weighed {
  const SolidPiece* piece;
  double blocks;
};

/// Each piece's blocks spread evenly over the bins of [low, high) that its
/// reach along `axis` covers.
std::vector<double> loadAlong(const std::vector<Weighed>& pieces, int axis, double h, std::int64_t low,
                              std::int64_t high, std::int64_t bin) {
  // The bin count is rounded up, so the last bin may stick out past high.
  std::vector<double> load(static_cast<std::size_t>((high - low + bin - 1) / bin), 0.0);
  for (const Weighed& weighed : pieces) addLoad(load, low, bin, *weighed.piece, axis, h, weighed.blocks);
  return load;
}

/// The voxel range of the pieces' reach along `axis`, in whole blocks.
void rangeOf(std::span<const SolidPiece> pieces, int axis, double h, std::int64_t& low, std::int64_t& high) {
  low = std::numeric_limits<std::int64_t>::max();
  high = std::numeric_limits<std::int64_t>::min();
  for (const SolidPiece& piece : pieces) {
    std::int64_t from = 0, to = 0;
    pieceReach(piece, axis, h, from, to);
    low = std::min(low, from);
    high = std::max(high, to);
  }
  low = floorDiv(low, leafSize) * leafSize;
  // The extra block puts high strictly past the last reach: 29 becomes 32, and 32 becomes 40.
  // floorDiv keeps negative lows rounding outward, so -19 becomes -24.
  high = (floorDiv(high, leafSize) + 1) * leafSize;
}

}  // namespace

std::vector<TileBox> planTiles(std::span<const SolidPiece> pieces, double h, std::int64_t low, std::int64_t high,
                               bool openLow, bool openHigh, double budget) {
  TileBox whole;
  whole.low[0] = low;
  whole.high[0] = high;
  whole.openLow[0] = openLow;
  whole.openHigh[0] = openHigh;
  std::vector<Weighed> weighed;
  double total = 0;
  for (const SolidPiece& piece : pieces) {
    // Weighed keeps pointers into `pieces`, so the span's storage must stay put until the tiles
    // are planned.
    weighed.push_back({&piece, pieceBlocks(piece, h) * shareIn(piece, 0, h, low, high)});
    total += weighed.back().blocks;
  }
  // A slab within budget stays one tile, open on both other axes. Returning here on no pieces also
  // keeps rangeOf from working on its untouched starting limits.
  if (pieces.empty() || total <= budget) return {whole};
  std::int64_t low1 = 0, high1 = 0, low2 = 0, high2 = 0;
  rangeOf(pieces, 1, h, low1, high1);
  rangeOf(pieces, 2, h, low2, high2);
  const std::int64_t bin1 = binWidth(low1, high1), bin2 = binWidth(low2, high2);
  const std::vector<std::int64_t> strips = cutsByLoad(low1, high1, bin1, loadAlong(weighed, 1, h, low1, high1, bin1), budget);
  std::vector<TileBox> tiles;
  std::vector<Weighed> inStrip;
  for (std::size_t j = 0; j + 1 < strips.size(); ++j) {
    inStrip.clear();
    // Pieces that only touch the strip's margin are kept with a weight of zero, so a strip that
    // holds nothing but such pieces still gets a tile.
    for (const Weighed& w : weighed)
      if (reachesRange(*w.piece, 1, h, strips[j], strips[j + 1]))
        inStrip.push_back({w.piece, w.blocks * shareIn(*w.piece, 1, h, strips[j], strips[j + 1])});
    if (inStrip.empty()) continue;
    // Cells span the whole slab's third-axis range, not just this strip's pieces, and reuse the
    // same bins.
    const std::vector<std::int64_t> cells = cutsByLoad(low2, high2, bin2, loadAlong(inStrip, 2, h, low2, high2, bin2), budget);
    for (std::size_t i = 0; i + 1 < cells.size(); ++i) {
      TileBox tile = whole;
      tile.low[1] = strips[j];
      tile.high[1] = strips[j + 1];
      // Openness follows the seam's position alone, so a skipped neighbouring strip does not make
      // a side open.
      tile.openLow[1] = j == 0;
      tile.openHigh[1] = j + 2 == strips.size();
      tile.low[2] = cells[i];
      tile.high[2] = cells[i + 1];
      tile.openLow[2] = i == 0;
      tile.openHigh[2] = i + 2 == cells.size();
      tiles.push_back(tile);
    }
  }
  return tiles;
}

}  // namespace zelk
