#pragma once

#include <filesystem>
#include <vector>

namespace zelk::testing {

/// An 8-bit RGB picture, row by row from the top, three bytes per pixel.
struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
};

/// Writes the picture as a PNG file for people to look at: uncompressed
/// (stored) deflate blocks, which every viewer reads and which need no
/// library. Returns false when the file cannot be written.
bool writePngPicture(const std::filesystem::path& path, const RgbPicture& picture);

}  // namespace zelk::testing
