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

/// The binary STL mesh: an 80-byte header naming ZELK, the number of
/// triangles, then 50 bytes for each triangle (its facet normal and three
/// corners, twelve little-endian float32 values, and an attribute word of
/// 0). The count is known only at the end, so it is written then, over the
/// 0 that holds its place: the output must be a file whose position can be
/// set. Strands and names are not kept: STL holds one bare triangle list.
struct BinaryStlScene {
  MeshMaker mesh;                 ///< makes each shell in turn
  std::uint64_t triangles = 0;    ///< written so far
  long long startOffset = 0;      ///< where the header begins in the output
};

/// Bytes of the header and of one triangle.
inline constexpr std::size_t stlHeaderSize = 80;
inline constexpr std::size_t stlTriangleSize = 50;

void writeSceneStart(BinaryStlScene& scene, SceneText& out, const RunOptions& options,
                     const SceneFacts& facts);
inline void writeStrandStart(BinaryStlScene&, SceneText&, const RunOptions&) {}
inline void writeStrandEnd(BinaryStlScene&, SceneText&, const RunOptions&, const BoundsBox&,
                           bool) {}
/// Passes the text on and writes the triangle count into its place; a
/// count that cannot be written marks `out` as failed.
void writeSceneEnd(BinaryStlScene& scene, SceneText& out, const RunOptions& options,
                   const BoundsBox& overall);
/// A sphere shell; a dot of radius 0 or less draws nothing.
void writeDot(BinaryStlScene& scene, SceneText& out, const RunOptions& options,
              const DotPoint& dot, DotRole role);
void writeStraightConnector(BinaryStlScene& scene, SceneText& out, const RunOptions& options,
                            const DotPoint& from, const DotPoint& to,
                            const SegmentGeometry& geometry);
void writeTaperedConnector(BinaryStlScene& scene, SceneText& out, const RunOptions& options,
                           const DotPoint& from, const DotPoint& to,
                           const SegmentGeometry& geometry, const TaperedShape& shape);
inline bool drawsReadAheadFrames(const BinaryStlScene&) { return false; }
/// The triangle count is written over its placeholder at the end.
inline std::string_view countsPatchedFormat(const BinaryStlScene&) { return "STL"; }

}  // namespace zelk
