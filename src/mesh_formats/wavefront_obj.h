#pragma once

#include <cstddef>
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
#include "scene_text/scene_text.h"
#include "scene_text/scene_writer.h"

namespace zelk {

/// The decimal text of one index of a face, room for any 64-bit number.
struct ObjIndexText {
  char digits[24];
  std::size_t length;
};

/// The Wavefront OBJ mesh: a comment header, then one object
/// `o <name>_<strand>` for each strand that draws anything, its `o` line
/// written before its first shell, so that a strand with nothing to draw
/// leaves no empty object. Every sphere and connector is a closed shell of
/// `v` positions, `vn` normals and `f v//vn` faces; indices count from 1
/// over the whole file. Numbers are trimmed decimals. When the file has
/// colours, every `v` line carries one: `v x y z r g b`.
struct WavefrontObjFormat {
  std::uint64_t positionsWritten = 0;  ///< `v` lines so far: the next shell's index base
  std::uint64_t normalsWritten = 0;    ///< `vn` lines so far
  std::uint64_t strandPositions = 0;   ///< `v` lines before the strand's first: a solid's index base
  std::uint64_t strandNormals = 0;     ///< `vn` lines before it
  // What makes writing fast, reused over the run:
  std::string sphereNormals;  ///< the last sphere's `vn` lines, the same text for all of its layout
  std::uint32_t sphereNormalsLayout = 0;  ///< that sphere's layout (MeshShell::layout)
  std::vector<char> text;     ///< a working block of the shell's text, passed on when full
  /// The index texts of the shell's positions and normals, each formatted
  /// once and copied into every face that uses it.
  std::vector<ObjIndexText> positionIndices, normalIndices;
};

void startMesh(WavefrontObjFormat& format, SceneText& out, const RunOptions& options,
               const SceneFacts& facts);
/// The strand's `o` and `usemtl` lines.
void startMeshStrand(WavefrontObjFormat& format, SceneText& out, const RunOptions& options,
                     const MeshStrand& strand);
/// The shell's `v`, `vn` and `f` lines; the counts move on only once every
/// line is written. True where a face has no area in the printed decimals.
bool writeMeshShell(WavefrontObjFormat& format, SceneText& out, const RunOptions& options,
                    const MeshShell& shell, ShellColours colours);
/// Under /b, the strand's bounding summary as comments.
void endMeshStrand(WavefrontObjFormat& format, SceneText& out, const RunOptions& options,
                   const MeshStrand& strand, const BoundsBox& bounds);
/// Under /b, the whole object's bounding summary as comments.
void endMesh(WavefrontObjFormat& format, SceneText& out, const RunOptions& options,
             const BoundsBox& overall);
/// OBJ writes straight through: nothing is patched.
inline std::string_view countsPatchedFormat(const WavefrontObjFormat&) { return {}; }
/// Every vertex carries its colour when the file has colours.
inline bool writesColours(const WavefrontObjFormat&) { return true; }
inline bool wantsCountingPass(const WavefrontObjFormat&) { return false; }
inline void endCountingPass(WavefrontObjFormat&) {}
inline bool isCountingShells(const WavefrontObjFormat&) { return false; }
inline void countMeshShell(WavefrontObjFormat&, const ShellSize&) {}
/// The chunk's fresh `v` and `vn` lines, and its `f v//vn` lines by the
/// vertices' numbers in the object.
bool writeSolidChunk(WavefrontObjFormat& format, SceneText& out, const RunOptions& options,
                     const SolidChunk& chunk);
inline void countSolidChunk(WavefrontObjFormat&, const SolidChunkSize&) {}

static_assert(MeshFormat<WavefrontObjFormat>);

/// The scene writer of `/w`.
using WavefrontObjScene = MeshScene<WavefrontObjFormat>;
static_assert(SceneWriter<WavefrontObjScene>);

}  // namespace zelk
