#include <algorithm>
#include <cmath>

#include "core/run_error.h"
#include "mesh/solid_builder.h"

namespace zelk {

namespace {

/// A piece's surface area, roughly: enough to size the job.
double pieceArea(const SolidPiece& piece) {
  const double pi = 3.14159265358979323846;
  const double big = std::max(piece.ra, piece.kind == SolidPiece::Kind::RoundCone ? piece.rb : piece.ra);
  if (piece.kind == SolidPiece::Kind::Sphere) return 4 * pi * big * big;
  const Vector3 d = piece.b - piece.a;
  return 2 * pi * big * std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) + 2 * pi * big * big;
}

}  // namespace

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
  store.area += pieceArea(piece);
}

double chooseVoxelSize(const SolidPieceStore& store, bool& coarsened) {
  coarsened = false;
  double size = store.smallestRadius / 3;
  // About 4e8 voxels of surface is an hour's work: beyond it, coarser.
  constexpr double mostSurfaceVoxels = 4e8;
  if (store.area / (size * size) > mostSurfaceVoxels) {
    size = std::sqrt(store.area / mostSurfaceVoxels);
    coarsened = true;
  }
  return size;
}

}  // namespace zelk
