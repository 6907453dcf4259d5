#pragma once

#include <cstddef>
#include <vector>

#include "render/silhouette.h"

namespace zelk::testing {

/// What a pixel of two compared silhouettes is, for counting and for the picture.
enum class PixelVerdict : unsigned char {
  BothEmpty,
  BothCovered,
  EdgeDifference,  ///< differs, but a neighbour in the reference has the tested value
  OnlyTested,      ///< covered in the tested picture only, away from any reference edge
  OnlyReference,   ///< covered in the reference only, away from any tested edge
};

/// The outcome of comparing a tested silhouette with a reference of the same size.
struct SilhouetteComparison {
  int width = 0;
  int height = 0;
  std::vector<PixelVerdict> verdicts;  ///< row by row from the top
  std::size_t edgeDifferences = 0;
  std::size_t strayDifferences = 0;  ///< OnlyTested plus OnlyReference
};

/// Compares pixel by pixel. A sampled edge may fall on either side of a
/// pixel centre, so a differing pixel is forgiven when one of its eight
/// neighbours in the reference holds the value the tested picture has there;
/// every other differing pixel is a stray difference. Sizes must agree.
SilhouetteComparison compareSilhouettes(const Silhouette& tested, const Silhouette& reference);

}  // namespace zelk::testing
