#include "scene/binary_stl.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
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

void putCount(char* at, std::uint32_t count) {
  for (int b = 0; b < 4; ++b) at[b] = static_cast<char>((count >> (8 * b)) & 0xFF);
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

/// Writes the scene's shell; the count moves on only once it is all written.
void writeShell(BinaryStlScene& scene, SceneText& out) {
  const MeshShell& shell = scene.mesh.shell;
  if (shell.triangles.empty()) return;
  if (shell.triangles.size() > std::numeric_limits<std::uint32_t>::max() - scene.triangles)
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
  scene.triangles += shell.triangles.size();
}

}  // namespace

void writeSceneStart(BinaryStlScene& scene, SceneText& out, const RunOptions& options,
                     const SceneFacts&) {
  startMeshMaker(scene.mesh, static_cast<int>(options.meshResolution));
  scene.startOffset = static_cast<long long>(out.buffer.size());
  if (out.file) {
    const long position = std::ftell(out.file);
    scene.startOffset = position < 0 ? -1 : scene.startOffset + position;
  }
  // Begins with the program's name, never with "solid", which would mark
  // a text STL file.
  std::string header = std::string(programAndVersion) + " binary STL mesh of " +
                       options.objectName + ", " + std::to_string(options.meshResolution) +
                       " segments around every circle";
  header.resize(stlHeaderSize, ' ');
  writeText(out, header);
  writeText(out, std::string_view("\0\0\0\0", 4));
}

void writeSceneEnd(BinaryStlScene& scene, SceneText& out, const RunOptions&, const BoundsBox&) {
  char count[4];
  putCount(count, static_cast<std::uint32_t>(scene.triangles));
  if (!out.file) {
    std::memcpy(out.buffer.data() + scene.startOffset + stlHeaderSize, count, sizeof count);
    return;
  }
  if (!flushSceneText(out)) return;
  if (scene.startOffset < 0 ||
      std::fseek(out.file, static_cast<long>(scene.startOffset + stlHeaderSize), SEEK_SET) != 0 ||
      std::fwrite(count, 1, sizeof count, out.file) != sizeof count ||
      std::fseek(out.file, 0, SEEK_END) != 0)
    markSceneTextFailed(out);
}

void writeDot(BinaryStlScene& scene, SceneText& out, const RunOptions&, const DotPoint& dot,
              DotRole) {
  if (makeDotShell(scene.mesh, dot)) writeShell(scene, out);
}

void writeStraightConnector(BinaryStlScene& scene, SceneText& out, const RunOptions&,
                            const DotPoint& from, const DotPoint& to,
                            const SegmentGeometry& geometry) {
  if (makeStraightConnectorShell(scene.mesh, from, to, geometry)) writeShell(scene, out);
}

void writeTaperedConnector(BinaryStlScene& scene, SceneText& out, const RunOptions&,
                           const DotPoint& from, const DotPoint& to, const SegmentGeometry& geometry,
                           const TaperedShape& shape) {
  if (makeTaperedConnectorShell(scene.mesh, from, to, geometry, shape)) writeShell(scene, out);
}

}  // namespace zelk
