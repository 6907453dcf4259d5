/*
 * Lays out a ZIP archive front to back, with ZIP64 fields where a size or an offset needs them.
 * The running count in written is the archive offset from which each entry's place and the
 * directory's start are taken. A stored entry goes out behind a finished header; a streamed one
 * reserves room for its header, leaves the caller to write the packed data, and is patched when
 * its sizes are known. The records gathered on the way become the central directory, so
 * finishZipPackage comes last, after a streamed entry has been ended.
 */
#include "mesh_formats/zip_package.h"

#if defined(ZELK_HAVE_ZLIB)
#include <zlib.h>
#endif

#include <limits>

namespace zelk {

namespace {

// Numbers are written low byte first, so this one appears in the file as 50 4B 03 04, the letters
// PK and two more bytes.
constexpr std::uint32_t localHeaderSignature = 0x04034b50;
constexpr std::uint32_t centralHeaderSignature = 0x02014b50;
constexpr std::uint32_t endSignature = 0x06054b50;
constexpr std::uint32_t zip64EndSignature = 0x06064b50;
constexpr std::uint32_t zip64LocatorSignature = 0x07064b50;
constexpr std::uint16_t zip64FieldId = 0x0001;
/// Version 2.0 reads stored and deflated entries; 4.5 is needed for ZIP64.
constexpr std::uint16_t plainVersion = 20, zip64Version = 45;
/// Made by: Unix (3) in the high byte, so that the external attributes
/// give the entry the permissions rw-r--r--.
constexpr std::uint16_t madeBy = (3 << 8) | zip64Version;
// The upper half holds the Unix mode: a regular file with permissions 0644.
constexpr std::uint32_t fileAttributes = 0100644u << 16;
// The date packs years since 1980 above bit 9, the month above bit 5 and the day below. Being
// fixed, it keeps the time of the run out of the package.
constexpr std::uint16_t dosTime = 0, dosDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01
constexpr std::uint16_t stored = 0, deflated = 8;
// All ones in a 32-bit field means that ZIP64 holds the value, so a value of exactly 4,294,967,295
// already counts as too large; hence the comparisons with >=.
constexpr std::uint64_t past32 = std::numeric_limits<std::uint32_t>::max();
constexpr std::size_t localHeaderSize = 30;
// Two bytes of id, two of length and 16 of content, enough for two 64-bit sizes.
constexpr std::size_t streamedExtraSize = 20;

void put16(std::string& bytes, std::uint16_t value) {
  bytes += static_cast<char>(value & 0xFF);
  bytes += static_cast<char>(value >> 8);
}
void put32(std::string& bytes, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((value >> shift) & 0xFF);
}
void put64(std::string& bytes, std::uint64_t value) {
  for (int shift = 0; shift < 64; shift += 8) bytes += static_cast<char>((value >> shift) & 0xFF);
}
/// A 32-bit field: the value, or all ones where ZIP64 holds it.
std::uint32_t field32(std::uint64_t value) {
  return value >= past32 ? static_cast<std::uint32_t>(past32) : static_cast<std::uint32_t>(value);
}

/// The 20 bytes of a streamed entry's extra field.
std::string streamedExtra(const ZipEntryRecord& entry) {
  std::string extra;
  // Both branches must give the same 20 bytes, because the room was reserved before it was known
  // which one applies.
  if (entry.zip64) {
    put16(extra, zip64FieldId);
    put16(extra, 16);
    put64(extra, entry.size);
    put64(extra, entry.packedSize);
  } else {
    put16(extra, zipPaddingFieldId);
    put16(extra, 16);
    extra.append(16, '\0');
  }
  return extra;
}

/// A local header, and the entry's extra field after its name.
std::string localHeader(const ZipEntryRecord& entry, std::string_view extra) {
  std::string bytes;
  put32(bytes, localHeaderSignature);
  put16(bytes, entry.zip64 ? zip64Version : plainVersion);
  // No flags: the checksum and sizes stand in this header, not in a descriptor behind the data.
  put16(bytes, 0);
  put16(bytes, entry.deflated ? deflated : stored);
  put16(bytes, dosTime);
  put16(bytes, dosDate);
  put32(bytes, entry.crc);
  // With ZIP64, both fields are all ones even if only one size is too large, since the extra field
  // then holds both.
  put32(bytes, entry.zip64 ? static_cast<std::uint32_t>(past32) : field32(entry.packedSize));
  put32(bytes, entry.zip64 ? static_cast<std::uint32_t>(past32) : field32(entry.size));
  put16(bytes, static_cast<std::uint16_t>(entry.name.size()));
  put16(bytes, static_cast<std::uint16_t>(extra.size()));
  bytes += entry.name;
  bytes += extra;
  return bytes;
}

// Counts what it appends; the streamed header and data do not pass through here and are added to
// the count by their own functions.
void append(ZipPackage& zip, SceneText& out, std::string_view bytes) {
  out.buffer.append(bytes);
  zip.written += bytes.size();
}

}  // namespace

std::uint32_t zipCrc32(std::string_view data) {
#if defined(ZELK_HAVE_ZLIB)
  return static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(data.data()),
                                          static_cast<uInt>(data.size())));
#else
  (void)data;
  return 0;  // never written: /3mf is refused in such a build
#endif
}

void startZipPackage(ZipPackage& zip) { zip = ZipPackage{}; }

