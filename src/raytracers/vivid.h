#pragma once

#include <string_view>

#include "core/dot_point.h"
#include "core/run_options.h"
#include "geometry/bounds.h"
#include "geometry/segment_geometry.h"
#include "geometry/tapered_shape.h"
#include "scene_text/dot_role.h"
#include "scene_text/scene_text.h"
#include "scene_text/scene_writer.h"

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
void writeConnector(VividScene& scene, SceneText& out, const RunOptions& options,
                    const DotPoint& from, const DotPoint& to, const ConnectorShape& connector);
/// Reading ahead to a new strand's first dot shows no spinner frames here.
inline bool drawsReadAheadFrames(const VividScene&) { return false; }
/// The dots' colours are not written: the file is written without them.
inline bool writesColours(const VividScene&) { return false; }
/// Cones beyond the range of doubles cannot be written.
inline ConnectorRules connectorRules(const VividScene&) {
  return {.printedConeKeepsSlope = false,
          .cylinderRadius = ConnectorRules::Radius::AnyDraws,
          .coneEndsFinite = true,
          .printedEndsDiffer = false,
          .cylinderAngles = true};
}
/// Written in one pass: no rehearsal.
inline bool wantsRehearsal(const VividScene&, const RunOptions&, const SceneFacts&) { return false; }
inline bool isRehearsalSettled(const VividScene&) { return true; }
inline void endRehearsal(VividScene&) {}
/// Written straight through: nothing is patched.
inline std::string_view countsPatchedFormat(const VividScene&) { return {}; }
/// Spheres and cones of the tracer have nothing to note.
inline void attachConsole(VividScene&, Console&) {}
inline WriterNotes takeWriterNotes(VividScene&) { return {}; }

static_assert(SceneWriter<VividScene>);

/// Vivid's cone statement, on one line.
void emitVividCone(SceneText& out, int precision, const ConeEnds& ends);

}  // namespace zelk
