#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/run_options.h"
#include "geometry/bounds.h"
#include "geometry/mesh_shell.h"
#include "scene_text/dot_role.h"
#include "mesh/mesh_format.h"
#include "mesh/mesh_scene.h"
#include "scene_text/output_sink.h"
#include "mesh_formats/ply_layout.h"
#include "scene_text/scene_text.h"
#include "scene_text/scene_writer.h"
#include "mesh/shell_floats.h"
#include "mesh/shell_vertices.h"

namespace zelk {

/// The binary little-endian PLY mesh, laid out as ply_layout.h tells: a
/// counting pass counts the vertices and faces, then the real pass writes
/// the header, every face in order after the place of the vertices, and
/// fills in each shell's vertices there. One mesh: PLY has no objects and
/// no materials, so /n names it only in a comment and /t has no effect.
/// The output must be a file whose position can be set.
struct BinaryPlyFormat {
  ShellVertices vertices;  ///< the shell's vertices, as indexed
  ShellFloats floats;      ///< and its numbers, as float32
  bool counted = false;    ///< the counting pass is over: `totals` hold
  PlyTotals totals;
  // What one pass keeps, set afresh when the mesh starts:
  PlyTotals written;
  FilledSpace vertexRegion;
  std::string colourBytes;  ///< one shell's colours, red green blue and a 0 per position
  std::uint64_t strandVertices = 0;  ///< vertices before the strand's first: a solid's index base
  std::vector<float> solidFloats;    ///< a solid chunk's positions as float32, reused
};

/// The header, and the place of every vertex.
void startMesh(BinaryPlyFormat& format, SceneText& out, const RunOptions& options,
               const SceneFacts& facts);
/// Notes where the strand's vertices start.
inline void startMeshStrand(BinaryPlyFormat& format, SceneText&, const RunOptions&, const MeshStrand&) {
  format.strandVertices = format.written.vertices;
}
/// The shell's faces at the end of the output, its vertices into their
/// place (the real pass only). True where a triangle has no area in
/// float32.
bool writeMeshShell(BinaryPlyFormat& format, SceneText& out, const RunOptions& options,
                    const MeshShell& shell, ShellColours colours);
inline void endMeshStrand(BinaryPlyFormat&, SceneText&, const RunOptions&, const MeshStrand&,
                          const BoundsBox&) {}
/// Fills in what is pending; a pass that met other counts than the
/// counting pass marks `out` as failed.
void endMesh(BinaryPlyFormat& format, SceneText& out, const RunOptions& options,
             const BoundsBox& overall);
inline std::string_view countsPatchedFormat(const BinaryPlyFormat&) { return "PLY"; }
/// Every vertex carries its colour (red green blue) when the file has colours.
inline bool writesColours(const BinaryPlyFormat&) { return true; }
/// The counts come first in the file: every conversion is counted first.
inline bool wantsCountingPass(const BinaryPlyFormat&) { return true; }
inline void endCountingPass(BinaryPlyFormat& format) { format.counted = true; }
/// The counting pass counts each shell by its size, without making it.
inline bool isCountingShells(const BinaryPlyFormat& format) { return !format.counted; }
inline void countMeshShell(BinaryPlyFormat& format, const ShellSize& size) {
  format.totals.vertices += size.vertices;
  format.totals.faces += size.triangles;
}

/// The chunk's fresh vertices into their place, its faces at the end.
bool writeSolidChunk(BinaryPlyFormat& format, SceneText& out, const RunOptions& options,
                     const SolidChunk& chunk);
inline void countSolidChunk(BinaryPlyFormat& format, const SolidChunkSize& size) {
  format.totals.vertices += size.vertices;
  format.totals.faces += size.triangles;
}

static_assert(MeshFormat<BinaryPlyFormat>);

/// The scene writer of `/y`.
using BinaryPlyScene = MeshScene<BinaryPlyFormat>;
static_assert(SceneWriter<BinaryPlyScene>);

}  // namespace zelk