void writeStoredEntry(ZipPackage& zip, SceneText& out, std::string_view name,
                      std::string_view data) {
  ZipEntryRecord entry;
  entry.name = std::string(name);
  entry.crc = zipCrc32(data);
  entry.size = entry.packedSize = data.size();
  // Taken before the header is appended, as the directory must point at the header's first byte.
  entry.offset = zip.written;
  append(zip, out, localHeader(entry, {}));
  append(zip, out, data);
  zip.entries.push_back(std::move(entry));
}

void startStreamedEntry(ZipPackage& zip, SceneText& out, std::string_view name) {
  ZipEntryRecord entry;
  entry.name = std::string(name);
  entry.deflated = true;
  entry.offset = zip.written;
  // For the name 3D/3dmodel.model this is 30 + 16 + 20 = 66 bytes, and the header patched in later
  // must have exactly that length.
  const std::size_t size = localHeaderSize + name.size() + streamedExtraSize;
  zip.streamedHeader = reserveSpace(out, size);
  zip.written += size;
  zip.entries.push_back(std::move(entry));
}

void endStreamedEntry(ZipPackage& zip, SceneText& out, std::uint32_t crc, std::uint64_t size,
                      std::uint64_t packedSize) {
  // Takes the newest entry to be the streamed one, so nothing may be added between start and end.
  ZipEntryRecord& entry = zip.entries.back();
  entry.crc = crc;
  entry.size = size;
  entry.packedSize = packedSize;
  entry.zip64 = size >= past32 || packedSize >= past32;
  // The caller wrote the packed data past this count, so it is made up here; without it, the
  // directory's offset would be wrong.
  zip.written += packedSize;
  patchSpace(out, zip.streamedHeader, localHeader(entry, streamedExtra(entry)));
}

void finishZipPackage(ZipPackage& zip, SceneText& out) {
  // Kept before the directory is appended, which moves the count on.
  const std::uint64_t directoryStart = zip.written;
  std::string directory;
  for (const ZipEntryRecord& entry : zip.entries) {
    // ZIP64 holds, in this order, each of the sizes and the offset that
    // pass 32 bits; a streamed entry keeps its padding field otherwise.
    std::string extra;
    const bool big = entry.size >= past32 || entry.packedSize >= past32 || entry.offset >= past32;
    if (big) {
      std::string values;
      // A reader takes one value for each field that is all ones. An entry marked ZIP64 has both
      // size fields forced to that below, so both sizes must be here: with 5 GiB packed to 3 GiB,
      // the values take 16 bytes, or 24 if the offset is large too.
      if (entry.size >= past32 || entry.zip64) put64(values, entry.size);
      if (entry.packedSize >= past32 || entry.zip64) put64(values, entry.packedSize);
      if (entry.offset >= past32) put64(values, entry.offset);
      put16(extra, zip64FieldId);
      put16(extra, static_cast<std::uint16_t>(values.size()));
      extra += values;
    } else if (entry.deflated) {
      extra = streamedExtra(entry);
    }
    put32(directory, centralHeaderSignature);
    put16(directory, madeBy);
    put16(directory, big ? zip64Version : plainVersion);
    put16(directory, 0);
    put16(directory, entry.deflated ? deflated : stored);
    put16(directory, dosTime);
    put16(directory, dosDate);
    put32(directory, entry.crc);
    put32(directory, entry.zip64 ? static_cast<std::uint32_t>(past32) : field32(entry.packedSize));
    put32(directory, entry.zip64 ? static_cast<std::uint32_t>(past32) : field32(entry.size));
    put16(directory, static_cast<std::uint16_t>(entry.name.size()));
    put16(directory, static_cast<std::uint16_t>(extra.size()));
    put16(directory, 0);  // no comment
    put16(directory, 0);  // disk 0
    put16(directory, 0);  // internal attributes
    put32(directory, fileAttributes);
    // The offset has its own test: an entry with small sizes that starts beyond 4 GiB gets all
    // ones here and its offset in the extra field.
    put32(directory, field32(entry.offset));
    directory += entry.name;
    directory += extra;
  }
  append(zip, out, directory);
  const std::uint64_t count = zip.entries.size();
  const bool zip64End = directoryStart >= past32 || directory.size() >= past32;
  if (zip64End) {
    const std::uint64_t endStart = zip.written;
    std::string end;
    put32(end, zip64EndSignature);
    // Two versions, two disk numbers and four 64-bit values: 4 + 8 + 32 bytes.
    put64(end, 44);  // the record's size after this field
    put16(end, madeBy);
    put16(end, zip64Version);
    put32(end, 0);
    put32(end, 0);
    put64(end, count);
    put64(end, count);
    put64(end, directory.size());
    put64(end, directoryStart);
    put32(end, zip64LocatorSignature);
    put32(end, 0);
    // The locator sends readers back to the start of the ZIP64 record, so that offset was taken
    // before anything was appended.
    put64(end, endStart);
    put32(end, 1);
    append(zip, out, end);
  }
  // Written in either case, since readers look for this record at the end of the file; all ones in
  // its fields send them to the locator just before it.
  std::string end;
  put32(end, endSignature);
  put16(end, 0);
  put16(end, 0);
  put16(end, static_cast<std::uint16_t>(count));
  put16(end, static_cast<std::uint16_t>(count));
  put32(end, field32(directory.size()));
  put32(end, field32(directoryStart));
  put16(end, 0);
  append(zip, out, end);
}

}  // namespace zelk
