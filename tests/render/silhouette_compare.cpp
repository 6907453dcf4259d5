/*
 * Sorts the pixels of two masks into agreeing, edge and stray ones, and counts the last two kinds.
 * Neighbours are looked up in the reference alone, so swapping the arguments can change the
 * counts.
 */
#include "render/silhouette_compare.h"

namespace zelk::testing {

namespace {

/// True when a neighbour of (x, y) in `picture` is `value`.
bool neighbourHas(const Silhouette& picture, int x, int y, bool value) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (dx == 0 && dy == 0) continue;
      int nx = x + dx, ny = y + dy;
      // A position outside the picture is skipped, not taken as empty; at(-1, y) would otherwise
      // read the end of the row above.
      if (nx < 0 || ny < 0 || nx >= picture.width || ny >= picture.height) continue;
      if (picture.at(nx, ny) == value) return true;
    }
  }
  return false;
}

}  // namespace

SilhouetteComparison compareSilhouettes(const Silhouette& tested, const Silhouette& reference) {
  SilhouetteComparison result;
  result.width = reference.width;
  result.height = reference.height;
  result.verdicts.assign(reference.covered.size(), PixelVerdict::BothEmpty);
  for (int y = 0; y < reference.height; ++y) {
    for (int x = 0; x < reference.width; ++x) {
      bool got = tested.at(x, y);
      bool want = reference.at(x, y);
      PixelVerdict verdict;
      if (got == want) {
        verdict = got ? PixelVerdict::BothCovered : PixelVerdict::BothEmpty;
      } else if (neighbourHas(reference, x, y, got)) {
        verdict = PixelVerdict::EdgeDifference;
        ++result.edgeDifferences;
      } else {
        // The two values differ here, so the tested one alone tells which picture has the pixel.
        verdict = got ? PixelVerdict::OnlyTested : PixelVerdict::OnlyReference;
        ++result.strayDifferences;
      }
      result.verdicts[static_cast<std::size_t>(y) * reference.width + x] = verdict;
    }
  }
  return result;
}

}  // namespace zelk::testing
