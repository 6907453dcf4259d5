/*
 * Paints two silhouettes and the verdicts of their comparison into one RGB buffer. The reference
 * sets the size, so the tested silhouette must cover it and the verdicts must lie row by row at
 * its width. Positions stay in unzoomed pixels until put enlarges them.
 */
#include "render/comparison_picture.h"

#include <array>

namespace zelk::testing {

namespace {

using Colour = std::array<unsigned char, 3>;

constexpr int zoom = 2;  ///< every pixel shown as a square of this side
// Keep this a multiple of zoom: the layout uses gap / zoom, here 3 unzoomed pixels.
constexpr int gap = 6;   ///< width of the dark blue bar between panes
constexpr Colour bar{20, 20, 90};
constexpr Colour white{255, 255, 255};
constexpr Colour black{0, 0, 0};

Colour colourOf(PixelVerdict verdict) {
  switch (verdict) {
    case PixelVerdict::BothCovered:
      return {150, 150, 150};
    case PixelVerdict::EdgeDifference:
      return {255, 220, 0};
    case PixelVerdict::OnlyTested:
      return {255, 0, 0};
    case PixelVerdict::OnlyReference:
      return {0, 255, 255};
    case PixelVerdict::BothEmpty:
      break;
  }
  return black;
}

void put(RgbPicture& picture, int x, int y, Colour colour) {
  for (int dy = 0; dy < zoom; ++dy) {
    for (int dx = 0; dx < zoom; ++dx) {
      // First byte of one enlarged pixel: in a picture 20 wide, x = 3, y = 1 starts at (2 * 20 +
      // 6) * 3 = 138.
      std::size_t at =
          (static_cast<std::size_t>(y * zoom + dy) * picture.width + x * zoom + dx) * 3;
      for (std::size_t i = 0; i < 3; ++i) picture.rgb[at + i] = colour[i];
    }
  }
}

}  // namespace

RgbPicture comparisonPicture(const Silhouette& tested, const Silhouette& reference,
                             const SilhouetteComparison& comparison) {
  const int w = reference.width, h = reference.height;
  const int paneStep = w + gap / zoom;  // in picture pixels before the zoom
  RgbPicture picture;
  picture.width = (3 * w + 2 * (gap / zoom)) * zoom;
  picture.height = h * zoom;
  picture.rgb.assign(static_cast<std::size_t>(picture.width) * picture.height * 3, 0);
  for (int y = 0; y < h; ++y) {
    // The whole row is filled first; the panes then cover all but the two bars.
    for (int x = 0; x < picture.width / zoom; ++x) put(picture, x, y, bar);
    for (int x = 0; x < w; ++x) {
      put(picture, x, y, tested.at(x, y) ? white : black);
      put(picture, paneStep + x, y, reference.at(x, y) ? white : black);
      put(picture, 2 * paneStep + x, y,
          colourOf(comparison.verdicts[static_cast<std::size_t>(y) * w + x]));
    }
  }
  return picture;
}

}  // namespace zelk::testing
