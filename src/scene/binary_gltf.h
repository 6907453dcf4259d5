#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/dot_point.h"
#include "core/run_options.h"
#include "geometry/bounds.h"
#include "geometry/mesh_shell.h"
#include "geometry/segment_geometry.h"
#include "geometry/tapered_shape.h"
#include "scene/dot_role.h"
#include "scene/gltf_layout.h"
#include "scene/placed_text.h"
#include "scene/scene_text.h"
#include "scene/shell_vertices.h"

namespace zelk {

/// The binary glTF 2.0 mesh (.glb), laid out as gltf_layout.h tells: a
/// rehearsal counts the strands, vertices and indices, then the real pass
/// writes the JSON's fixed text and every vertex in order, and places each
/// strand's indices, node and accessors where the layout put them. The
/// output must be a file whose position can be set.
struct BinaryGltfScene {
  MeshMaker mesh;           ///< makes each shell in turn
  ShellVertices vertices;   ///< the shell's vertices, as indexed
  bool counted = false;     ///< the rehearsal is over: `totals` hold
  GltfTotals totals;        ///< what the rehearsal counted
  // What one pass keeps, set afresh when the scene starts:
  GltfTotals written;       ///< so far in this pass
  GltfLayout layout;
  long long sceneStart = 0;
  PlacedText nodes, accessors, indices;
  long long strandNumber = 1;
  bool strandDrawn = false;  ///< the current strand has a shell
  GltfStrandRecord strand;   ///< the current strand, while it is drawn
  std::string bytes;         ///< one shell's vertices or indices, reused
};

void writeSceneStart(BinaryGltfScene& scene, SceneText& out, const RunOptions& options,
                     const SceneFacts& facts);
void writeStrandStart(BinaryGltfScene& scene, SceneText& out, const RunOptions& options);
void writeStrandEnd(BinaryGltfScene& scene, SceneText& out, const RunOptions& options,
                    const BoundsBox& strand, bool lastStrand);
/// Places what is pending; a pass that met other counts than the rehearsal
/// (the file changed between them) marks `out` as failed.
void writeSceneEnd(BinaryGltfScene& scene, SceneText& out, const RunOptions& options,
                   const BoundsBox& overall);
void writeDot(BinaryGltfScene& scene, SceneText& out, const RunOptions& options,
              const DotPoint& dot, DotRole role);
void writeStraightConnector(BinaryGltfScene& scene, SceneText& out, const RunOptions& options,
                            const DotPoint& from, const DotPoint& to,
                            const SegmentGeometry& geometry);
void writeTaperedConnector(BinaryGltfScene& scene, SceneText& out, const RunOptions& options,
                           const DotPoint& from, const DotPoint& to,
                           const SegmentGeometry& geometry, const TaperedShape& shape);
inline bool drawsReadAheadFrames(const BinaryGltfScene&) { return false; }
/// A strand's node, accessors and indices are written into their places.
inline std::string_view countsPatchedFormat(const BinaryGltfScene&) { return "glTF"; }

/// The counts come first in the file: every conversion is rehearsed.
inline bool wantsRehearsal(const BinaryGltfScene&, const RunOptions&, const SceneFacts&) {
  return true;
}
void endRehearsal(BinaryGltfScene& scene);

}  // namespace zelk
