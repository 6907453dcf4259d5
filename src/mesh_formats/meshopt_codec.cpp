/*
 * Appends index and vertex arrays to a string in meshoptimizer's compressed form. Both append
 * functions work alike: they grow the string to the encoder's worst-case bound, encode into that
 * room, and let padToFour cut it back to what was used. Without ZELK_HAVE_MESHOPT the same
 * functions stand as stubs that append nothing and return 0.
 */
#include "mesh_formats/meshopt_codec.h"

#if ZELK_HAVE_MESHOPT
#include <meshoptimizer.h>
#endif

namespace zelk {

namespace {

// The resize drops the unused part of the bound. The zeros are counted from the piece's own
// length: 10 bytes get 2, and 8 get none, since the outer % 4 turns 4 into 0. The string thus ends
// on a multiple of 4 only if start was one.
std::size_t padToFour(std::string& out, std::size_t start, std::size_t length) {
  out.resize(start + length);
  out.append((4 - length % 4) % 4, '\0');
  return length;
}

}  // namespace

#if ZELK_HAVE_MESHOPT

bool meshoptAvailable() { return true; }

std::uint64_t compressedBound(std::uint64_t indices, std::uint64_t vertices,
                              std::uint64_t records, std::uint64_t vertexSize) {
  // Each record's bound is its own encoder bound; the bound of the whole is
  // at least their sum less the fixed part of each call, which the
  // allowance per record covers.
  const std::uint64_t perRecord = 3 * 4 + 2 * 64 + 2 * vertexSize + 16;
  return meshopt_encodeIndexBufferBound(indices, vertices) +
         meshopt_encodeVertexBufferBound(vertices, vertexSize) + records * perRecord;
}

std::size_t appendCompressedIndices(std::string& out, const std::uint32_t* indices,
                                    std::size_t count, std::size_t vertexCount) {
  // Kept as an offset, since the resize below may move the string's buffer.
  const std::size_t start = out.size();
  out.resize(start + meshopt_encodeIndexBufferBound(count, vertexCount));
  const std::size_t length = meshopt_encodeIndexBuffer(
      reinterpret_cast<unsigned char*>(out.data() + start), out.size() - start, indices, count);
  return padToFour(out, start, length);
}

std::size_t appendCompressedVertices(std::string& out, const char* vertices, std::size_t count,
                                     std::size_t vertexSize) {
  const std::size_t start = out.size();
  out.resize(start + meshopt_encodeVertexBufferBound(count, vertexSize));
  const std::size_t length = meshopt_encodeVertexBuffer(
      reinterpret_cast<unsigned char*>(out.data() + start), out.size() - start, vertices, count,
      vertexSize);
  return padToFour(out, start, length);
}

#else

bool meshoptAvailable() { return false; }
std::uint64_t compressedBound(std::uint64_t, std::uint64_t, std::uint64_t, std::uint64_t) {
  return 0;
}
std::size_t appendCompressedIndices(std::string& out, const std::uint32_t*, std::size_t,
                                    std::size_t) {
  return padToFour(out, out.size(), 0);
}
std::size_t appendCompressedVertices(std::string& out, const char*, std::size_t, std::size_t) {
  return padToFour(out, out.size(), 0);
}

#endif

}  // namespace zelk
