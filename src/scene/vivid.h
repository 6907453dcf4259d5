#pragma once

#include <string_view>

#include "core/dot_point.h"
#include "core/run_options.h"
#include "geometry/bounds.h"
#include "geometry/segment_geometry.h"
#include "geometry/tapered_shape.h"
#include "scene/dot_role.h"
#include "scene/scene_text.h"

namespace zelk {

/// The Vivid language: a flat list of sphere and cone statements with no
/// declarations. Vivid's y axis is the dot file's z axis, so every point is
/// written x, z, y.
struct VividScene {};

void writeSceneStart(VividScene& scene, SceneText& out, const RunOptions& options,
                     const SceneFacts& facts);
inline void writeStrandStart(VividScene&, SceneText&, const RunOptions&) {}
inline void writeStrandEnd(VividScene&, SceneText&, const RunOptions&, const BoundsBox&, bool) {}
inline void writeSceneEnd(VividScene&, SceneText&, const RunOptions&, const BoundsBox&) {}
void writeDot(VividScene& scene, SceneText& out, const RunOptions& options, const DotPoint& dot,
              DotRole role);
void writeStraightConnector(VividScene& scene, SceneText& out, const RunOptions& options,
                            const DotPoint& from, const DotPoint& to,
                            const SegmentGeometry& geometry);
void writeTaperedConnector(VividScene& scene, SceneText& out, const RunOptions& options,
                           const DotPoint& from, const DotPoint& to,
                           const SegmentGeometry& geometry, const TaperedShape& shape);
/// Reading ahead to a new strand's first dot shows no spinner frames here.
inline bool drawsReadAheadFrames(const VividScene&) { return false; }
inline std::string_view countsPatchedFormat(const VividScene&) { return {}; }

/// Vivid's cone statement, on one line.
void emitVividCone(SceneText& out, int precision, const ConeEnds& ends);

}  // namespace zelk
