#include "scene/binary_stl.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "scene/file_header.h"

namespace zelk {

namespace {

/// Appends `value` as a little-endian float32. A value beyond the float32
/// range (or not finite) cannot be written: the check is made on the double,
/// so that no conversion ever overflows.
void appendFloat(char*& at, double value) {
  if (!(std::fabs(value) <= FLT_MAX)) throw NumberOutOfRange{};
  const float single = static_cast<float>(value);
  std::uint32_t bits = 0;
  std::memcpy(&bits, &single, sizeof bits);
  for (int b = 0; b < 4; ++b) *at++ = static_cast<char>((bits >> (8 * b)) & 0xFF);
}

void appendVector(char*& at, const MeshVector& v) {
  appendFloat(at, v.x);
  appendFloat(at, v.y);
  appendFloat(at, v.z);
}

/// The unit normal of the triangle's plane, by its corners' order; a
/// triangle too small for its normal to be found gets 0 0 0, which readers
/// take as "work it out from the corners".
MeshVector facetNormal(const MeshVector& a, const MeshVector& b, const MeshVector& c) {
  const MeshVector u{b.x - a.x, b.y - a.y, b.z - a.z};
  const MeshVector v{c.x - a.x, c.y - a.y, c.z - a.z};
  const MeshVector n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
  const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  if (!(length > 0) || !std::isfinite(length)) return {};
  return {n.x / length, n.y / length, n.z / length};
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

void writeMeshShell(BinaryStlFormat& format, SceneText& out, const RunOptions&,
                    const MeshShell& shell, ShellColours) {
  if (shell.triangles.size() > std::numeric_limits<std::uint32_t>::max() - format.triangles)
    throw NumberOutOfRange{};  // more triangles than the count can hold
  const std::size_t start = out.buffer.size();
  out.buffer.resize(start + shell.triangles.size() * stlTriangleSize);
  char* at = out.buffer.data() + start;
  for (const MeshTriangle& t : shell.triangles) {
    const MeshVector& a = shell.positions[t.position[0]];
    const MeshVector& b = shell.positions[t.position[1]];
    const MeshVector& c = shell.positions[t.position[2]];
    appendVector(at, facetNormal(a, b, c));
    appendVector(at, a);
    appendVector(at, b);
    appendVector(at, c);
    *at++ = 0;
    *at++ = 0;
  }
  format.triangles += shell.triangles.size();
}

void endMesh(BinaryStlFormat& format, SceneText& out, const RunOptions&, const BoundsBox&) {
  char count[4];
  for (int b = 0; b < 4; ++b) count[b] = static_cast<char>((format.triangles >> (8 * b)) & 0xFF);
  patchSpace(out, format.count, std::string_view(count, sizeof count));
}

}  // namespace zelk
