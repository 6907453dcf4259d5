/*
 * Turns shells and solid chunks into a GLB file by running the scene twice through one
 * BinaryGltfFormat. While `counted` is false the count functions only add to `totals` and
 * `slotCounts`. endCountingPass then forms the groups of copies and sets the flag, and the next
 * startMesh lays the file out from those totals before any vertex is known. In the writing pass
 * vertices go to the end of the output, while indices, nodes, accessors and copies go through
 * FilledSpace regions into gaps reserved earlier. The strand record links the calls:
 * startMeshStrand only sets `strandWaiting`, the first shell that is not a copy opens the record,
 * and closeRecord describes it. Both passes must cut records and choose copies alike, or endMesh
 * marks the output as failed.
 */
#include "mesh_formats/binary_gltf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "mesh/counted_shell.h"
#include "mesh/flat_triangle.h"
#include "mesh_formats/gltf_instances.h"
#include "mesh_formats/meshopt_codec.h"
#include "mesh/little_endian.h"
#include "mesh/mesh_colour.h"

namespace zelk {

namespace {

void writeFlushed(SceneText& out, std::string_view text) {
  writeText(out, text);
  flushSceneTextIfFull(out);
}

/// A copy's run passes its bytes on at a smaller amount than the scene
/// text, as a run is open for every group.
constexpr std::size_t copyRunFlushSize = std::size_t{1} << 14;

// Gathers bytes in the run's own buffer and passes them on once 16384 are pending. What stays
// below that amount goes out in endMesh, so a run is complete only then.
void fillCopyRun(SceneText& out, FilledSpace& run, const void* bytes, std::size_t size) {
  run.pending.append(static_cast<const char*>(bytes), size);
  if (run.pending.size() >= copyRunFlushSize) finishFilling(out, run);
}

/// Every group's unit shell, indices then vertices, where the BIN chunk
/// opens.
void writeUnitShells(BinaryGltfFormat& format, SceneText& out) {
  MeshShell unit;
  // The first pass writes the indices of the groups, the second their vertices, so that the two
  // kinds lie in separate blocks. The shells are made again in the second pass instead of being
  // kept.
  for (int pass = 0; pass < 2; ++pass) {
    for (const GltfInstanceGroup& group : format.totals.groups) {
      makeUnitShell(unit, group.cylinder, group.segments);
      const IndexedShell& vertices = gatherShellVertices(unit, format.vertices);
      const ConvertedShell numbers = convertShell(unit, vertices, format.floats);
      if (pass == 0) {
        char* at = appendRoom(out.buffer, vertices.corners.size() * 4);
        for (const std::uint32_t corner : vertices.corners) storeUint32(at, corner);
      } else {
        float low[3], high[3];
        char* at = appendRoom(out.buffer, vertices.position.size() * 24 + putVerticesSlack);
        putBoundedVertices(at, 24, vertices, numbers, low, high);
        // putBoundedVertices is given room past the last vertex. Cutting that slack off lets the
        // next group start right where this one ends.
        out.buffer.resize(out.buffer.size() - putVerticesSlack);
      }
      flushSceneTextIfFull(out);
    }
  }
}

/// Gives the strand its node where it has none yet (the real pass).
void openWaitingStrand(BinaryGltfFormat& format, SceneText& out) {
  // A strand whose shells are all copies never gets here, so it uses up no place among the
  // reserved nodes and accessors.
  if (!format.strandWaiting) return;
  format.strandWaiting = false;
  format.strandOpen = true;
  // The gaps hold exactly `totals.strands` entries, so one strand more than was counted means that
  // the output cannot be completed.
  if (++format.written.strands > format.totals.strands) markSceneTextFailed(out);
  GltfStrandRecord& strand = format.strand;
  strand = {};
  // These are the totals written before this strand: the indices are counted from `firstVertex`,
  // so it must be taken before the strand's first shell is added.
  strand.firstVertex = format.written.vertices;
  strand.firstIndex = format.written.indices;
  for (int axis = 0; axis < 3; ++axis) {
    // Starting from an empty box, the first vertex sets both bounds: min(infinity, 2) and
    // max(-infinity, 2) are both 2.
    strand.low[axis] = std::numeric_limits<float>::infinity();
    strand.high[axis] = -std::numeric_limits<float>::infinity();
  }
}

/// Puts a copied shell's transform into its group's runs.
void writeCopy(BinaryGltfFormat& format, SceneText& out, const MeshShell& shell,
               ShellColours colours) {
  const bool cylinder = !shell.sphere;
  const std::size_t slot = instanceSlotOf(cylinder, segmentsOfLayout(shell.layout));
  const std::size_t group = format.groupOfSlot[slot];
  // A slot that the counting pass never met maps to size_t(-1), which fails the first test. The
  // second keeps a run from growing past its reserved place into the next one.
  if (group >= format.totals.groups.size() ||
      format.copiesWritten[group] >= format.totals.groups[group].count) {
    markSceneTextFailed(out);
    return;
  }
  const CopyTransform copy = copyTransformOf(shell);
  std::array<FilledSpace, 3>& runs = format.copyRuns[group];
  fillCopyRun(out, runs[0], copy.translation, 12);
  fillCopyRun(out, runs[1], copy.scale, 12);
  // The third run depends on the kind: a cylinder has a rotation of four floats, a sphere looks
  // the same however it is turned and has a colour instead, where the file has colours.
  if (cylinder) {
    fillCopyRun(out, runs[2], copy.rotation, 16);
  } else if (format.totals.coloured) {
    linearColoursOf(format.colours, colours);
    // Only the first linear colour, three floats, is passed on, so one colour serves the whole
    // copy.
    fillCopyRun(out, runs[2], format.colours.linear.data(), 12);
  }
  ++format.copiesWritten[group];
}

}  // namespace

// Makes one group out of each slot with copies, in slot order. The group's vertex and index
// numbers and its bounds are found by building its unit shell here, since layOutGltf needs them
// before startMesh writes anything.
void endCountingPass(BinaryGltfFormat& format) {
  format.counted = true;
  // Without a strand's mesh there is nothing to compress: the file is as
  // /g (or /gi) writes it.
  format.totals.compressed = format.totals.compressed && format.totals.strands > 0;
  format.totals.groups.clear();
  // size_t(-1) stands for a slot without a group. It is larger than any group's index, so the
  // range test in writeCopy catches it.
  format.groupOfSlot.assign(format.slotCounts.size(), std::size_t(-1));
  MeshShell unit;
  for (std::size_t slot = 0; slot < format.slotCounts.size(); ++slot) {
    if (format.slotCounts[slot] == 0) continue;
    GltfInstanceGroup group;
    // Takes the slot number apart again: spheres fill the first instanceSlotsPerKind slots and
    // cylinders the next. Slot instanceSlotsPerKind + 8, for example, is a cylinder of 8 segments.
    group.cylinder = slot >= instanceSlotsPerKind;
    group.segments = static_cast<int>(slot % instanceSlotsPerKind);
    group.count = format.slotCounts[slot];
    makeUnitShell(unit, group.cylinder, group.segments);
    const IndexedShell& vertices = gatherShellVertices(unit, format.vertices);
    const ConvertedShell numbers = convertShell(unit, vertices, format.floats);
    group.vertices = vertices.position.size();
    group.indices = vertices.corners.size();
    // The vertices are written here only for the sake of their bounds, and the bytes are dropped.
    // writeUnitShells makes them again for the file.
    std::vector<char> scratch(group.vertices * 24 + putVerticesSlack);
    for (int axis = 0; axis < 3; ++axis) {
      group.low[axis] = std::numeric_limits<float>::infinity();
      group.high[axis] = -std::numeric_limits<float>::infinity();
    }
    putBoundedVertices(scratch.data(), 24, vertices, numbers, group.low, group.high);
    // The index is taken before the push, when the size is still the place the new group will get.
    format.groupOfSlot[slot] = format.totals.groups.size();
    format.totals.groups.push_back(group);
  }
}

// Follows the choices of writeMeshShell from the shell's size alone. A change to the copy test or
// to the cutting of records has to be made in both, or the totals differ and the output fails.
void countMeshShell(BinaryGltfFormat& format, const ShellSize& size) {
  // A copy leaves `strandWaiting` as it is and adds nothing to the vertex and index totals, as
  // those cover only what the strands themselves hold.
  if (format.copies && isCopiedShell(size, format.totals.coloured)) {
    ++format.slotCounts[instanceSlotOf(size.kind != ShellKind::Sphere, size.segments)];
    return;
  }
  // A record is cut before the shell that would overfill it. Were the limit 100, shells of 60, 30
  // and 20 vertices would give records of 90 and 20. The test for a count above zero gives a shell
  // larger than the limit a record of its own, with no empty one before it.
  if (format.strandWaiting ||
      (format.compressed && format.countedRecordVertices > 0 &&
       format.countedRecordVertices + size.vertices > gltfRecordVertices)) {
    format.strandWaiting = false;
    format.countedRecordVertices = 0;
    ++format.totals.strands;
  }
  format.countedRecordVertices += size.vertices;
  format.totals.vertices += size.vertices;
  format.totals.indices += 3 * size.triangles;
}

void startMesh(BinaryGltfFormat& format, SceneText& out, const RunOptions& options,
               const SceneFacts& facts) {
  format.written = {};
  format.strandWaiting = false;
  format.strandOpen = false;
  format.copies = options.gltfInstances;
  format.compressed = options.gltfCompressed;
  format.compressedWritten = 0;
  // The counting pass ends here, with nothing written to `out`. `slotCounts` stays empty without
  // /gi, so endCountingPass then finds no groups.
  if (!format.counted) {
    format.totals = {};
    format.totals.coloured = facts.hasColours;
    format.totals.compressed = format.compressed;
    format.slotCounts.assign(format.copies ? instanceSlots : 0, 0);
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
  // Every node entry takes up the same width, so the whole gap can be sized now, before the
  // strands are drawn. The accessors and views below are held the same way.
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
  if (totals.compressed) {
    format.views = {reserveSpaceAhead(out, totals.strands * layout.viewsWidth), 0, {}};
    writeFlushed(out, gltfFixedPiece(5, totals, layout, name, material));
  }
  writeUnitShells(format, out);
  format.copiesWritten.assign(totals.groups.size(), 0);
  format.copyRuns.assign(totals.groups.size(), {});
  if (!totals.groups.empty()) {
    // One gap for all the copies, each run found in it by its place.
    const ReservedSpace copies = reserveSpaceAhead(out, layout.copyBytes);
    for (std::size_t g = 0; g < totals.groups.size(); ++g) {
      const GltfGroupPlace& place = layout.places[g];
      const GltfInstanceGroup& group = totals.groups[g];
      // `at` counts from the start of the copies' gap. A negative offset is kept at -1, because
      // adding to it would make it look like a real place: -1 + 4096 would give 4095.
      auto runAt = [&](std::uint64_t at, std::uint64_t size) {
        return FilledSpace{ReservedSpace{copies.offset < 0 ? -1 : copies.offset +
                                                                     static_cast<long long>(at),
                                         static_cast<std::size_t>(size)},
                           0,
                           {}};
      };
      // Twelve bytes are three floats and sixteen are four, the same sizes that writeCopy appends,
      // so a full run fills its place exactly.
      format.copyRuns[g][0] = runAt(place.translationsAt, group.count * 12);
      format.copyRuns[g][1] = runAt(place.scalesAt, group.count * 12);
      if (group.cylinder)
        format.copyRuns[g][2] = runAt(place.rotationsAt, group.count * 16);
      else if (totals.coloured)
        format.copyRuns[g][2] = runAt(place.coloursAt, group.count * 12);
    }
  }
  // Compressed records have lengths known only once they are made, so under /gz no place is held
  // for indices and they go to the end of the output with their vertices.
  if (!totals.compressed) format.indices = {reserveSpaceAhead(out, totals.indices * 4), 0, {}};
}

void startMeshStrand(BinaryGltfFormat& format, SceneText&, const RunOptions&,
                     const MeshStrand& strand) {
  // Only notes the strand. Its record is opened by openWaitingStrand, and the number is kept for
  // the node's entry, which closeRecord writes much later.
  format.strandWaiting = true;
  format.strandOpen = false;
  format.strandNumber = strand.number;
}

namespace {

/// The strand's record is complete: under /gz its data compressed to the
/// end of the output and its views into their place; its node and
/// accessors into theirs.
void closeRecord(BinaryGltfFormat& format, SceneText& out, const RunOptions& options) {
  format.strandOpen = false;
  // openWaitingStrand has already counted this record, so its index from zero is one less. Records
  // are closed in the order they were opened, and so their entries land in the gaps in that order.
  const std::uint64_t k = format.written.strands - 1;
  std::string entry;
  if (format.compressed) {
    // The record's offsets count from the start of the binary data, where the unit shells and the
    // copies come first.
    const std::uint64_t prefix =
        format.layout.unitIndexBytes + format.layout.unitVertexBytes + format.layout.copyBytes;
    GltfCompressedRecord record;
    // Lengths are measured as growth of the buffer, so it must not be flushed before
    // `compressedWritten` is updated. With a prefix of 1000, 200 bytes written and 50 of indices,
    // the indices lie at 1200 and the vertices at 1250.
    const std::size_t start = out.buffer.size();
    record.indicesAt = prefix + format.compressedWritten;
    record.indicesLength = appendCompressedIndices(out.buffer, format.recordIndices.data(),
                                                   format.recordIndices.size(),
                                                   format.strand.vertexCount);
    record.verticesAt = prefix + format.compressedWritten + (out.buffer.size() - start);
    record.verticesLength = appendCompressedVertices(
        out.buffer, format.recordVertices.data(), format.strand.vertexCount,
        format.layout.vertexSize);
    format.compressedWritten += out.buffer.size() - start;
    // The next record of the same strand gathers into these, and its indices start again from
    // zero.
    format.recordIndices.clear();
    format.recordVertices.clear();
    appendRecordViews(entry, format.totals, format.layout, k, format.strand, record);
    fillSpace(out, format.views, entry);
    entry.clear();
    flushSceneTextIfFull(out);
  }
  appendNodeEntry(entry, format.layout, options.objectName, format.strandNumber, k);
  fillSpace(out, format.nodes, entry);
  entry.clear();
  appendAccessorEntries(entry, format.totals, format.layout, k, format.strand);
  fillSpace(out, format.accessors, entry);
}

// Overwrites `vertices` with this shell, so results gathered there before are gone after the call.
std::uint64_t shellVertexCount(const MeshShell& shell, ShellVertices& vertices) {
  return gatherShellVertices(shell, vertices).position.size();
}

/// A normal's component as int8, normalised: round(127 c).
char normalByte(float component) {
  const float scaled = component * 127.0f;
  const long rounded = std::lround(scaled);
  // lround takes halves away from zero: 0.5 gives 63.5 and so 64. The clamp keeps a component
  // slightly beyond one from wrapping to the other sign, as 1.01 would round to 128.
  return static_cast<char>(static_cast<signed char>(rounded > 127 ? 127 : rounded < -127 ? -127 : rounded));
}

/// The /gz form of a shell's vertices, from /g's (`from`, 24 or 36 bytes
/// apiece): the position as it is, the normal as int8, the colour as uint8.
void packCompressedVertices(std::string& into, const char* from, std::uint64_t count,
                            bool coloured) {
  // From 12 bytes each of position, normal and, where present, colour, to 12 + 4 and another 4 for
  // the colour. The result has to agree with `layout.vertexSize`, which closeRecord uses to read
  // these bytes.
  const std::size_t fromSize = coloured ? 36 : 24, toSize = coloured ? 20 : 16;
  char* at = appendRoom(into, count * toSize);
  for (std::uint64_t v = 0; v < count; ++v, from += fromSize, at += toSize) {
    std::memcpy(at, from, 12);
    float values[3];
    std::memcpy(values, from + 12, 12);
    for (int k = 0; k < 3; ++k) at[12 + k] = normalByte(values[k]);
    // The fourth byte only pads the normal, so that what follows stays on a multiple of four
    // bytes.
    at[15] = 0;
    if (coloured) {
      std::memcpy(values, from + 24, 12);
      for (int k = 0; k < 3; ++k) {
        // The colour is already linear here and is only scaled: 0.5 gives 127.5, rounded to 128.
        const long byte = std::lround(values[k] * 255.0f);
        at[16 + k] = static_cast<char>(static_cast<unsigned char>(byte > 255 ? 255 : byte < 0 ? 0 : byte));
      }
      at[19] = 0;
    }
  }
}

}  // namespace

bool writeMeshShell(BinaryGltfFormat& format, SceneText& out, const RunOptions& options,
                    const MeshShell& shell, ShellColours colours) {
  // A copy goes into its group's runs and touches neither the strand nor its record. It also
  // reports no flat triangle, as that test is not made for it.
  if (format.copies && isCopiedShell(shell, format.totals.coloured)) {
    writeCopy(format, out, shell, colours);
    return false;
  }
  // Cuts at the same point as countMeshShell. `strandOpen` matters because `format.strand` still
  // holds the previous record's count until a new one is opened. Setting `strandWaiting` makes the
  // next line open another record under the same strand number.
  if (format.compressed && format.strandOpen && format.strand.vertexCount > 0 &&
      format.strand.vertexCount + shellVertexCount(shell, format.vertices) > gltfRecordVertices) {
    closeRecord(format, out, options);
    format.strandWaiting = true;
  }
  openWaitingStrand(format, out);
  const CountedShell counted = startCountedShell(
      out, shell, format.vertices, format.floats,
      {.writtenVertices = format.written.vertices, .totalVertices = format.totals.vertices,
       .writtenElements = format.written.indices, .totalElements = format.totals.indices,
       .elementsPerTriangle = 3});
  // Nothing has been added to the written counts or to the strand yet, so leaving here keeps them
  // in step with the output.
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
  const std::uint64_t vertexSize = coloured ? 36 : 24;
  // Under /gz the full float vertices are made in `scratch` first and packed from there.
  // `vertexSize` is therefore their size before packing, not that of the layout.
  std::string& vertexBytes = format.compressed ? format.scratch : out.buffer;
  if (format.compressed) format.scratch.clear();
  char* at = appendRoom(vertexBytes, count * vertexSize + putVerticesSlack);
  putBoundedVertices(at, vertexSize, vertices, numbers, strand.low, strand.high);
  const std::uint32_t* const positionOf = vertices.position.data();
  if (coloured) {
    const float* const colourOf = format.colours.linear.data();
    // Colours are kept per position, four floats apart, of which three are copied. In a 36-byte
    // layout, vertex 1 with position 2 takes floats 8 to 10 and puts them at byte 60.
    for (std::uint64_t v = 0; v < count; ++v)
      std::memcpy(at + v * vertexSize + 24, colourOf + 4 * std::size_t{positionOf[v]}, 12);
  }
  vertexBytes.resize(vertexBytes.size() - putVerticesSlack);

  // Indices count from the strand's first vertex, as its accessors do.
  const auto base = static_cast<std::uint32_t>(format.written.vertices - strand.firstVertex);
  const std::uint32_t* const cornerOf = vertices.corners.data();
  if (format.compressed) {
    packCompressedVertices(format.recordVertices, format.scratch.data(), count, coloured);
    // With the strand's first vertex at 1000 and 1040 vertices written, `base` is 40 and corner 3
    // becomes index 43.
    for (std::uint64_t c = 0; c < corners; ++c) format.recordIndices.push_back(base + cornerOf[c]);
  } else {
    at = appendRoom(format.indices.pending, corners * 4);
    for (std::uint64_t c = 0; c < corners; ++c) storeUint32(at, base + cornerOf[c]);
    patchIfFull(out, format.indices);
  }

  // Only now, as `base` above had to be the count before this shell.
  format.written.vertices += count;
  format.written.indices += corners;
  strand.vertexCount += count;
  strand.indexCount += corners;
  return hasFlatTriangle(shell, vertices, format.floats);
}

void countSolidChunk(BinaryGltfFormat& format, const SolidChunkSize& size) {
  // Only the first chunk opens a record, whatever the solid's size, just as writeSolidChunk never
  // closes one in between.
  if (format.strandWaiting) {
    format.strandWaiting = false;
    ++format.totals.strands;
  }
  format.totals.vertices += size.vertices;
  format.totals.indices += 3 * size.triangles;
}

bool writeSolidChunk(BinaryGltfFormat& format, SceneText& out, const RunOptions&,
                     const SolidChunk& chunk) {
  const std::uint64_t count = chunk.fresh, corners = 3 * chunk.triangles.size();
  openWaitingStrand(format, out);
  // Tested before anything is appended, so a refused chunk leaves no partial vertices or indices
  // behind.
  if (format.copies || format.compressed ||
      format.written.vertices + count > format.totals.vertices ||
      format.written.indices + corners > format.totals.indices) {
    markSceneTextFailed(out);  // more than the counting pass found: the file changed
    return false;
  }
  std::vector<float>& floats = format.solidFloats;
  positionFloatsOf(chunk, floats);
  GltfStrandRecord& strand = format.strand;
  const std::uint64_t vertexSize = format.layout.vertexSize;
  char* at = appendRoom(out.buffer, count * vertexSize);
  // The fresh vertices are the first `count` of the chunk, and only these are written.
  for (std::size_t v = 0; v < count; ++v) {
    float numbers[9] = {floats[3 * v], floats[3 * v + 1], floats[3 * v + 2],
                        static_cast<float>(chunk.normals[v].x), static_cast<float>(chunk.normals[v].y),
                        static_cast<float>(chunk.normals[v].z), 0, 0, 0};
    for (int a = 0; a < 3; ++a) {
      // The bounds are taken from the float32 values that go into the file, not from the doubles,
      // so that they match the stored positions exactly.
      strand.low[a] = std::min(strand.low[a], numbers[a]);
      strand.high[a] = std::max(strand.high[a], numbers[a]);
    }
    if (format.totals.coloured) {
      // glTF vertex colours are linear, whereas the chunk holds them as sRGB.
      numbers[6] = static_cast<float>(linearFromSrgb(chunk.colours[v].red));
      numbers[7] = static_cast<float>(linearFromSrgb(chunk.colours[v].green));
      numbers[8] = static_cast<float>(linearFromSrgb(chunk.colours[v].blue));
    }
    // Copies only as much as the layout asks for: without colours the last three numbers are left
    // out.
    std::memcpy(at, numbers, static_cast<std::size_t>(vertexSize));
    at += vertexSize;
  }
  at = appendRoom(format.indices.pending, corners * 4);
  bool flat = false;
  for (const auto& t : chunk.triangles) {
    // `t` picks a vertex within the chunk and `chunk.number` gives its index in the strand, so no
    // base is added here as it is for shells.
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
  // Nothing is closed in the counting pass, nor for a strand of copies only, which never opened a
  // record. Under /gz this closes the strand's last record, the earlier ones having been closed as
  // they filled.
  if (!strand.drawn || !format.counted || !format.strandOpen) return;
  closeRecord(format, out, options);
}

void endMesh(BinaryGltfFormat& format, SceneText& out, const RunOptions&, const BoundsBox&) {
  if (!format.counted) return;
  // Sends out what each region still has pending. Without this the last bytes of the gaps would
  // stay unfilled.
  for (FilledSpace* region : {&format.nodes, &format.accessors, &format.indices, &format.views})
    finishFilling(out, *region);
  if (format.compressed && format.totals.strands > 0) {
    // The lengths that follow from what the compression made.
    const GltfLayout& layout = format.layout;
    const std::uint64_t binLength =
        layout.unitIndexBytes + layout.unitVertexBytes + layout.copyBytes + format.compressedWritten;
    std::string bytes;
    // The GLB header keeps the length of the whole file at byte 8, lowest byte first: 1000 is
    // stored as E8 03 00 00.
    for (int b = 0; b < 4; ++b) bytes += static_cast<char>(((layout.unitsAt + binLength) >> (8 * b)) & 0xFF);
    patchSpace(out, ReservedSpace{8, 4}, bytes);
    bytes.clear();
    for (int b = 0; b < 4; ++b) bytes += static_cast<char>((binLength >> (8 * b)) & 0xFF);
    patchSpace(out, ReservedSpace{static_cast<long long>(layout.binHeaderAt), 4}, bytes);
    // Ten characters hold any 32-bit length, the largest being 4294967295.
    patchSpace(out, ReservedSpace{static_cast<long long>(layout.bufferLengthAt), 10},
               std::to_string(binLength));
  }
  for (std::array<FilledSpace, 3>& runs : format.copyRuns)
    for (FilledSpace& run : runs) finishFilling(out, run);
  // writeCopy already stops at too many copies, so this finds groups that got too few and whose
  // runs have unfilled places.
  for (std::size_t g = 0; g < format.copiesWritten.size(); ++g)
    if (format.copiesWritten[g] != format.totals.groups[g].count) markSceneTextFailed(out);
  if (format.written.strands != format.totals.strands ||
      format.written.vertices != format.totals.vertices ||
      format.written.indices != format.totals.indices)
    markSceneTextFailed(out);
}

}  // namespace zelk
