/*
 * Encodes an RGB picture as a PNG without a compression library. The rows, each led by a filter
 * byte, are gathered into one string, wrapped as a zlib stream with an Adler-32 trailer, and
 * framed in chunks that carry their own CRC-32. The helpers build byte strings in memory, and only
 * the last step touches the disk.
 */
#include "render/png_picture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <string>

namespace zelk::testing {

namespace {

std::uint32_t crc32Of(const std::string& bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      // Reflected CRC: bits leave at the low end, so the polynomial is bit-reversed and the shift
      // goes right.
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::uint32_t adler32Of(const std::string& bytes) {
  std::uint32_t a = 1, b = 0;
  for (unsigned char byte : bytes) {
    // Reducing at every byte keeps both sums below 65521, so each fits its 16-bit half of the
    // result.
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

void appendBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

/// A chunk: length, type, data, and the CRC of type and data.
std::string chunk(const std::string& type, const std::string& data) {
  std::string out;
  appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
  out += type + data;
  appendBigEndian(out, crc32Of(type + data));
  return out;
}

/// A zlib stream of stored deflate blocks of at most 65535 bytes.
std::string storedZlib(const std::string& raw) {
  std::string out = "\x78\x01";
  std::size_t at = 0;
  // Runs at least once, so empty input still gets a final block; 70000 bytes give blocks of 65535
  // and 4465.
  do {
    std::size_t size = std::min<std::size_t>(65535, raw.size() - at);
    bool last = at + size == raw.size();
    out += static_cast<char>(last ? 1 : 0);
    out += static_cast<char>(size & 0xFF);
    out += static_cast<char>(size >> 8);
    // Stored blocks repeat the length as its ones' complement, low byte first, unlike PNG's
    // big-endian fields.
    out += static_cast<char>(~size & 0xFF);
    out += static_cast<char>((~size >> 8) & 0xFF);
    out.append(raw, at, size);
    at += size;
  } while (at < raw.size());
  appendBigEndian(out, adler32Of(raw));
  return out;
}

}  // namespace

bool writePngPicture(const std::filesystem::path& path, const RgbPicture& picture) {
  std::string header;
  appendBigEndian(header, static_cast<std::uint32_t>(picture.width));
  appendBigEndian(header, static_cast<std::uint32_t>(picture.height));
  // The explicit length keeps the zero bytes, at which a plain literal would end.
  header +=
      std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace

  std::string raw;
  const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 3;
  for (int y = 0; y < picture.height; ++y) {
    raw += '\0';  // filter type 0 for every row
    // Needs rgb to hold at least width * height * 3 bytes; nothing here checks it.
    raw.append(reinterpret_cast<const char*>(picture.rgb.data()) + y * rowBytes, rowBytes);
  }

  std::ofstream file(path, std::ios::binary);
  file << "\x89PNG\r\n\x1a\n"
       << chunk("IHDR", header) << chunk("IDAT", storedZlib(raw)) << chunk("IEND", "");
  return static_cast<bool>(file);
}

}  // namespace zelk::testing
