// The 3MF package's containers on their own: a deflate stream written in
// pieces to the output and to the side store inflates to the text in the
// order asked, with its CRC; and a ZIP whose streamed entry passes 4 GiB
// carries ZIP64 sizes in its local header, its central directory and its
// end records.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>

#include "mesh_formats/deflate_pieces.h"
#include "mesh_formats/zip_package.h"
#include "scene_text/scene_text.h"

namespace zelk {
namespace {

std::string inflated(const std::string& packed, std::size_t size) {
  std::string out(size + 1, '\0');
  z_stream z{};
  inflateInit2(&z, -15);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  z.avail_in = static_cast<uInt>(packed.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int status = inflate(&z, Z_FINISH);
  EXPECT_EQ(status, Z_STREAM_END);
  EXPECT_EQ(z.avail_in, 0u) << "bytes after the final block";
  out.resize(out.size() - z.avail_out);
  inflateEnd(&z);
  return out;
}

TEST(DeflatePieces, SideStoreJoinsTheOutputInOrder) {
  // Text that does not compress, so that the side store passes its memory
  // and goes to a temporary file.
  std::mt19937 random(7);
  auto noise = [&](std::size_t size) {
    std::string text(size, '\0');
    for (char& c : text) c = static_cast<char>(random() & 0xFF);
    return text;
  };
  const std::string first = "<vertices>" + noise(700000), aside = noise(6 << 20),
                    second = noise(300000) + "</model>";
  SceneText out;
  DeflateStream stream;
  startDeflateStream(stream);
  for (std::size_t at = 0; at < first.size(); at += 100000) {
    stream.outputText += first.substr(at, 100000);
    passOnIfFull(stream, out, PieceDestination::Output);
  }
  for (std::size_t at = 0; at < aside.size(); at += 100000) {
    stream.sideText += aside.substr(at, 100000);
    passOnIfFull(stream, out, PieceDestination::SideStore);
  }
  joinSideStore(stream, out);
  stream.outputText += second;
  finishDeflateStream(stream, out);
  EXPECT_FALSE(out.failed);
  const std::string whole = first + aside + second;
  EXPECT_EQ(stream.textSize, whole.size());
  EXPECT_EQ(stream.packedSize, out.buffer.size());
  EXPECT_EQ(stream.crc, zipCrc32(whole));
  EXPECT_TRUE(inflated(out.buffer, whole.size()) == whole);
}

std::uint64_t little(const std::string& bytes, std::size_t at, int size) {
  std::uint64_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

TEST(ZipPackage, AnEntryPastFourGibibytesHasZip64Records) {
  SceneText out;
  ZipPackage zip;
  startZipPackage(zip);
  writeStoredEntry(zip, out, "a.txt", "hello");
  const std::size_t headerAt = out.buffer.size();
  startStreamedEntry(zip, out, "3D/3dmodel.model");
  // The sizes as if the data had been written (the bytes themselves are
  // not needed for the records).
  const std::uint64_t size = 6ULL << 30, packed = (5ULL << 30) + 12345;
  endStreamedEntry(zip, out, 0x12345678u, size, packed);
  const std::size_t directoryAt = out.buffer.size();
  finishZipPackage(zip, out);
  const std::string& b = out.buffer;

  // The local header: version 4.5, all ones in the 32-bit sizes, and the
  // ZIP64 field with both sizes.
  EXPECT_EQ(little(b, headerAt, 4), 0x04034b50u);
  EXPECT_EQ(little(b, headerAt + 4, 2), 45u);
  EXPECT_EQ(little(b, headerAt + 14, 4), 0x12345678u);
  EXPECT_EQ(little(b, headerAt + 18, 4), 0xFFFFFFFFu);
  EXPECT_EQ(little(b, headerAt + 22, 4), 0xFFFFFFFFu);
  const std::size_t extraAt = headerAt + 30 + 16;
  EXPECT_EQ(little(b, headerAt + 28, 2), 20u);
  EXPECT_EQ(little(b, extraAt, 2), 1u);
  EXPECT_EQ(little(b, extraAt + 2, 2), 16u);
  EXPECT_EQ(little(b, extraAt + 4, 8), size);
  EXPECT_EQ(little(b, extraAt + 12, 8), packed);

  // The second central record names both sizes in ZIP64; its offset fits.
  std::size_t at = directoryAt + 46 + 5;  // past the stored entry's record
  EXPECT_EQ(little(b, at, 4), 0x02014b50u);
  EXPECT_EQ(little(b, at + 20, 4), 0xFFFFFFFFu);
  EXPECT_EQ(little(b, at + 24, 4), 0xFFFFFFFFu);
  EXPECT_EQ(little(b, at + 42, 4), headerAt);
  const std::size_t centralExtra = at + 46 + 16;
  EXPECT_EQ(little(b, centralExtra, 2), 1u);
  EXPECT_EQ(little(b, centralExtra + 2, 2), 16u);
  EXPECT_EQ(little(b, centralExtra + 4, 8), size);
  EXPECT_EQ(little(b, centralExtra + 12, 8), packed);

  // The directory starts past 4 GiB: the ZIP64 end record and its locator,
  // then the end record with all ones for the directory's offset.
  const std::uint64_t directoryStart = headerAt + 30 + 16 + 20 + packed;
  const std::size_t endAt = b.size() - 22;
  EXPECT_EQ(little(b, endAt, 4), 0x06054b50u);
  EXPECT_EQ(little(b, endAt + 10, 2), 2u);
  EXPECT_EQ(little(b, endAt + 16, 4), 0xFFFFFFFFu);
  const std::size_t locatorAt = endAt - 20;
  EXPECT_EQ(little(b, locatorAt, 4), 0x07064b50u);
  const std::size_t recordAt = locatorAt - 56;
  EXPECT_EQ(little(b, recordAt, 4), 0x06064b50u);
  EXPECT_EQ(little(b, locatorAt + 8, 8), directoryStart + (recordAt - directoryAt));
  EXPECT_EQ(little(b, recordAt + 32, 8), 2u);
  EXPECT_EQ(little(b, recordAt + 40, 8), recordAt - directoryAt);
  EXPECT_EQ(little(b, recordAt + 48, 8), directoryStart);
}

}  // namespace
}  // namespace zelk
