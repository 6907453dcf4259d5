#pragma once

#include <filesystem>
#include <vector>

namespace zelk::testing {

/// A rendered picture reduced to object or background per pixel: the scenes
/// are flat white on black, so one threshold splits them.
struct Silhouette {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> covered;  ///< 1 where the object is, row by row from the top

  bool at(int x, int y) const { return covered[static_cast<std::size_t>(y) * width + x] != 0; }
};

/// Reads a binary PPM (P6, as POV-Ray writes with +FP) and marks every pixel
/// brighter than half the maximum in any channel. A file that cannot be read
/// gives a silhouette of size 0.
Silhouette readPpmSilhouette(const std::filesystem::path& path);

/// Share of covered pixels, for telling an empty or full picture from a real one.
double coveredShare(const Silhouette& picture);

}  // namespace zelk::testing
