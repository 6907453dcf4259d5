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

/// The PolyRay language: a flat list of sphere and cone objects, each with
/// the run's texture and the declared identity transform `ZELK_Transform`.
struct PolyRayScene {};

void writeSceneStart(PolyRayScene& scene, SceneText& out, const RunOptions& options,
                     const SceneFacts& facts);
inline void writeStrandStart(PolyRayScene&, SceneText&, const RunOptions&) {}
inline void writeStrandEnd(PolyRayScene&, SceneText&, const RunOptions&, const BoundsBox&, bool) {}
inline void writeSceneEnd(PolyRayScene&, SceneText&, const RunOptions&, const BoundsBox&) {}
void writeDot(PolyRayScene& scene, SceneText& out, const RunOptions& options,
              const DotPoint& dot, DotRole role);
void writeConnector(PolyRayScene& scene, SceneText& out, const RunOptions& options,
                    const DotPoint& from, const DotPoint& to, const ConnectorShape& connector);
inline bool drawsReadAheadFrames(const PolyRayScene&) { return true; }
/// The dots' colours are not written: the file is written without them.
inline bool writesColours(const PolyRayScene&) { return false; }
/// Cones beyond the range of doubles cannot be written.
inline ConnectorRules connectorRules(const PolyRayScene&) {
  return {.printedConeKeepsSlope = false,
          .cylinderRadius = ConnectorRules::Radius::AnyDraws,
          .coneEndsFinite = true,
          .printedEndsDiffer = false,
          .cylinderAngles = true};
}
/// Written in one pass: no rehearsal.
inline bool wantsRehearsal(const PolyRayScene&, const RunOptions&, const SceneFacts&) { return false; }
inline bool isRehearsalSettled(const PolyRayScene&) { return true; }
inline void endRehearsal(PolyRayScene&) {}
/// Written straight through: nothing is patched.
inline std::string_view countsPatchedFormat(const PolyRayScene&) { return {}; }
/// Spheres and cones of the tracer have nothing to note.
inline void attachConsole(PolyRayScene&, Console&) {}
inline WriterNotes takeWriterNotes(PolyRayScene&) { return {}; }

static_assert(SceneWriter<PolyRayScene>);

/// The header's second block, about older versions of the tracer, and the
/// declarations: the default texture and the identity `ZELK_Transform`.
void emitPolyRayHeaderNote(SceneText& out);
void emitPolyRayPrelude(SceneText& out);

/// PolyRay's cone object, on one line.
void emitPolyRayCone(SceneText& out, const RunOptions& options, const ConeEnds& ends);

}  // namespace zelk
