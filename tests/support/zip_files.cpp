/*
 * Reads ZIP files back strictly and builds small ones byte by byte, so that tests can check an
 * archive against the format. readZip starts from the end record, follows it to the central
 * directory and from each record there to the local header and data, stopping at the first fault
 * with the entries accepted so far. zipOfEntries writes in the opposite direction, gathering the
 * directory while the entries go out and appending it last. Both rest on the same little-endian
 * helpers and CRC.
 */
#include "support/zip_files.h"

#include <zlib.h>

namespace zelk::testing {

namespace {

// Works from the highest byte down, so the first byte ends up lowest: 50 4b 05 06 gives
// 0x06054b50.
std::uint64_t little(std::string_view bytes, std::size_t at, int size) {
  std::uint64_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

void put(std::string& out, std::uint64_t value, int size) {
  for (int i = 0; i < size; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t crcOf(std::string_view data) {
  return static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

/// Inflates raw deflate data that must make exactly `size` bytes and end
/// where the data ends.
bool inflateRaw(std::string_view packed, std::uint64_t size, std::string& out) {
  z_stream z{};
  // Negative window bits select raw deflate, which has no zlib header or checksum, as ZIP holds
  // it.
  if (inflateInit2(&z, -15) != Z_OK) return false;
  out.assign(size, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  z.avail_in = static_cast<uInt>(packed.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int status = inflate(&z, Z_FINISH);
  // A stream that makes too little leaves room in out, and one that ends early leaves input, so
  // the end code alone would not prove an exact fit.
  const bool whole = status == Z_STREAM_END && z.avail_in == 0 && z.avail_out == 0;
  inflateEnd(&z);
  return whole;
}

}  // namespace

std::vector<ZipEntry> readZip(std::string_view bytes, std::string& error) {
  std::vector<ZipEntry> entries;
  error.clear();
  if (bytes.size() < 22) return error = "too short for an end record", entries;
  const std::size_t end = bytes.size() - 22;  // no archive comment
  if (little(bytes, end, 4) != 0x06054b50) return error = "no end record", entries;
  std::uint64_t count = little(bytes, end + 10, 2);
  std::uint64_t directorySize = little(bytes, end + 12, 4);
  std::uint64_t directoryAt = little(bytes, end + 16, 4);
  // The ZIP64 locator takes the 20 bytes just before the end record and holds the position of the
  // ZIP64 end record, whose wider values replace those read above.
  if (end >= 20 && little(bytes, end - 20, 4) == 0x07064b50) {
    const std::uint64_t record = little(bytes, end - 20 + 8, 8);
    if (little(bytes, record, 4) != 0x06064b50) return error = "bad ZIP64 end record", entries;
    count = little(bytes, record + 32, 8);
    directorySize = little(bytes, record + 40, 8);
    directoryAt = little(bytes, record + 48, 8);
  }
  std::size_t at = directoryAt;
  for (std::uint64_t k = 0; k < count; ++k) {
    if (at + 46 > bytes.size() || little(bytes, at, 4) != 0x02014b50)
      return error = "bad central directory record", entries;
    ZipEntry entry;
    entry.method = static_cast<std::uint16_t>(little(bytes, at + 10, 2));
    entry.crc = static_cast<std::uint32_t>(little(bytes, at + 16, 4));
    entry.packedSize = little(bytes, at + 20, 4);
    entry.size = little(bytes, at + 24, 4);
    const std::size_t nameLength = little(bytes, at + 28, 2);
    const std::size_t extraLength = little(bytes, at + 30, 2);
    const std::size_t commentLength = little(bytes, at + 32, 2);
    std::uint64_t offset = little(bytes, at + 42, 4);
    entry.name = std::string(bytes.substr(at + 46, nameLength));
    // ZIP64 values, in order, for the fields that are all ones.
    for (std::size_t e = at + 46 + nameLength; e + 4 <= at + 46 + nameLength + extraLength;) {
      const std::uint64_t id = little(bytes, e, 2), size = little(bytes, e + 2, 2);
      std::size_t v = e + 4;
      if (id == 1) {
        // Only fields that are all ones have a value here, so v moves on just past those present.
        // If offset alone is 0xFFFFFFFF, its value is the first 8 bytes; if both sizes are too, it
        // starts at byte 16.
        if (entry.size == 0xFFFFFFFF) entry.size = little(bytes, v, 8), v += 8;
        if (entry.packedSize == 0xFFFFFFFF) entry.packedSize = little(bytes, v, 8), v += 8;
        if (offset == 0xFFFFFFFF) offset = little(bytes, v, 8);
      }
      e += 4 + size;
    }
    at += 46 + nameLength + extraLength + commentLength;

    if (offset + 30 > bytes.size() || little(bytes, offset, 4) != 0x04034b50)
      return error = entry.name + ": no local header", entries;
    const std::size_t localName = little(bytes, offset + 26, 2);
    const std::size_t localExtra = little(bytes, offset + 28, 2);
    // Flag bit 3 would mean that the CRC and sizes follow the data instead of standing in this
    // header.
    if (bytes.substr(offset + 30, localName) != entry.name ||
        little(bytes, offset + 8, 2) != entry.method ||
        little(bytes, offset + 14, 4) != entry.crc || (little(bytes, offset + 6, 2) & 8) != 0)
      return error = entry.name + ": local header differs from the directory", entries;
    const std::uint64_t localPacked = little(bytes, offset + 18, 4);
    // All ones mean that the real size stands in a ZIP64 extra field, so there is nothing to
    // compare here.
    if (localPacked != 0xFFFFFFFF && localPacked != entry.packedSize)
      return error = entry.name + ": local header's size differs", entries;
    const std::size_t dataAt = offset + 30 + localName + localExtra;
    if (dataAt + entry.packedSize > directoryAt)
      return error = entry.name + ": data runs past the directory", entries;
    const std::string_view packed = bytes.substr(dataAt, entry.packedSize);
    if (entry.method == 0) {
      if (entry.size != entry.packedSize) return error = entry.name + ": stored sizes differ", entries;
      entry.data = std::string(packed);
    } else if (entry.method != 8 || !inflateRaw(packed, entry.size, entry.data)) {
      return error = entry.name + ": does not inflate to its size", entries;
    }
    if (crcOf(entry.data) != entry.crc) return error = entry.name + ": CRC differs", entries;
    entries.push_back(std::move(entry));
  }
  // The records must fill the directory exactly; the entries are still returned with this error.
  if (at != directoryAt + directorySize) error = "central directory size differs";
  return entries;
}

std::string zipOfEntries(const std::vector<std::pair<std::string, std::string>>& entries,
                         std::string_view deflatedName) {
  std::string file, directory;
  for (const auto& [name, data] : entries) {
    const bool deflated = name == deflatedName;
    std::string stored = data, extra;
    if (deflated) {
      z_stream z{};
      deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
      stored.assign(deflateBound(&z, data.size()) + 16, '\0');
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
      z.avail_in = static_cast<uInt>(data.size());
      z.next_out = reinterpret_cast<Bytef*>(stored.data());
      z.avail_out = static_cast<uInt>(stored.size());
      deflate(&z, Z_SYNC_FLUSH);
      stored.resize(stored.size() - z.avail_out);
      deflateEnd(&z);
      // The sync flush ends on a byte boundary without a final block. These bytes add one: the
      // bits 1 (final), 01 (fixed codes) and seven zeros (end of block) make ten, padded to two
      // bytes. The length is given because the second byte is a NUL.
      stored += std::string("\x03\x00", 2);
      put(extra, 0x5A4C, 2);
      put(extra, 16, 2);
      extra.append(16, '\0');
    }
    const std::size_t offset = file.size();
    // These 24 bytes stand in the same order in the local header and the directory record, so
    // building them once keeps the two in agreement, as readZip demands.
    std::string common;
    put(common, 0, 2);               // flags
    put(common, deflated ? 8 : 0, 2);
    put(common, 0, 2);               // 00:00
    // The date packs years since 1980, month and day as 0 << 9 | 1 << 5 | 1, which is 33.
    put(common, 0x21, 2);            // 1980-01-01
    put(common, crcOf(data), 4);
    put(common, stored.size(), 4);
    put(common, data.size(), 4);
    put(common, name.size(), 2);
    put(common, extra.size(), 2);
    put(file, 0x04034b50, 4);
    put(file, 20, 2);
    file += common + name + extra + stored;
    put(directory, 0x02014b50, 4);
    put(directory, 0x032D, 2);  // made by Unix, version 4.5
    put(directory, 20, 2);
    directory += common;
    put(directory, 0, 2);  // comment
    put(directory, 0, 2);  // disk
    put(directory, 0, 2);  // internal attributes
    // The upper half holds the Unix mode, here a regular file with rw-r--r--.
    put(directory, 0100644u << 16, 4);
    put(directory, offset, 4);
    // The shared fields include the length of extra, so the directory record has to carry it too.
    directory += name + extra;
  }
  const std::size_t directoryAt = file.size();
  file += directory;
  put(file, 0x06054b50, 4);
  put(file, 0, 4);
  put(file, entries.size(), 2);
  put(file, entries.size(), 2);
  put(file, directory.size(), 4);
  put(file, directoryAt, 4);
  // No archive comment: readZip looks for the end record exactly 22 bytes before the end.
  put(file, 0, 2);
  return file;
}

}  // namespace zelk::testing
