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

/// The POV-Ray 1.0 language: a declared object of composites, one per
/// strand when the file has blank lines, each bounded by a box or a sphere;
/// dots are instances of the unit quadric sphere `Dot` (or sphere
/// primitives with /s), connectors instances of the unit cylinder
/// `Connector_1` and the unit double cone `Connector_2`.
struct PovRay10Scene {
  bool hasBlankLines = false;  ///< an outer composite holds the strands
};

void writeSceneStart(PovRay10Scene& scene, SceneText& out, const RunOptions& options,
                     const SceneFacts& facts);
void writeStrandStart(PovRay10Scene& scene, SceneText& out, const RunOptions& options);
void writeStrandEnd(PovRay10Scene& scene, SceneText& out, const RunOptions& options,
                    const BoundsBox& strand, bool lastStrand);
void writeSceneEnd(PovRay10Scene& scene, SceneText& out, const RunOptions& options,
                   const BoundsBox& overall);
void writeDot(PovRay10Scene& scene, SceneText& out, const RunOptions& options,
              const DotPoint& dot, DotRole role);
void writeConnector(PovRay10Scene& scene, SceneText& out, const RunOptions& options,
                    const DotPoint& from, const DotPoint& to, const ConnectorShape& connector);
inline bool drawsReadAheadFrames(const PovRay10Scene&) { return true; }
/// The dots' colours are not written: the file is written without them.
inline bool writesColours(const PovRay10Scene&) { return false; }
/// A cone whose printed numbers lose its slope is drawn as the cylinder.
inline ConnectorRules connectorRules(const PovRay10Scene&) {
  return {.printedConeKeepsSlope = true,
          .cylinderRadius = ConnectorRules::Radius::AnyDraws,
          .coneEndsFinite = false,
          .printedEndsDiffer = false,
          .cylinderAngles = true};
}
/// Written in one pass: no rehearsal.
inline bool wantsRehearsal(const PovRay10Scene&, const RunOptions&, const SceneFacts&) { return false; }
inline bool isRehearsalSettled(const PovRay10Scene&) { return true; }
inline void endRehearsal(PovRay10Scene&) {}
/// Written straight through: nothing is patched.
inline std::string_view countsPatchedFormat(const PovRay10Scene&) { return {}; }
/// Spheres and cones of the tracer have nothing to note.
inline void attachConsole(PovRay10Scene&, Console&) {}
inline WriterNotes takeWriterNotes(PovRay10Scene&) { return {}; }

static_assert(SceneWriter<PovRay10Scene>);

/// True when the numbers as written (rounded to `precision` decimals) still
/// describe this cone: the two rims differ and stretch times their difference
/// is the frustum's length to within 1 %. Otherwise the written cone would be
/// visibly wrong, so POV-Ray 1.0 gets the plain cylinder instead.
bool writtenShapeKeepsSlope(const TaperedShape& shape, int precision);

/// The declarations after the header: the default texture, the unit sphere
/// `Dot`, the unit cylinder `Connector_1`, the unit double cone
/// `Connector_2` and the nine transform placeholders.
void emitPovRay10Prelude(SceneText& out);

/// One dot: an instance of `Dot` scaled and moved (or a sphere primitive
/// with /s), inside an object block with its texture when `wrapped`. A
/// quadric dot of radius exactly 0 writes nothing: POV-Ray would turn its
/// zero scale into 1 and draw a unit sphere.
void emitPovRay10Dot(SceneText& out, const RunOptions& options, const DotPoint& dot,
                     bool wrapped);

/// The unit cylinder `Connector_1` scaled to the segment's length and the
/// current dot's radius, turned onto the segment and moved to the current dot.
void emitPovRay10Cylinder(SceneText& out, const RunOptions& options, const DotPoint& currentDot,
                          const SegmentGeometry& geometry);

/// A bounded_by block for `bounds`: a box, or with sphere bounds a sphere (a
/// primitive or a scaled quadric `Dot`, as the dots themselves are),
/// enlarged by the fudge percentage, then the optional placeholder transforms
/// and the optional bounding summary comment. `nested` is true for the block
/// of a strand composite, which sits three blanks deeper than the outer one.
void emitBoundingVolume(SceneText& out, const RunOptions& options, bool nested,
                        const BoundsBox& bounds);

/// The texture of a wrapped object, then its closing brace: the optional
/// placeholder transforms and the texture line at nine blanks, "      }\n".
void emitTextureAndClose(SceneText& out, bool preTextureTransforms, std::string_view textureName);
/// The texture of a strand's union at a strand break: transforms and
/// texture line at six blanks, no closing brace.
void emitTextureIndented6(SceneText& out, bool preTextureTransforms, std::string_view textureName);
/// The texture of the last strand's union: transforms at nine blanks, the
/// texture line at six, no closing brace.
void emitTextureMixedIndent(SceneText& out, bool preTextureTransforms, std::string_view textureName);
/// The three placeholder transform lines, each after `indent`.
void emitPlaceholderTransforms(SceneText& out, std::string_view indent);

}  // namespace zelk
