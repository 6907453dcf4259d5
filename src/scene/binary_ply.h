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
#include "scene/placed_text.h"
#include "scene/ply_layout.h"
#include "scene/scene_text.h"
#include "scene/shell_vertices.h"

namespace zelk {

/// The binary little-endian PLY mesh, laid out as ply_layout.h tells: a
/// rehearsal counts the vertices and faces, then the real pass writes the
/// header, every face in order after the place of the vertices, and places
/// each shell's vertices there. One mesh: PLY has no objects, no names and
/// no materials, so /n names it only in a comment and /t has no effect.
/// The output must be a file whose position can be set.
struct BinaryPlyScene {
  MeshMaker mesh;
  ShellVertices vertices;
  bool counted = false;  ///< the rehearsal is over: `totals` hold
  PlyTotals totals;
  // What one pass keeps, set afresh when the scene starts:
  PlyTotals written;
  long long sceneStart = 0;
  PlacedText vertexRegion;
  std::string bytes;  ///< one shell's vertices or faces, reused
};

void writeSceneStart(BinaryPlyScene& scene, SceneText& out, const RunOptions& options,
                     const SceneFacts& facts);
inline void writeStrandStart(BinaryPlyScene&, SceneText&, const RunOptions&) {}
inline void writeStrandEnd(BinaryPlyScene&, SceneText&, const RunOptions&, const BoundsBox&,
                           bool) {}
/// Places what is pending; a pass that met other counts than the rehearsal
/// marks `out` as failed.
void writeSceneEnd(BinaryPlyScene& scene, SceneText& out, const RunOptions& options,
                   const BoundsBox& overall);
void writeDot(BinaryPlyScene& scene, SceneText& out, const RunOptions& options,
              const DotPoint& dot, DotRole role);
void writeStraightConnector(BinaryPlyScene& scene, SceneText& out, const RunOptions& options,
                            const DotPoint& from, const DotPoint& to,
                            const SegmentGeometry& geometry);
void writeTaperedConnector(BinaryPlyScene& scene, SceneText& out, const RunOptions& options,
                           const DotPoint& from, const DotPoint& to,
                           const SegmentGeometry& geometry, const TaperedShape& shape);
inline bool drawsReadAheadFrames(const BinaryPlyScene&) { return false; }
/// Each shell's vertices are written into their place.
inline std::string_view countsPatchedFormat(const BinaryPlyScene&) { return "PLY"; }

/// The counts come first in the file: every conversion is rehearsed.
inline bool wantsRehearsal(const BinaryPlyScene&, const RunOptions&, const SceneFacts&) {
  return true;
}
void endRehearsal(BinaryPlyScene& scene);

}  // namespace zelk
