#pragma once

// The seam between the mesh shells (geometry/mesh_shell.h) and the mesh file
// formats. One adapter, MeshScene (mesh/mesh_scene.h), makes every sphere and
// connector as a closed shell, keeps the strands and the colours, and hands
// each format only what it writes:
//
//   startMesh       once, before anything else: the header, and the places
//                   of what is known only at the end (reserveSpace)
//   startMeshStrand before the first shell of a strand that draws anything:
//                   OBJ's `o <name>_<n>` object, glTF's node and mesh
//   writeMeshShell  every shell, in order, with its vertices' colours when
//                   the file has colours; true where a triangle of it has no
//                   area in the numbers as written (corners that coincide or
//                   lie on one line once rounded)
//   endMeshStrand   at the end of every strand, drawn or not, with its bounds
//   endMesh         once, after the last strand: patches what was reserved
//                   (patchSpace)
//   countsPatchedFormat  the format's name where it patches counts (so its
//                   output must be a file whose position can be set), else
//                   empty
//   writesColours   whether the format stores the vertices' colours; where
//                   not, the run warns that a file's colours are not written
//   wantsCountingPass    whether the whole scene is first gone through
//                   once silently (the rehearsal of scene_language.h), so
//                   that the format can lay its file out from what it
//                   counts; every step above but writeMeshShell runs in that
//                   pass too, into nothing
//   endCountingPass once, after that pass, before the real one
//   isCountingShells     true while that pass runs: the adapter then makes
//                   no shell and gives countMeshShell each one's size
//                   (geometry/mesh_shell.h knows it from the shell's kind),
//                   in place of writeMeshShell
//   countMeshShell  every shell of the counting pass, by its size
//   writeSolidChunk under /u, in place of the shells: each slab's part of an
//                   object's one closed surface (mesh/solid_chunk.h), its
//                   vertices numbered over the object, which the format
//                   indexes from where the object's vertices start (noted
//                   by startMeshStrand); true where a triangle has no area
//                   in the numbers as written
//   countSolidChunk the same part, by its size, in the counting pass
//
// A format is a plain struct with these free functions overloaded on it;
// `MeshFormat` checks them, and each format's header says
// `static_assert(MeshFormat<ItsFormat>)`, so a missing or misspelt one is a
// compile error, never a silently skipped step.

#include <concepts>
#include <span>
#include <string_view>

#include "core/dot_point.h"
#include "core/run_options.h"
#include "geometry/bounds.h"
#include "geometry/mesh_shell.h"
#include "mesh/solid_chunk.h"
#include "scene_text/dot_role.h"
#include "scene_text/scene_text.h"

namespace zelk {

/// The strand being written, as a format sees it.
struct MeshStrand {
  long long number = 1;  ///< counted from 1 over the file, strands without shells included
  bool drawn = false;    ///< a shell of this strand has been written
};

/// The colour of each of a shell's positions, in the order of
/// `MeshShell::positions`; empty where the file has no colours. sRGB, as the
/// dots give them: each format converts as it stores them.
using ShellColours = std::span<const DotColour>;

/// What a mesh file format must provide (see the top of this file). A
/// number the format cannot write throws NumberOutOfRange before the format
/// counts the shell as written, so that the scene assembly can drop the
/// line's text and stop with the dot line concerned; a file that would pass
/// a limit of the format throws FileTooLarge, which names no line.
template <typename F>
concept MeshFormat = requires(F& format, const F& constFormat, SceneText& out,
                              const RunOptions& options, const SceneFacts& facts,
                              const MeshShell& shell, ShellColours colours,
                              const MeshStrand& strand, const BoundsBox& bounds,
                              const ShellSize& size, const SolidChunk& chunk,
                              const SolidChunkSize& chunkSize) {
  { startMesh(format, out, options, facts) } -> std::same_as<void>;
  { startMeshStrand(format, out, options, strand) } -> std::same_as<void>;
  { writeMeshShell(format, out, options, shell, colours) } -> std::same_as<bool>;
  { endMeshStrand(format, out, options, strand, bounds) } -> std::same_as<void>;
  { endMesh(format, out, options, bounds) } -> std::same_as<void>;
  { countsPatchedFormat(constFormat) } -> std::same_as<std::string_view>;
  { writesColours(constFormat) } -> std::same_as<bool>;
  { wantsCountingPass(constFormat) } -> std::same_as<bool>;
  { endCountingPass(format) } -> std::same_as<void>;
  { isCountingShells(constFormat) } -> std::same_as<bool>;
  { countMeshShell(format, size) } -> std::same_as<void>;
  { writeSolidChunk(format, out, options, chunk) } -> std::same_as<bool>;
  { countSolidChunk(format, chunkSize) } -> std::same_as<void>;
};

}  // namespace zelk
