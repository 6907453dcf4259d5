#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/run_options.h"
#include "geometry/bounds.h"
#include "geometry/mesh_shell.h"
#include "scene_text/dot_role.h"
#include "mesh_formats/gltf_layout.h"
#include "mesh/mesh_colour.h"
#include "mesh/mesh_format.h"
#include "mesh/mesh_scene.h"
#include "scene_text/output_sink.h"
#include "scene_text/scene_text.h"
#include "scene_text/scene_writer.h"
#include "mesh/shell_floats.h"
#include "mesh/shell_vertices.h"

namespace zelk {

/// The binary glTF 2.0 mesh (.glb), laid out as gltf_layout.h tells: a
/// counting pass counts the strands, vertices and indices, then the real
/// pass writes the JSON's fixed text and every vertex in order, and fills
/// in each strand's indices, node and accessors where the layout put them.
/// The output must be a file whose position can be set.
struct BinaryGltfFormat {
  ShellVertices vertices;  ///< the shell's vertices, as indexed
  ShellFloats floats;      ///< and its numbers, as float32
  bool counted = false;    ///< the counting pass is over: `totals` hold
  GltfTotals totals;       ///< what the counting pass counted
  // What one pass keeps, set afresh when the mesh starts:
  GltfTotals written;      ///< so far in this pass
  GltfLayout layout;
  FilledSpace nodes, accessors, indices;
  GltfStrandRecord strand;  ///< the strand being drawn
  LinearColours colours;    ///< one shell's colours, linear, reused
  std::vector<float> solidFloats;  ///< a solid chunk's positions as float32, reused
  /// A strand has begun but has no node yet: it gets one with its first
  /// shell that is not a copy (/gi), so that a strand of copies only has
  /// none.
  bool strandWaiting = false;
  bool strandOpen = false;  ///< the strand being written has its node
  // /gi: the copies, counted by slot (gltf_instances.h) in the counting
  // pass, then written by group into their runs.
  bool copies = false;                   ///< /gi is on
  std::vector<std::uint64_t> slotCounts;  ///< per slot, in the counting pass
  std::vector<std::size_t> groupOfSlot;   ///< per slot, its group
  std::vector<std::uint64_t> copiesWritten;  ///< per group
  /// Per group, its runs of translations, scales and rotations or colours.
  std::vector<std::array<FilledSpace, 3>> copyRuns;
  // /gz: each record's vertices and indices, kept until it ends (at most
  // gltfRecordVertices vertices but for one larger shell), then compressed.
  bool compressed = false;
  long long strandNumber = 0;             ///< of the strand being written
  std::uint64_t countedRecordVertices = 0;  ///< the counting pass's record so far
  std::string recordVertices;             ///< as written, layout.vertexSize apiece
  std::vector<std::uint32_t> recordIndices;
  std::string scratch;                    ///< one shell's vertices as /g writes them
  std::uint64_t compressedWritten = 0;    ///< bytes of compressed records so far
  FilledSpace views;                      ///< the records' buffer views
};

/// The GLB header, the JSON but for the strands' nodes and accessors, and
/// the BIN chunk's header; the places of those and of the indices.
void startMesh(BinaryGltfFormat& format, SceneText& out, const RunOptions& options,
               const SceneFacts& facts);
void startMeshStrand(BinaryGltfFormat& format, SceneText& out, const RunOptions& options,
                     const MeshStrand& strand);
/// The shell's vertices at the end of the output, its indices into their
/// place (the real pass only). True where a triangle has no area in
/// float32.
bool writeMeshShell(BinaryGltfFormat& format, SceneText& out, const RunOptions& options,
                    const MeshShell& shell, ShellColours colours);
/// A drawn strand's node and accessors, into their places.
void endMeshStrand(BinaryGltfFormat& format, SceneText& out, const RunOptions& options,
                   const MeshStrand& strand, const BoundsBox& bounds);
/// Fills in what is pending; a pass that met other counts than the
/// counting pass (the file changed between them) marks `out` as failed.
void endMesh(BinaryGltfFormat& format, SceneText& out, const RunOptions& options,
             const BoundsBox& overall);
inline std::string_view countsPatchedFormat(const BinaryGltfFormat&) { return "glTF"; }
/// COLOR_0 carries every vertex's colour when the file has colours.
inline bool writesColours(const BinaryGltfFormat&) { return true; }
/// The lengths come first in the file: every conversion is counted first.
inline bool wantsCountingPass(const BinaryGltfFormat&) { return true; }
/// The counting pass counts each shell by its size, without making it.
/// The groups of copies found (/gi), and the bounds of their unit shells.
void endCountingPass(BinaryGltfFormat& format);
inline bool isCountingShells(const BinaryGltfFormat& format) { return !format.counted; }
void countMeshShell(BinaryGltfFormat& format, const ShellSize& size);

/// The chunk's fresh vertices at the end of the output, its indices (from
/// the strand's first vertex, as the accessors count) into their place. A
/// solid is one record of its strand, uncompressed and with no copies (the
/// command line refuses /u with /gi or /gz): its indices reach back over
/// the whole solid, so it cannot be cut into records as shells are.
bool writeSolidChunk(BinaryGltfFormat& format, SceneText& out, const RunOptions& options,
                     const SolidChunk& chunk);
/// The chunk by its size; the strand's first chunk counts the strand.
void countSolidChunk(BinaryGltfFormat& format, const SolidChunkSize& size);

static_assert(MeshFormat<BinaryGltfFormat>);

/// The scene writer of `/g`.
using BinaryGltfScene = MeshScene<BinaryGltfFormat>;
static_assert(SceneWriter<BinaryGltfScene>);

}  // namespace zelk
