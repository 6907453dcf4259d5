#include "scene/binary_stl.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "scene/file_header.h"
#include "scene/flat_triangle.h"
#include "scene/little_endian.h"

namespace zelk {

namespace {

/// Stores `count` floats little-endian at `at`: whole on a little-endian
/// machine, byte by byte elsewhere.
void putFloats(char* at, const float* values, std::size_t count) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(at, values, count * sizeof(float));
  } else {
    for (std::size_t i = 0; i < count; ++i) storeUint32(at, std::bit_cast<std::uint32_t>(values[i]));
  }
}

/// The unit normal of the triangle's plane, by its corners' order; a
/// triangle too small for its normal to be found gets 0 0 0, which readers
/// take as "work it out from the corners".
Vector3 facetNormal(const Vector3& a, const Vector3& b, const Vector3& c) {
  const Vector3 n = cross(b - a, c - a);
  const double size = length(n);
  if (!(size > 0) || !std::isfinite(size)) return {};
  return {n.x / size, n.y / size, n.z / size};
}

}  // namespace

void startMesh(BinaryStlFormat& format, SceneText& out, const RunOptions& options,
               const SceneFacts&) {
  // Begins with the program's name, never with "solid", which would mark
  // a text STL file.
  std::string header = std::string(programAndVersion) + " binary STL mesh of " +
                       options.objectName + ", " + std::to_string(options.meshResolution) +
                       " segments around every circle";
  header.resize(stlHeaderSize, ' ');
  writeText(out, header);
  format.count = reserveSpace(out, 4);
}

bool writeMeshShell(BinaryStlFormat& format, SceneText& out, const RunOptions&,
                    const MeshShell& shell, ShellColours) {
  if (shell.triangles.size() > std::numeric_limits<std::uint32_t>::max() - format.triangles)
    throw NumberOutOfRange{};  // more triangles than the count can hold
  // Each position as a float32 once, though it is a corner of several triangles.
  format.corners.resize(shell.positions.size());
  for (std::size_t i = 0; i < shell.positions.size(); ++i) {
    const Vector3& p = shell.positions[i];
    format.corners[i] = {float32Of(p.x), float32Of(p.y), float32Of(p.z)};
  }
  // Built in a working block of fixed size, passed on whenever it is full.
  constexpr std::size_t blockTriangles = 1311;  // about 64 KB
  if (format.text.size() < blockTriangles * stlTriangleSize)
    format.text.resize(blockTriangles * stlTriangleSize);
  char* const begin = format.text.data();
  char* at = begin;
  bool flat = false;
  // Read through local pointers: every store into the block is a char
  // store, which could alias anything, so members would be read again.
  const Vector3* const positions = shell.positions.data();
  const std::array<float, 3>* const corners = format.corners.data();
  for (const MeshTriangle& t : shell.triangles) {
    const std::uint32_t i0 = t.position[0], i1 = t.position[1], i2 = t.position[2];
    const float* const a = corners[i0].data();
    const float* const b = corners[i1].data();
    const float* const c = corners[i2].data();
    if (isFlatTriangle(a, b, c)) flat = true;
    const Vector3 n = facetNormal(positions[i0], positions[i1], positions[i2]);
    // The normal and the three corners, each stored straight into place,
    // then the attribute word of 0.
    const float normal[3] = {static_cast<float>(n.x), static_cast<float>(n.y),
                             static_cast<float>(n.z)};
    putFloats(at, normal, 3);
    putFloats(at + 12, a, 3);
    putFloats(at + 24, b, 3);
    putFloats(at + 36, c, 3);
    at[48] = 0;
    at[49] = 0;
    at += stlTriangleSize;
    if (at == begin + blockTriangles * stlTriangleSize) {
      out.buffer.append(begin, static_cast<std::size_t>(at - begin));
      at = begin;
    }
  }
  out.buffer.append(begin, static_cast<std::size_t>(at - begin));
  format.triangles += shell.triangles.size();
  return flat;
}

void endMesh(BinaryStlFormat& format, SceneText& out, const RunOptions&, const BoundsBox&) {
  char count[4];
  char* at = count;
  storeUint32(at, static_cast<std::uint32_t>(format.triangles));  // writeMeshShell keeps it in range
  patchSpace(out, format.count, std::string_view(count, sizeof count));
}

}  // namespace zelk
