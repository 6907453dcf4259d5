#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/run_options.h"
#include "geometry/bounds.h"
#include "geometry/mesh_shell.h"
#include "mesh/mesh_format.h"
#include "mesh/mesh_scene.h"
#include "mesh_formats/deflate_pieces.h"
#include "mesh_formats/threemf_colours.h"
#include "mesh_formats/zip_package.h"
#include "scene_text/dot_role.h"
#include "scene_text/scene_text.h"
#include "scene_text/scene_writer.h"

namespace zelk {

/// The 3MF package for slicers: a ZIP of the content types, the
/// relationships and the model, one `<object>` per strand that draws
/// anything (named `<name>_<strand>`), its shells' vertices indexed from 0
/// within the object, every triangle counter-clockwise seen from outside,
/// one build item per object; millimetres, the file's own numbers in
/// trimmed decimals. The model is deflated in pieces as it is made; an
/// object's triangles wait in a side store until its vertices are out, as
/// 3MF wants them after. With colours, a first pass marks every colour of
/// the file for the colour group that comes before the objects, and picks
/// the filaments of PrusaSlicer's painting; each triangle then names its
/// corners' colours and is painted with the filament nearest to its colour.
/// The model's local header is patched at the end: the output must be a
/// file whose position can be set.
struct ThreeMfFormat {
  bool counted = false;   ///< the first pass is over
  bool coloured = false;  ///< the file has colours
  PackageColours colours;
  // What the real pass keeps:
  ZipPackage zip;
  DeflateStream model;
  std::uint64_t objects = 0;       ///< objects started
  std::uint64_t objectVertices = 0;  ///< vertices of the object so far
  std::string shellText;           ///< one shell's vertices, made before any is passed on
  std::string triangleText;        ///< and its triangles
  /// Per position of the shell: the text of its index in the object, its
  /// colour's index in the group, and its colour.
  std::vector<std::string> indexTexts, colourIndexTexts;
  std::vector<ColourBytes> positionColours;
};

/// The package's fixed entries and the model's start (the real pass); the
/// colour marking (a first pass of a file with colours).
void startMesh(ThreeMfFormat& format, SceneText& out, const RunOptions& options,
               const SceneFacts& facts);
/// The object's opening.
void startMeshStrand(ThreeMfFormat& format, SceneText& out, const RunOptions& options,
                     const MeshStrand& strand);
/// The shell's vertices, and its triangles into the side store; in the
/// first pass, its colours marked. True where a triangle has no area in the
/// printed decimals.
bool writeMeshShell(ThreeMfFormat& format, SceneText& out, const RunOptions& options,
                    const MeshShell& shell, ShellColours colours);
/// A drawn strand's object closed: its triangles after its vertices.
void endMeshStrand(ThreeMfFormat& format, SceneText& out, const RunOptions& options,
                   const MeshStrand& strand, const BoundsBox& bounds);
/// The build items, the end of the model, the central directory.
void endMesh(ThreeMfFormat& format, SceneText& out, const RunOptions& options,
             const BoundsBox& overall);
inline std::string_view countsPatchedFormat(const ThreeMfFormat&) { return "3MF"; }
/// The colour group, and PrusaSlicer's painting.
inline bool writesColours(const ThreeMfFormat&) { return true; }
/// The colours come before the objects: a file's colours are gone through
/// first (a file without them skips making shells in that pass).
inline bool wantsCountingPass(const ThreeMfFormat&) { return true; }
void endCountingPass(ThreeMfFormat& format);
/// A first pass makes the shells only to see a coloured file's colours.
inline bool isCountingShells(const ThreeMfFormat& format) {
  return !format.counted && !format.coloured;
}
inline void countMeshShell(ThreeMfFormat&, const ShellSize&) {}
/// The chunk's fresh vertices, its triangles (by the vertices' numbers in
/// the object) into the side store; in the first pass, its colours marked.
bool writeSolidChunk(ThreeMfFormat& format, SceneText& out, const RunOptions& options,
                     const SolidChunk& chunk);
inline void countSolidChunk(ThreeMfFormat&, const SolidChunkSize&) {}

static_assert(MeshFormat<ThreeMfFormat>);

/// The scene writer of `/3mf`.
using ThreeMfScene = MeshScene<ThreeMfFormat>;
static_assert(SceneWriter<ThreeMfScene>);

}  // namespace zelk
