#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zelk {

// The binary little-endian PLY file: its text header, then every vertex
// (x y z nx ny nz as float32, then red green blue as bytes when coloured),
// then every face (a count byte of 3 and three uint32 vertex indices). The
// header states both counts, so they come from a rehearsal; the faces'
// place follows from them, and each shell's vertices and faces are written
// straight into their places.

/// What the rehearsal counted.
struct PlyTotals {
  std::uint64_t vertices = 0;
  std::uint64_t faces = 0;
  bool coloured = false;  ///< every vertex carries a colour
};

inline constexpr std::uint64_t plyFaceSize = 13;

/// Bytes of one vertex: 24, or 27 with colours.
inline std::uint64_t plyVertexSize(bool coloured) { return coloured ? 27 : 24; }

/// Room a face writer needs past the faces it puts: the SSE2 form stores
/// 16 bytes at a time.
inline constexpr std::size_t plyFacesSlack = 3;

/// Puts `faces` faces at `at` (plyFaceSize bytes each, and plyFacesSlack
/// bytes of room after them): a count byte of 3 and the three vertex
/// indices `base + corners[...]`, which must fit 32 bits.
void putPlyFaces(char* at, const std::uint32_t* corners, std::size_t faces, std::uint32_t base);

/// The header, `end_header` and its line feed included. `comment` lines
/// follow the format line; line feeds and other control characters in them
/// become blanks, so that they cannot end a header line. Throws
/// FileTooLarge where a vertex index would not fit 32 bits.
std::string plyHeaderText(const PlyTotals& totals, std::string_view comment);

}  // namespace zelk
