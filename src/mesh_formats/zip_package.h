#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scene_text/output_sink.h"
#include "scene_text/scene_text.h"

namespace zelk {

// The ZIP container of a package (an OPC package such as 3MF), written as it
// goes: small entries whole, stored; one large entry streamed, deflated by
// the caller, its local header reserved and patched once its CRC and sizes
// are known; the central directory at the end. ZIP64 records appear only
// where a size or an offset passes 32 bits. Every entry carries the same
// fixed date (1 January 1980), so that a package depends on its input only.
//
// No installed library writes as this needs: libzip builds its archive when
// it is closed, from sources it reads itself, and minizip deflates with one
// zlib stream of its own; neither takes a stream deflated in pieces on
// every core and passed on through the scene text.

/// An entry as the central directory lists it.
struct ZipEntryRecord {
  std::string name;
  bool deflated = false;
  std::uint32_t crc = 0;
  std::uint64_t size = 0;        ///< of the data
  std::uint64_t packedSize = 0;  ///< as stored
  std::uint64_t offset = 0;      ///< of its local header, from the package's start
  bool zip64 = false;            ///< its local header holds ZIP64 sizes
};

/// The package so far.
struct ZipPackage {
  std::uint64_t written = 0;  ///< bytes of the package written so far
  std::vector<ZipEntryRecord> entries;
  ReservedSpace streamedHeader;  ///< the streamed entry's local header
};

/// The CRC-32 of `data`, as ZIP entries carry it (zlib's).
std::uint32_t zipCrc32(std::string_view data);

/// Starts a package at the start of `out`.
void startZipPackage(ZipPackage& zip);

/// Writes the entry `name` whole, stored.
void writeStoredEntry(ZipPackage& zip, SceneText& out, std::string_view name,
                      std::string_view data);

/// Reserves the local header of the entry `name`, whose deflated data the
/// caller writes next.
void startStreamedEntry(ZipPackage& zip, SceneText& out, std::string_view name);

/// Patches the streamed entry's local header once its data (`packedSize`
/// bytes of deflate of `size` bytes, `crc`) are written.
void endStreamedEntry(ZipPackage& zip, SceneText& out, std::uint32_t crc, std::uint64_t size,
                      std::uint64_t packedSize);

/// The central directory and its end records.
void finishZipPackage(ZipPackage& zip, SceneText& out);

/// The 20 bytes of extra field a streamed entry's local header holds: ZIP64
/// sizes where the entry needs them, else a padding field of this ID and
/// no meaning, which readers skip.
inline constexpr std::uint16_t zipPaddingFieldId = 0x5A4C;

}  // namespace zelk
