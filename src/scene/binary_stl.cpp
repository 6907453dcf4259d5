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

void appendVector(char*& at, const Vector3& v) {
  appendFloat(at, v.x);
  appendFloat(at, v.y);
  appendFloat(at, v.z);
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

void writeMeshShell(BinaryStlFormat& format, SceneText& out, const RunOptions&,
                    const MeshShell& shell, ShellColours) {
  if (shell.triangles.size() > std::numeric_limits<std::uint32_t>::max() - format.triangles)
    throw NumberOutOfRange{};  // more triangles than the count can hold
  const std::size_t start = out.buffer.size();
  out.buffer.resize(start + shell.triangles.size() * stlTriangleSize);
  char* at = out.buffer.data() + start;
  for (const MeshTriangle& t : shell.triangles) {
    const Vector3& a = shell.positions[t.position[0]];
    const Vector3& b = shell.positions[t.position[1]];
    const Vector3& c = shell.positions[t.position[2]];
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
