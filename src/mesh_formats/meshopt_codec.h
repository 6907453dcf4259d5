#pragma once

// The encoder of /gz's compressed glTF: meshoptimizer (EXT_meshopt_compression),
// where the build found it. Without it, /gz is refused before anything is
// opened.

#include <cstddef>
#include <cstdint>
#include <string>

namespace zelk {

/// Whether this build has the encoder.
bool meshoptAvailable();

/// The most bytes that `records` records holding `indices` indices and
/// `vertices` vertices of `vertexSize` bytes in all can take compressed,
/// the padding of each piece to 4 bytes included.
std::uint64_t compressedBound(std::uint64_t indices, std::uint64_t vertices,
                              std::uint64_t records, std::uint64_t vertexSize);

/// Appends the triangles' `count` indices (into `vertexCount` vertices)
/// compressed, then zeros up to a multiple of 4 bytes; the compressed length
/// without them.
std::size_t appendCompressedIndices(std::string& out, const std::uint32_t* indices,
                                    std::size_t count, std::size_t vertexCount);

/// Appends `count` vertices of `vertexSize` bytes compressed, padded as above.
std::size_t appendCompressedVertices(std::string& out, const char* vertices, std::size_t count,
                                     std::size_t vertexSize);

}  // namespace zelk
