#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string_view>

#include "geometry/solid_piece.h"
#include "mesh/solid_chunk.h"

namespace zelk {

#if defined(ZELK_WITH_OPENVDB)
inline constexpr bool solidMeshesBuilt = true;
#else
inline constexpr bool solidMeshesBuilt = false;
#endif

/// What /u says where this build has no mesher.
inline constexpr std::string_view solidMeshesMissingText =
    "\nZELK ERR: solid meshes (/u) need OpenVDB, which this ZELK was built without: install "
    "libopenvdb-dev, libboost-dev, libboost-iostreams-dev and libtbb-dev, then build ZELK again\n";

/// The pieces of the object being gathered, kept in a temporary file so
/// that memory does not grow with the number of dots; their box and
/// smallest radius are kept as they come.
struct SolidPieceStore {
  std::FILE* file = nullptr;
  std::uint64_t count = 0;
  PieceBox bounds{};
  double smallestRadius = 0;  ///< above 0 where a piece has a radius
  double area = 0;            ///< the sum of the pieces' surface areas, for the job's size
  double radiusArea = 0;      ///< the sum of each piece's area times its radius, for a mean
};

/// Opens the store's file (once), empty.
void startPieceStore(SolidPieceStore& store);
/// Empties the store for the next object.
void clearPieceStore(SolidPieceStore& store);
void closePieceStore(SolidPieceStore& store);
void addPiece(SolidPieceStore& store, const SolidPiece& piece);

/// The voxel size that /u alone uses for the object in `store`: a third of
/// the smallest radius, made coarser where a tiny piece among big ones would
/// make the job far larger than the pieces need (then `coarsened` is set).
double chooseVoxelSize(const SolidPieceStore& store, bool& coarsened);

/// The mesher's adaptivity under /u: merges only cells that are all but
/// flat, which keeps the mesh near the size of the shells while the
/// volume stays within half a percent.
inline constexpr double solidAdaptivity = 0.01;

/// What building one solid is told.
struct SolidSettings {
  double voxelSize = 0;
  double adaptivity = 0;
  bool coloured = false;
  /// Mesh in tiles of about this many blocks of 8^3 voxels at most, where
  /// the narrowest cut allows it: the bound on memory. The 100k walk as one
  /// object peaks near 300 MB at this size.
  std::uint64_t slabBlocks = 60000;
};

/// Builds the closed surface of the union of the stored pieces, slab by
/// slab, handing each slab's part to `take` (in order: an earlier chunk's
/// vertices are numbered before a later's) and the share done to
/// `progress`. Throws RunError where this build has no mesher.
void buildSolid(const SolidPieceStore& store, const SolidSettings& settings,
                const std::function<void(const SolidChunk&)>& take,
                const std::function<void(double)>& progress);

}  // namespace zelk
