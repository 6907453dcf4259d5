#include <algorithm>
#include <cmath>

#include "core/run_error.h"
#include "mesh/solid_builder.h"

namespace zelk {

void startPieceStore(SolidPieceStore& store) {
  if (store.file == nullptr) store.file = std::tmpfile();
  if (store.file == nullptr)
    throw RunError{"\nZELK ERR: unable to open a temporary file for the solid's pieces (TMPDIR)\n"};
  clearPieceStore(store);
}

void clearPieceStore(SolidPieceStore& store) {
  if (store.file != nullptr) std::rewind(store.file);
  store.count = 0;
  store.bounds = {};
  store.smallestRadius = 0;
  store.area = 0;
  store.radiusArea = 0;
}

void closePieceStore(SolidPieceStore& store) {
  if (store.file != nullptr) std::fclose(store.file);
  store.file = nullptr;
}

void addPiece(SolidPieceStore& store, const SolidPiece& piece) {
  if (std::fwrite(&piece, sizeof piece, 1, store.file) != 1)
    throw RunError{"\nZELK ERR: unable to write the solid's pieces into the temporary folder (TMPDIR)\n"};
  const PieceBox box = pieceBox(piece);
  if (store.count == 0) {
    store.bounds = box;
  } else {
    store.bounds.low = {std::min(store.bounds.low.x, box.low.x), std::min(store.bounds.low.y, box.low.y),
                        std::min(store.bounds.low.z, box.low.z)};
    store.bounds.high = {std::max(store.bounds.high.x, box.high.x), std::max(store.bounds.high.y, box.high.y),
                         std::max(store.bounds.high.z, box.high.z)};
  }
  ++store.count;
  const double radius = smallestPositiveRadius(piece);
  if (radius > 0 && (store.smallestRadius == 0 || radius < store.smallestRadius))
    store.smallestRadius = radius;
  const double area = pieceArea(piece);
  store.area += area;
  store.radiusArea += area * std::max(piece.ra, piece.rb);
}

double chooseVoxelSize(const SolidPieceStore& store, bool& coarsened) {
  coarsened = false;
  const double size = store.smallestRadius / 3;
  // A tiny piece among big ones (a small radius in a huge scene) would
  // sample the big ones far finer than they need: beyond some 5e6 voxels
  // of surface (ten million triangles), the size is taken from the pieces' mean
  // radius instead, as far as needed, and the run warns.
  constexpr double mostSurfaceVoxels = 5e6;
  const double mean = store.area > 0 ? store.radiusArea / store.area : store.smallestRadius;
  if (store.area / (size * size) <= mostSurfaceVoxels || !(store.smallestRadius * 4 < mean)) return size;
  coarsened = true;
  return std::min(mean / 3, std::max(size, std::sqrt(store.area / mostSurfaceVoxels)));
}

}  // namespace zelk
