/*
 * Builds the text header of a binary PLY file and packs its faces into 13-byte records. The header
 * is assembled from totals known beforehand, while putPlyFaces is bound at build time to the SSE2
 * form or the plain one. The SSE2 form hands the faces left over from its groups of four to the
 * plain form.
 */
#include "mesh_formats/ply_layout.h"

#include <bit>
#include <cstring>
#include <limits>

#include "mesh/little_endian.h"
#include "mesh/mesh_too_large.h"
#include "mesh_formats/ply_faces_paths.h"
#include "scene_text/scene_text.h"

#if ZELK_SSE2
#include <emmintrin.h>
#endif

namespace zelk {

std::string plyHeaderText(const PlyTotals& totals, std::string_view comment) {
  if (totals.vertices > std::numeric_limits<std::uint32_t>::max())
    throw FileTooLarge{describeMeshTooLarge(
        "the PLY file would have more than 4,294,967,295 vertices, the most its 32-bit indices "
        "can number",
        {toleranceWay, lowerResolutionWay, objWay})};
  std::string text = "ply\nformat binary_little_endian 1.0\n";
  std::size_t start = 0;
  // With <= an empty comment still gives one line, and a comment ending in a line feed gives a
  // blank last one. For a, line feed, b, start goes 0, 2, 4 and the loop ends.
  while (start <= comment.size()) {
    std::size_t end = comment.find('\n', start);
    if (end == std::string_view::npos) end = comment.size();
    text += "comment ";
    // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8, would be negative
    // and turn into blanks.
    for (char c : comment.substr(start, end - start))
      text += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? ' ' : c;
    text += '\n';
    start = end + 1;
  }
  text += "element vertex " + std::to_string(totals.vertices) +
          "\nproperty float x\nproperty float y\nproperty float z\n"
          "property float nx\nproperty float ny\nproperty float nz\n";
  if (totals.coloured) text += "property uchar red\nproperty uchar green\nproperty uchar blue\n";
  text += "element face " + std::to_string(totals.faces) +
          "\nproperty list uchar uint vertex_indices\nend_header\n";
  return text;
}

void putPlyFacesPlain(char* at, const std::uint32_t* corners, std::size_t faces,
                      std::uint32_t base) {
  // Two indices at a time: base + index fits 32 bits, so no carry crosses.
  const std::uint64_t bases = base | std::uint64_t{base} << 32;
  for (std::size_t f = 0; f < faces; ++f, at += plyFaceSize, corners += 3) {
    *at = 3;
    char* index = at + 1;
    if constexpr (std::endian::native == std::endian::little) {
      std::uint64_t pair;
      std::memcpy(&pair, corners, 8);
      pair += bases;
      std::memcpy(index, &pair, 8);
      index += 8;
    } else {
      storeUint32(index, base + corners[0]);
      storeUint32(index, base + corners[1]);
    }
    storeUint32(index, base + corners[2]);
  }
}

#if ZELK_SSE2
void putPlyFacesSse2(char* at, const std::uint32_t* corners, std::size_t faces,
                     std::uint32_t base) {
  // Four faces from three loads of four indices: each face's three indices
  // shifted into place behind its count byte, stored 16 bytes at a time,
  // the 3 bytes past a face overwritten by the next.
  const __m128i bases = _mm_set1_epi32(static_cast<int>(base));
  const __m128i three = _mm_cvtsi32_si128(3);
  // The shift by one byte frees byte 0 for the count. Bytes 13 to 15 then hold part of the fourth
  // lane, which is not this face's, so the puts must go in rising order.
  const auto put = [three](char* to, __m128i indices) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                     _mm_or_si128(_mm_slli_si128(indices, 1), three));
  };
  std::size_t f = 0;
  for (; f + 4 <= faces; f += 4, at += 4 * plyFaceSize, corners += 12) {
    const __m128i* const from = reinterpret_cast<const __m128i*>(corners);
    const __m128i first = _mm_add_epi32(_mm_loadu_si128(from), bases);
    const __m128i second = _mm_add_epi32(_mm_loadu_si128(from + 1), bases);
    const __m128i third = _mm_add_epi32(_mm_loadu_si128(from + 2), bases);
    put(at, first);
    // With the loaded indices numbered 0 to 11, this face takes 3 from first and 4, 5 from second;
    // the next takes 6, 7 and 8, the last 9 to 11.
    put(at + plyFaceSize, _mm_or_si128(_mm_srli_si128(first, 12), _mm_slli_si128(second, 4)));
    put(at + 2 * plyFaceSize, _mm_or_si128(_mm_srli_si128(second, 8), _mm_slli_si128(third, 8)));
    // This store ends at byte 39 + 16 = 55, 3 past the four faces' 52, and leaves zeros there:
    // anything that belongs there must be written afterwards.
    put(at + 3 * plyFaceSize, _mm_srli_si128(third, 4));
  }
  putPlyFacesPlain(at, corners, faces - f, base);
}
#endif

void putPlyFaces(char* at, const std::uint32_t* corners, std::size_t faces, std::uint32_t base) {
#if ZELK_SSE2
  putPlyFacesSse2(at, corners, faces, base);
#else
  putPlyFacesPlain(at, corners, faces, base);
#endif
}

}  // namespace zelk
