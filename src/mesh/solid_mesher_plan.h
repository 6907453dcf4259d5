#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "geometry/solid_piece.h"

namespace zelk {

/// The field is kept to this many voxels on either side of the surface.
inline constexpr int bandVoxels = 3;
/// Each tile's grid reaches this far beyond the range it hands on.
inline constexpr int slabMargin = 32;
/// A triangle belongs to the tile whose ranges hold its largest coordinate
/// on every axis; ranges end this many voxels past each seam.
inline constexpr int ownershipShift = 4;
inline constexpr int leafSize = 8;
/// No slab or tile is cut narrower than this many voxels.
inline constexpr std::int64_t narrowestCut = 16 * leafSize;

inline double along(const Vector3& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

/// The point with the slab axis first, the others after it in turn.
inline Vector3 toSlabAxes(const Vector3& p, int axis) {
  return axis == 0 ? p : axis == 1 ? Vector3{p.y, p.z, p.x} : Vector3{p.z, p.x, p.y};
}
inline Vector3 fromSlabAxes(const Vector3& p, int axis) {
  return axis == 0 ? p : axis == 1 ? Vector3{p.z, p.x, p.y} : Vector3{p.y, p.z, p.x};
}

inline std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

/// The voxel range along `axis` that a piece's band can reach.
void pieceReach(const SolidPiece& piece, int axis, double h, std::int64_t& low, std::int64_t& high);

/// Whether a piece reaches the grid of the range [low, high) along `axis`,
/// which reaches slabMargin past it.
bool reachesRange(const SolidPiece& piece, int axis, double h, std::int64_t low, std::int64_t high);

/// What a piece costs the grid that holds it, in blocks of 8^3 voxels:
/// about three layers of blocks over its surface.
double pieceBlocks(const SolidPiece& piece, double h);

/// One tile, in the slab's axes: the voxel range [low, high) on each axis
/// that it hands on; a side with no tile beyond it (`open`) owns all that
/// lies past it.
struct TileBox {
  std::int64_t low[3] = {0, 0, 0}, high[3] = {0, 0, 0};
  bool openLow[3] = {true, true, true}, openHigh[3] = {true, true, true};
};

/// Cuts [low, high) into ranges of whole bins, each of load at most
/// `budget` where a bin alone allows it; `load[b]` is the load of bin b,
/// `bin` voxels wide. Gives the seams, low and high included.
std::vector<std::int64_t> cutsByLoad(std::int64_t low, std::int64_t high, std::int64_t bin,
                                     const std::vector<double>& load, double budget);

/// Spreads `blocks` evenly over the bins (of `bin` voxels from `low`)
/// that the piece's reach along `axis` covers.
void addLoad(std::vector<double>& load, std::int64_t low, std::int64_t bin, const SolidPiece& piece, int axis,
             double h, double blocks);

/// The bins' width over [low, high): at least narrowestCut voxels, and no
/// more than about 65,536 bins however wide the range.
std::int64_t binWidth(std::int64_t low, std::int64_t high);

/// Cuts a slab (voxel range [low, high) along the slab axis, open on a
/// side where no slab lies beyond it) into tiles along its other two axes
/// by where its pieces' surfaces lie: strips along the second axis, then
/// each strip along the third, each tile within `budget` blocks where
/// the narrowest cut allows it.
std::vector<TileBox> planTiles(std::span<const SolidPiece> pieces, double h, std::int64_t low, std::int64_t high,
                               bool openLow, bool openHigh, double budget);

}  // namespace zelk
