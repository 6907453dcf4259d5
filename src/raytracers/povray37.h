#pragma once

#include <string_view>

#include <cstddef>
#include <string>

#include "core/dot_point.h"
#include "core/run_options.h"
#include "geometry/bounds.h"
#include "geometry/segment_geometry.h"
#include "geometry/tapered_shape.h"
#include "scene_text/dot_role.h"
#include "raytracers/povray37_group.h"
#include "scene_text/scene_text.h"
#include "scene_text/scene_writer.h"

namespace zelk {

/// The POV-Ray 3.7 language: one declared union (or merge, with /pm) of
/// sphere, cylinder and cone primitives, with a union per strand when two or
/// more strands hold something. No union ever has fewer than two members:
/// a group of one is written as that member, and an object of nothing as an
/// empty sphere. Whether the strands get unions of their own is learned in a
/// rehearsal, run only for a file with blank lines.
struct PovRay37Scene {
  bool strandsNested = false;  ///< the rehearsal found two or more strands holding a primitive
  // What one pass keeps, set afresh when the scene starts:
  bool nested = false;              ///< this pass writes a union per strand
  std::size_t filledStrands = 0;    ///< strands that got a primitive so far
  bool strandFilled = false;        ///< the current strand got one
  PovRay37Group object;             ///< the object's members, when strands are not nested
  PovRay37Group strand;             ///< the current strand's members, when they are
  std::string lastSphere;           ///< the arguments of the sphere written last
  bool firstTextured = false;       ///< the object's first member has a texture of its own
  std::string objectOpening;        ///< "#declare <name> = union {\n"
  SceneText member;                 ///< the arguments of the primitive being built
};

void writeSceneStart(PovRay37Scene& scene, SceneText& out, const RunOptions& options,
                     const SceneFacts& facts);
void writeStrandStart(PovRay37Scene& scene, SceneText& out, const RunOptions& options);
void writeStrandEnd(PovRay37Scene& scene, SceneText& out, const RunOptions& options,
                    const BoundsBox& strand, bool lastStrand);
void writeSceneEnd(PovRay37Scene& scene, SceneText& out, const RunOptions& options,
                   const BoundsBox& overall);
void writeDot(PovRay37Scene& scene, SceneText& out, const RunOptions& options,
              const DotPoint& dot, DotRole role);
void writeConnector(PovRay37Scene& scene, SceneText& out, const RunOptions& options,
                    const DotPoint& from, const DotPoint& to, const ConnectorShape& connector);
inline bool drawsReadAheadFrames(const PovRay37Scene&) { return true; }
/// Spheres and connectors carry the dots' colours.
inline bool writesColours(const PovRay37Scene&) { return true; }
/// A cylinder of no radius draws nothing, as a dot of no size does; POV-Ray
/// stops on a piece whose ends print alike; cones beyond the range of
/// doubles cannot be written.
inline ConnectorRules connectorRules(const PovRay37Scene&) {
  return {.printedConeKeepsSlope = false,
          .cylinderRadius = ConnectorRules::Radius::ZeroDrawsNothing,
          .coneEndsFinite = true,
          .printedEndsDiffer = true,
          .cylinderAngles = true};
}
/// Written straight through: nothing is patched.
inline std::string_view countsPatchedFormat(const PovRay37Scene&) { return {}; }
/// Spheres and cones of the tracer have nothing to note.
inline void attachConsole(PovRay37Scene&, Console&) {}
inline WriterNotes takeWriterNotes(PovRay37Scene&) { return {}; }

/// Only a file with blank lines may hold several strands, so only then must
/// the whole scene be seen before the first line is written.
inline bool wantsRehearsal(const PovRay37Scene&, const RunOptions&, const SceneFacts& facts) {
  return facts.hasBlankLines;
}
/// Two strands with something in them settle it: the strands are nested.
inline bool isRehearsalSettled(const PovRay37Scene& scene) { return scene.filledStrands >= 2; }
/// Keeps the rehearsal's answer for the real pass.
void endRehearsal(PovRay37Scene& scene);

static_assert(SceneWriter<PovRay37Scene>);

}  // namespace zelk
