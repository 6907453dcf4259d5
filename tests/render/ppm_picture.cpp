/*
 * Decodes a binary PPM held whole in memory: one moving offset passes through the three header
 * numbers in order, then marks where the samples start, which are scaled to 0 to 255.
 */
#include "render/ppm_picture.h"

#include <fstream>
#include <iterator>
#include <string>

namespace zelk::testing {

namespace {

/// Reads the next header number of a PPM, passing blanks and "#" comments.
bool readHeaderNumber(const std::string& data, std::size_t& at, long& number) {
  while (at < data.size()) {
    char c = data[at];
    if (c == '#') {
      while (at < data.size() && data[at] != '\n') ++at;
    } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      ++at;
    } else {
      break;
    }
  }
  if (at >= data.size() || data[at] < '0' || data[at] > '9') return false;
  number = 0;
  while (at < data.size() && data[at] >= '0' && data[at] <= '9') {
    number = number * 10 + (data[at] - '0');
    // Testing after each digit keeps the value at 10000009 or below, so it cannot overflow a long.
    if (number > 1000000) return false;
    ++at;
  }
  return true;
}

}  // namespace

RgbPicture readPpmPicture(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::string data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  RgbPicture picture;
  // A file that did not open leaves `data` empty and ends here too.
  if (data.size() < 2 || data[0] != 'P' || data[1] != '6') return picture;
  std::size_t at = 2;
  long width = 0, height = 0, maximum = 0;
  if (!readHeaderNumber(data, at, width) || !readHeaderNumber(data, at, height) ||
      !readHeaderNumber(data, at, maximum) || maximum <= 0 || maximum > 65535)
    return picture;
  ++at;  // the one blank between header and samples
  const std::size_t sampleBytes = maximum > 255 ? 2 : 1;
  const std::size_t samples = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
  // A file cut short is refused whole, while bytes after the last sample are ignored.
  if (data.size() < at + samples * sampleBytes) return picture;

  picture.width = static_cast<int>(width);
  picture.height = static_cast<int>(height);
  picture.rgb.resize(samples);
  for (std::size_t i = 0; i < samples; ++i) {
    const std::size_t offset = at + i * sampleBytes;
    long sample = static_cast<unsigned char>(data[offset]);
    // Two-byte samples have their high byte first.
    if (sampleBytes == 2) sample = sample * 256 + static_cast<unsigned char>(data[offset + 1]);
    // Adding half of `maximum` rounds to the nearest value: at maximum 65535, sample 32768 gives
    // 8388607 / 65535, which is 128.
    picture.rgb[i] = static_cast<unsigned char>((sample * 255 + maximum / 2) / maximum);
  }
  return picture;
}

}  // namespace zelk::testing
