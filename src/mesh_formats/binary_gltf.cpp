#include "mesh_formats/binary_gltf.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "mesh/counted_shell.h"
#include "mesh/flat_triangle.h"
#include "mesh/little_endian.h"
#include "mesh/mesh_colour.h"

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
  format.indices = {reserveSpaceAhead(out, totals.indices * 4), 0, {}};
}

void startMeshStrand(BinaryGltfFormat& format, SceneText& out, const RunOptions&,
                     const MeshStrand&) {
  if (!format.counted) {
    ++format.totals.strands;
    return;
  }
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
  const CountedShell counted = startCountedShell(
      out, shell, format.vertices, format.floats,
      {.writtenVertices = format.written.vertices, .totalVertices = format.totals.vertices,
       .writtenElements = format.written.indices, .totalElements = format.totals.indices,
       .elementsPerTriangle = 3});
  if (counted.vertices == nullptr) return false;
  const IndexedShell& vertices = *counted.vertices;
  const ConvertedShell& numbers = counted.numbers;
  const std::uint64_t count = vertices.position.size();
  const std::uint64_t corners = vertices.corners.size();
  const bool coloured = format.totals.coloured;
  if (coloured) linearColoursOf(format.colours, colours);

  // The vertices go straight to the end of the output, the indices into
  // their region's pending bytes. Read through local pointers: the stores
  // are char stores, which could alias anything, so members would be read
  // again.
  GltfStrandRecord& strand = format.strand;
  const std::uint64_t vertexSize = format.layout.vertexSize;
  char* at = appendRoom(out.buffer, count * vertexSize + putVerticesSlack);
  putBoundedVertices(at, vertexSize, vertices, numbers, strand.low, strand.high);
  const std::uint32_t* const positionOf = vertices.position.data();
  if (coloured) {
    const float* const colourOf = format.colours.linear.data();
    for (std::uint64_t v = 0; v < count; ++v)
      std::memcpy(at + v * vertexSize + 24, colourOf + 4 * std::size_t{positionOf[v]}, 12);
  }
  out.buffer.resize(out.buffer.size() - putVerticesSlack);

  // Indices count from the strand's first vertex, as its accessors do.
  const auto base = static_cast<std::uint32_t>(format.written.vertices - strand.firstVertex);
  at = appendRoom(format.indices.pending, corners * 4);
  const std::uint32_t* const cornerOf = vertices.corners.data();
  for (std::uint64_t c = 0; c < corners; ++c) storeUint32(at, base + cornerOf[c]);
  patchIfFull(out, format.indices);

  format.written.vertices += count;
  format.written.indices += corners;
  strand.vertexCount += count;
  strand.indexCount += corners;
  return hasFlatTriangle(shell, vertices, format.floats);
}

bool writeSolidChunk(BinaryGltfFormat& format, SceneText& out, const RunOptions&,
                     const SolidChunk& chunk) {
  const std::uint64_t count = chunk.fresh, corners = 3 * chunk.triangles.size();
  if (format.written.vertices + count > format.totals.vertices ||
      format.written.indices + corners > format.totals.indices) {
    markSceneTextFailed(out);  // more than the counting pass found: the file changed
    return false;
  }
  std::vector<float>& floats = format.solidFloats;
  floats.resize(3 * chunk.positions.size());
  for (std::size_t p = 0; p < chunk.positions.size(); ++p) {
    floats[3 * p] = float32Of(chunk.positions[p].x);
    floats[3 * p + 1] = float32Of(chunk.positions[p].y);
    floats[3 * p + 2] = float32Of(chunk.positions[p].z);
  }
  GltfStrandRecord& strand = format.strand;
  const std::uint64_t vertexSize = format.layout.vertexSize;
  char* at = appendRoom(out.buffer, count * vertexSize);
  for (std::size_t v = 0; v < count; ++v) {
    float numbers[9] = {floats[3 * v], floats[3 * v + 1], floats[3 * v + 2],
                        static_cast<float>(chunk.normals[v].x), static_cast<float>(chunk.normals[v].y),
                        static_cast<float>(chunk.normals[v].z), 0, 0, 0};
    for (int a = 0; a < 3; ++a) {
      strand.low[a] = std::min(strand.low[a], numbers[a]);
      strand.high[a] = std::max(strand.high[a], numbers[a]);
    }
    if (format.totals.coloured) {
      numbers[6] = static_cast<float>(linearFromSrgb(chunk.colours[v].red));
      numbers[7] = static_cast<float>(linearFromSrgb(chunk.colours[v].green));
      numbers[8] = static_cast<float>(linearFromSrgb(chunk.colours[v].blue));
    }
    std::memcpy(at, numbers, static_cast<std::size_t>(vertexSize));
    at += vertexSize;
  }
  at = appendRoom(format.indices.pending, corners * 4);
  bool flat = false;
  for (const auto& t : chunk.triangles) {
    for (int c = 0; c < 3; ++c) storeUint32(at, static_cast<std::uint32_t>(chunk.number[t[c]]));
    if (!flat) flat = isFlatTriangle(&floats[3 * t[0]], &floats[3 * t[1]], &floats[3 * t[2]]);
  }
  patchIfFull(out, format.indices);
  format.written.vertices += count;
  format.written.indices += corners;
  strand.vertexCount += count;
  strand.indexCount += corners;
  return flat;
}

void endMeshStrand(BinaryGltfFormat& format, SceneText& out, const RunOptions& options,
                   const MeshStrand& strand, const BoundsBox&) {
  if (!strand.drawn || !format.counted) return;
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
  if (format.written.strands != format.totals.strands ||
      format.written.vertices != format.totals.vertices ||
      format.written.indices != format.totals.indices)
    markSceneTextFailed(out);
}

}  // namespace zelk
