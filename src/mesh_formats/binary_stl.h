#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/run_options.h"
#include "geometry/bounds.h"
#include "geometry/mesh_shell.h"
#include "scene_text/dot_role.h"
#include "mesh/mesh_format.h"
#include "mesh/mesh_scene.h"
#include "scene_text/output_sink.h"
#include "scene_text/scene_text.h"
#include "scene_text/scene_writer.h"
#include "mesh_formats/stl_facets.h"

namespace zelk {

/// The binary STL mesh: an 80-byte header naming ZELK, the number of
/// triangles, then 50 bytes for each triangle (its facet normal and three
/// corners, twelve little-endian float32 values, and an attribute word of
/// 0). The count is known only at the end: its place is reserved and
/// patched then, so the output must be a file whose position can be set.
/// Strands, names and colours are not kept: STL holds one bare triangle list.
struct BinaryStlFormat {
  std::uint64_t triangles = 0;  ///< written so far
  ReservedSpace count;          ///< where the triangle count goes
  StlCorners corners;  ///< the shell's positions as float32, reused from shell to shell
  std::vector<MeshTriangle> solidTriangles;  ///< a solid chunk's triangles, as a shell's, reused
};

/// Bytes of the header and of one triangle.
inline constexpr std::size_t stlHeaderSize = 80;
inline constexpr std::size_t stlTriangleSize = 50;

void startMesh(BinaryStlFormat& format, SceneText& out, const RunOptions& options,
               const SceneFacts& facts);
inline void startMeshStrand(BinaryStlFormat&, SceneText&, const RunOptions&, const MeshStrand&) {}
/// The shell's triangles; the count moves on only once they are all written.
/// True where a triangle has no area in float32.
bool writeMeshShell(BinaryStlFormat& format, SceneText& out, const RunOptions& options,
                    const MeshShell& shell, ShellColours colours);
inline void endMeshStrand(BinaryStlFormat&, SceneText&, const RunOptions&, const MeshStrand&,
                          const BoundsBox&) {}
/// Patches the triangle count into its place; a count that cannot be
/// written marks `out` as failed.
void endMesh(BinaryStlFormat& format, SceneText& out, const RunOptions& options,
             const BoundsBox& overall);
/// The triangle count is written over its placeholder at the end.
inline std::string_view countsPatchedFormat(const BinaryStlFormat&) { return "STL"; }
/// STL has no colours: a file with colours is written without them.
inline bool writesColours(const BinaryStlFormat&) { return false; }
/// The count is patched: no counting pass.
inline bool wantsCountingPass(const BinaryStlFormat&) { return false; }
inline void endCountingPass(BinaryStlFormat&) {}
inline bool isCountingShells(const BinaryStlFormat&) { return false; }
inline void countMeshShell(BinaryStlFormat&, const ShellSize&) {}

/// The chunk's triangles, as a shell's are written.
bool writeSolidChunk(BinaryStlFormat& format, SceneText& out, const RunOptions& options,
                     const SolidChunk& chunk);
inline void countSolidChunk(BinaryStlFormat&, const SolidChunkSize&) {}

static_assert(MeshFormat<BinaryStlFormat>);

/// The scene writer of `/l`.
using BinaryStlScene = MeshScene<BinaryStlFormat>;
static_assert(SceneWriter<BinaryStlScene>);

}  // namespace zelk
