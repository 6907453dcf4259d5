/*
 * Writes a mesh as a binary glTF file in two passes that share one format record. While `counted`
 * is false, starting or ending a mesh or strand writes nothing. Once it is true, startMesh writes
 * the fixed pieces and holds places sized from the totals. Each shell's vertices then go to the
 * end of the output, while its indices, and each strand's node and accessors, fill the held
 * places. The strand record gathers counts and bounds from startMeshStrand to endMeshStrand, and
 * endMesh compares both passes.
 */
#include "scene/binary_gltf.h"

#include <algorithm>
#include <array>
#include <limits>

#include "scene/little_endian.h"
#include "scene/mesh_colour.h"

namespace zelk {

namespace {

void writeFlushed(SceneText& out, std::string_view text) {
  writeText(out, text);
  flushSceneTextIfFull(out);
}

}  // namespace

void startMesh(BinaryGltfFormat& format, SceneText& out, const RunOptions& options,
               const SceneFacts& facts) {
  format.written = {};
  // The counting pass begins from empty totals; only the colour flag is known already, from the
  // scene's facts.
  if (!format.counted) {
    format.totals = {};
    format.totals.coloured = facts.hasColours;
    return;
  }
  format.written.coloured = format.totals.coloured;
  const std::string_view name = options.objectName, material = options.textureName;
  format.layout = layOutGltf(format.totals, name, material);
  const GltfLayout& layout = format.layout;
  const GltfTotals& totals = format.totals;

  // Written in file order; the places held ahead are filled in later.
  std::string entry;
  writeFlushed(out, gltfFixedPiece(0, totals, layout, name, material));
  for (std::uint64_t k = 0; k < totals.strands; ++k) {
    entry.clear();
    appendSceneListEntry(entry, k);
    writeFlushed(out, entry);
  }
  writeFlushed(out, gltfFixedPiece(1, totals, layout, name, material));
  // One slot of nodeWidth per strand: the size depends on the counts and layout alone, so what
  // follows can be written before any node is known.
  format.nodes = {reserveSpaceAhead(out, totals.strands * layout.nodeWidth), 0, {}};
  writeFlushed(out, gltfFixedPiece(2, totals, layout, name, material));
  for (std::uint64_t k = 0; k < totals.strands; ++k) {
    entry.clear();
    appendMeshEntry(entry, totals, layout, k);
    writeFlushed(out, entry);
  }
  writeFlushed(out, gltfFixedPiece(3, totals, layout, name, material));
  format.accessors = {reserveSpaceAhead(out, totals.strands * layout.accessorsWidth), 0, {}};
  writeFlushed(out, gltfFixedPiece(4, totals, layout, name, material));
  // Four bytes per index, so 36 indices hold 144 bytes; the vertices are appended after this
  // place.
  format.indices = {reserveSpaceAhead(out, totals.indices * 4), 0, {}};
}

void startMeshStrand(BinaryGltfFormat& format, SceneText& out, const RunOptions&,
                     const MeshStrand&) {
  if (!format.counted) {
    ++format.totals.strands;
    return;
  }
  // A strand beyond the total has no node or accessor slot held for it, so the output is marked
  // failed at once.
  if (++format.written.strands > format.totals.strands) markSceneTextFailed(out);
  GltfStrandRecord& strand = format.strand;
  strand = {};
  strand.firstVertex = format.written.vertices;
  strand.firstIndex = format.written.indices;
  for (int axis = 0; axis < 3; ++axis) {
    strand.low[axis] = std::numeric_limits<float>::infinity();
    strand.high[axis] = -std::numeric_limits<float>::infinity();
  }
}

bool writeMeshShell(BinaryGltfFormat& format, SceneText& out, const RunOptions&,
                    const MeshShell& shell, ShellColours colours) {
  const IndexedShell& vertices = gatherShellVertices(shell, format.vertices);
  const std::uint64_t count = vertices.position.size();
  const std::uint64_t corners = vertices.corners.size();
  if (format.written.vertices + count > format.totals.vertices ||
      format.written.indices + corners > format.totals.indices) {
    markSceneTextFailed(out);  // more than the counting pass found: the file changed
    return false;
  }

  // Every number is converted before anything is written, so that one out
  // of range leaves the output as it was.
  GltfStrandRecord& strand = format.strand;
  float low[3], high[3];
  // Worked on as copies and stored back after the loop, so a conversion that throws halfway leaves
  // the strand's bounds unchanged.
  std::copy(strand.low, strand.low + 3, low);
  std::copy(strand.high, strand.high + 3, high);
  format.vertices.written.resize(count);
  // vertexSize must match what the loop stores: 6 floats or 24 bytes a vertex, 9 floats or 36
  // bytes with colours.
  format.bytes.resize(count * format.layout.vertexSize);
  char* at = format.bytes.data();
  // Read through local pointers: the stores into the bytes are char
  // stores, which could alias anything, so members would be read again.
  const Vector3* const positions = shell.positions.data();
  const Vector3* const normals = shell.normals.data();
  const std::uint32_t* const positionOf = vertices.position.data();
  const std::uint32_t* const normalOf = vertices.normal.data();
  std::array<double, 3>* const written = format.vertices.written.data();
  const bool coloured = format.totals.coloured;
  for (std::uint64_t v = 0; v < count; ++v) {
    const Vector3 p = positions[positionOf[v]];
    const Vector3 n = normals[normalOf[v]];
    // Braced initialisers run left to right, which keeps x, y, z in order in the bytes. The bounds
    // use these float values, not the doubles, so they agree with the vertices in the file.
    const float stored[3] = {storeFloat32(at, p.x), storeFloat32(at, p.y),
                             storeFloat32(at, p.z)};
    written[v] = {stored[0], stored[1], stored[2]};
    for (int axis = 0; axis < 3; ++axis) {
      low[axis] = std::min(low[axis], stored[axis]);
      high[axis] = std::max(high[axis], stored[axis]);
    }
    storeFloat32(at, n.x);
    storeFloat32(at, n.y);
    storeFloat32(at, n.z);
    if (coloured) {
      // A file with colours gives every position one.
      const DotColour& c = colours[positionOf[v]];
      storeFloat32(at, linearFromSrgb(c.red));
      storeFloat32(at, linearFromSrgb(c.green));
      storeFloat32(at, linearFromSrgb(c.blue));
    }
  }
  writeText(out, format.bytes);
  std::copy(low, low + 3, strand.low);
  std::copy(high, high + 3, strand.high);

  // Indices count from the strand's first vertex, as its accessors do.
  const auto base = static_cast<std::uint32_t>(format.written.vertices - strand.firstVertex);
  format.bytes.resize(corners * 4);
  at = format.bytes.data();
  const std::uint32_t* const cornerOf = vertices.corners.data();
  for (std::uint64_t c = 0; c < corners; ++c) storeUint32(at, base + cornerOf[c]);
  fillSpace(out, format.indices, format.bytes);

  format.written.vertices += count;
  format.written.indices += corners;
  strand.vertexCount += count;
  strand.indexCount += corners;
  return hasFlatTriangle(vertices, format.vertices);
}

void endMeshStrand(BinaryGltfFormat& format, SceneText& out, const RunOptions& options,
                   const MeshStrand& strand, const BoundsBox&) {
  if (!strand.drawn || !format.counted) return;
  // Zero-based slot of the current strand; it would wrap round if startMeshStrand had not counted
  // the strand first.
  const std::uint64_t k = format.written.strands - 1;
  std::string entry;
  appendNodeEntry(entry, format.layout, options.objectName, strand.number, k);
  fillSpace(out, format.nodes, entry);
  entry.clear();
  appendAccessorEntries(entry, format.totals, format.layout, k, format.strand);
  fillSpace(out, format.accessors, entry);
}

void endMesh(BinaryGltfFormat& format, SceneText& out, const RunOptions&, const BoundsBox&) {
  if (!format.counted) return;
  for (FilledSpace* region : {&format.nodes, &format.accessors, &format.indices})
    finishFilling(out, *region);
  // Earlier checks catch only too many; this one also catches too few, such as 2 strands where 3
  // were counted, which would leave held places unfilled.
  if (format.written.strands != format.totals.strands ||
      format.written.vertices != format.totals.vertices ||
      format.written.indices != format.totals.indices)
    markSceneTextFailed(out);
}

}  // namespace zelk
