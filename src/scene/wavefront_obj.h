#pragma once

#include <string_view>

#include <cstdint>

#include "core/dot_point.h"
#include "core/run_options.h"
#include "geometry/bounds.h"
#include "geometry/mesh_shell.h"
#include "geometry/segment_geometry.h"
#include "geometry/tapered_shape.h"
#include "scene/dot_role.h"
#include "scene/scene_text.h"

namespace zelk {

/// The Wavefront OBJ mesh: a comment header, then one object
/// `o <name>_<strand>` for each strand that draws anything, its `o` line
/// written before its first shell, so that a strand with nothing to draw
/// leaves no empty object. Every sphere and connector is a closed shell of
/// `v` positions, `vn` normals and `f v//vn` faces; indices count from 1
/// over the whole file. Numbers are trimmed decimals.
struct WavefrontObjScene {
  MeshMaker mesh;                      ///< makes each shell in turn
  std::uint64_t positionsWritten = 0;  ///< `v` lines so far: the next shell's index base
  std::uint64_t normalsWritten = 0;    ///< `vn` lines so far
  long long strandNumber = 1;
  bool strandOpened = false;  ///< the current strand's `o` line is written
};

void writeSceneStart(WavefrontObjScene& scene, SceneText& out, const RunOptions& options,
                     const SceneFacts& facts);
void writeStrandStart(WavefrontObjScene& scene, SceneText& out, const RunOptions& options);
void writeStrandEnd(WavefrontObjScene& scene, SceneText& out, const RunOptions& options,
                    const BoundsBox& strand, bool lastStrand);
void writeSceneEnd(WavefrontObjScene& scene, SceneText& out, const RunOptions& options,
                   const BoundsBox& overall);
/// A sphere shell; a dot of radius 0 or less draws nothing.
void writeDot(WavefrontObjScene& scene, SceneText& out, const RunOptions& options,
              const DotPoint& dot, DotRole role);
void writeStraightConnector(WavefrontObjScene& scene, SceneText& out, const RunOptions& options,
                            const DotPoint& from, const DotPoint& to,
                            const SegmentGeometry& geometry);
void writeTaperedConnector(WavefrontObjScene& scene, SceneText& out, const RunOptions& options,
                           const DotPoint& from, const DotPoint& to,
                           const SegmentGeometry& geometry, const TaperedShape& shape);
/// A mesh has no spinner of its own to show while reading ahead.
inline bool drawsReadAheadFrames(const WavefrontObjScene&) { return false; }
inline std::string_view countsPatchedFormat(const WavefrontObjScene&) { return {}; }

}  // namespace zelk
