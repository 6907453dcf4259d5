/*
 * Thresholds the samples of a decoded colour picture into one 0/1 byte per pixel, and averages
 * those bytes.
 */
#include "render/silhouette.h"

#include "render/ppm_picture.h"

namespace zelk::testing {

Silhouette readPpmSilhouette(const std::filesystem::path& path) {
  const RgbPicture rgb = readPpmPicture(path);
  Silhouette picture;
  picture.width = rgb.width;
  picture.height = rgb.height;
  picture.covered.assign(rgb.rgb.size() / 3, 0);
  // Three samples share a pixel: a sample of 127 doubles to 254 and leaves it 0, 128 doubles to
  // 256 and sets it.
  for (std::size_t sample = 0; sample < rgb.rgb.size(); ++sample)
    if (2 * rgb.rgb[sample] > 255) picture.covered[sample / 3] = 1;
  return picture;
}

double coveredShare(const Silhouette& picture) {
  if (picture.covered.empty()) return 0;
  std::size_t count = 0;
  for (unsigned char c : picture.covered) count += c;
  return static_cast<double>(count) / static_cast<double>(picture.covered.size());
}

}  // namespace zelk::testing
