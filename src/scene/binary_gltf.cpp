#include "scene/binary_gltf.h"

#include <cmath>
#include <limits>

#include "scene/little_endian.h"
#include "scene/mesh_colour.h"

namespace zelk {

namespace {

void writeFlushed(SceneText& out, std::string_view text) {
  writeText(out, text);
  flushSceneTextIfFull(out);
}

/// Writes the scene's shell: its vertices at the end of the output, its
/// indices into their region. In the rehearsal, only counts.
void writeShell(BinaryGltfScene& scene, SceneText& out, const DotPoint& from, const DotPoint& to) {
  const MeshShell& shell = scene.mesh.shell;
  if (shell.triangles.empty()) return;
  gatherShellVertices(shell, scene.vertices);
  const std::uint64_t count = scene.vertices.position.size();
  const std::uint64_t corners = scene.vertices.corners.size();
  if (!scene.counted) {
    if (!scene.strandDrawn) ++scene.totals.strands;
    scene.strandDrawn = true;
    scene.totals.vertices += count;
    scene.totals.indices += corners;
    return;
  }
  if (!scene.strandDrawn) {
    scene.strand = {};
    scene.strand.firstVertex = scene.written.vertices;
    scene.strand.firstIndex = scene.written.indices;
    for (int axis = 0; axis < 3; ++axis) {
      scene.strand.low[axis] = std::numeric_limits<float>::infinity();
      scene.strand.high[axis] = -std::numeric_limits<float>::infinity();
    }
    if (++scene.written.strands > scene.totals.strands) out.failed = true;
    scene.strandDrawn = true;
  }
  if (scene.written.vertices + count > scene.totals.vertices ||
      scene.written.indices + corners > scene.totals.indices) {
    out.failed = true;  // more than the rehearsal counted: the file changed
    return;
  }

  if (scene.totals.coloured) colourShellVertices(shell, scene.vertices, from, to);
  scene.bytes.resize(count * scene.layout.vertexSize);
  char* at = scene.bytes.data();
  GltfStrandRecord& strand = scene.strand;
  for (std::uint64_t v = 0; v < count; ++v) {
    const MeshVector& p = shell.positions[scene.vertices.position[v]];
    const MeshVector& n = shell.normals[scene.vertices.normal[v]];
    const float stored[3] = {storeFloat32(at, p.x), storeFloat32(at, p.y), storeFloat32(at, p.z)};
    for (int axis = 0; axis < 3; ++axis) {
      strand.low[axis] = std::min(strand.low[axis], stored[axis]);
      strand.high[axis] = std::max(strand.high[axis], stored[axis]);
    }
    storeFloat32(at, n.x);
    storeFloat32(at, n.y);
    storeFloat32(at, n.z);
    if (scene.totals.coloured) {
      const DotColour& c = scene.vertices.colour[v];
      storeFloat32(at, linearFromSrgb(c.red));
      storeFloat32(at, linearFromSrgb(c.green));
      storeFloat32(at, linearFromSrgb(c.blue));
    }
  }
  writeText(out, scene.bytes);

  // Indices count from the strand's first vertex, as its accessors do.
  const std::uint32_t base = static_cast<std::uint32_t>(scene.written.vertices - strand.firstVertex);
  scene.bytes.resize(corners * 4);
  at = scene.bytes.data();
  for (std::uint32_t corner : scene.vertices.corners) storeUint32(at, base + corner);
  placeText(out, scene.sceneStart, scene.indices, scene.bytes);

  scene.written.vertices += count;
  scene.written.indices += corners;
  strand.vertexCount += count;
  strand.indexCount += corners;
}

}  // namespace

void writeSceneStart(BinaryGltfScene& scene, SceneText& out, const RunOptions& options,
                     const SceneFacts& facts) {
  startMeshMaker(scene.mesh, static_cast<int>(options.meshResolution));
  scene.strandNumber = 1;
  scene.strandDrawn = false;
  scene.written = {};
  if (!scene.counted) {
    scene.totals = {};
    scene.totals.coloured = facts.hasColours;
    return;
  }
  scene.written.coloured = scene.totals.coloured;
  const std::string_view name = options.objectName, material = options.textureName;
  scene.layout = layOutGltf(scene.totals, name, material);
  const GltfLayout& layout = scene.layout;
  scene.sceneStart = sceneStartOf(out);
  scene.nodes = {layout.nodesAt, {}};
  scene.accessors = {layout.accessorsAt, {}};
  scene.indices = {layout.indicesAt, {}};

  const std::uint64_t strands = scene.totals.strands;
  std::string entry;
  writeFlushed(out, gltfFixedPiece(0, scene.totals, layout, name, material));
  for (std::uint64_t k = 0; k < strands; ++k) {
    entry.clear();
    appendSceneListEntry(entry, k);
    writeFlushed(out, entry);
  }
  writeFlushed(out, gltfFixedPiece(1, scene.totals, layout, name, material));
  skipAhead(out, strands * layout.nodeWidth);
  writeFlushed(out, gltfFixedPiece(2, scene.totals, layout, name, material));
  for (std::uint64_t k = 0; k < strands; ++k) {
    entry.clear();
    appendMeshEntry(entry, scene.totals, layout, k);
    writeFlushed(out, entry);
  }
  writeFlushed(out, gltfFixedPiece(3, scene.totals, layout, name, material));
  skipAhead(out, strands * layout.accessorsWidth);
  writeFlushed(out, gltfFixedPiece(4, scene.totals, layout, name, material));
  skipAhead(out, scene.totals.indices * 4);
}

void writeStrandStart(BinaryGltfScene& scene, SceneText&, const RunOptions&) {
  ++scene.strandNumber;
  scene.strandDrawn = false;
}

void writeStrandEnd(BinaryGltfScene& scene, SceneText& out, const RunOptions& options,
                    const BoundsBox&, bool) {
  if (!scene.strandDrawn) return;
  scene.strandDrawn = false;
  if (!scene.counted) return;
  const std::uint64_t k = scene.written.strands - 1;
  std::string entry;
  appendNodeEntry(entry, scene.layout, options.objectName, scene.strandNumber, k);
  placeText(out, scene.sceneStart, scene.nodes, entry);
  entry.clear();
  appendAccessorEntries(entry, scene.totals, scene.layout, k, scene.strand);
  placeText(out, scene.sceneStart, scene.accessors, entry);
}

void writeSceneEnd(BinaryGltfScene& scene, SceneText& out, const RunOptions&, const BoundsBox&) {
  if (!scene.counted) return;
  for (PlacedText* region : {&scene.nodes, &scene.accessors, &scene.indices})
    placePending(out, scene.sceneStart, *region);
  if (scene.written.strands != scene.totals.strands ||
      scene.written.vertices != scene.totals.vertices ||
      scene.written.indices != scene.totals.indices)
    out.failed = true;
}

void writeDot(BinaryGltfScene& scene, SceneText& out, const RunOptions&, const DotPoint& dot,
              DotRole) {
  if (makeDotShell(scene.mesh, dot)) writeShell(scene, out, dot, dot);
}

void writeStraightConnector(BinaryGltfScene& scene, SceneText& out, const RunOptions&,
                            const DotPoint& from, const DotPoint& to,
                            const SegmentGeometry& geometry) {
  if (makeStraightConnectorShell(scene.mesh, from, to, geometry)) writeShell(scene, out, from, to);
}

void writeTaperedConnector(BinaryGltfScene& scene, SceneText& out, const RunOptions&,
                           const DotPoint& from, const DotPoint& to, const SegmentGeometry& geometry,
                           const TaperedShape& shape) {
  if (makeTaperedConnectorShell(scene.mesh, from, to, geometry, shape))
    writeShell(scene, out, from, to);
}

void endRehearsal(BinaryGltfScene& scene) { scene.counted = true; }

}  // namespace zelk
