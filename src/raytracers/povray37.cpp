#include "raytracers/povray37.h"

#include <string_view>

#include "scene_text/bounding_summary.h"
#include "scene_text/file_header.h"
#include "raytracers/povray37_colour.h"
#include "raytracers/povray37_text.h"

namespace zelk {

namespace {

std::string_view groupKeyword(const RunOptions& options) {
  return options.mergeObjects ? "merge {\n" : "union {\n";
}

/// Adds one primitive whose arguments are in `scene.member`: to the current
/// strand's group when strands are nested, else straight to the object.
void addPrimitive(PovRay37Scene& scene, SceneText& out, const RunOptions& options,
                  std::string_view kind, bool textured) {
  if (!scene.strandFilled) {
    scene.strandFilled = true;
    ++scene.filledStrands;
  }
  if (scene.nested) {
    std::string_view opening = options.mergeObjects ? "   merge {\n" : "   union {\n";
    addGroupMember(scene.strand, out, opening, "      ", kind, scene.member.buffer);
  } else {
    if (scene.object.members == 0) scene.firstTextured = textured;
    addGroupMember(scene.object, out, scene.objectOpening, "   ", kind, scene.member.buffer);
  }
}

/// Appends ", " and a trimmed number to the member being built.
void addNumber(PovRay37Scene& scene, int precision, double value) {
  writeText(scene.member, ", ");
  writeTrimmedNumber(scene.member, precision, value);
}

/// Starts the member's arguments with the two ends of a cylinder or cone,
/// "<a>, <b>" for a cylinder or "<a>, ra, <b>, rb" for a cone (`radii`).
/// (Ends that print alike never come here: connectorRules asks the assembly
/// to leave such a piece out, as POV-Ray stops on it.)
void startEnds(PovRay37Scene& scene, int precision, const ConeEnds& ends, bool radii) {
  scene.member.buffer.clear();
  writePovRay37Vector(scene.member, precision, ends.basePoint.x, ends.basePoint.y,
                      ends.basePoint.z);
  if (radii) addNumber(scene, precision, ends.baseRadius);
  writeText(scene.member, ", ");
  writePovRay37Vector(scene.member, precision, ends.apexPoint.x, ends.apexPoint.y,
                      ends.apexPoint.z);
  if (radii) addNumber(scene, precision, ends.apexRadius);
}

/// Sets up one pass: the answer of a rehearsal, if there was one, decides
/// whether the strands are nested; a rehearsal itself writes them flat.
void startPass(PovRay37Scene& scene, const RunOptions& options) {
  scene.nested = scene.strandsNested;
  scene.filledStrands = 0;
  scene.strandFilled = false;
  resetGroup(scene.object);
  resetGroup(scene.strand);
  scene.lastSphere.clear();
  scene.firstTextured = false;
  scene.objectOpening = "#declare " + options.objectName + " = ";
  scene.objectOpening += groupKeyword(options);
}

}  // namespace

void writeSceneStart(PovRay37Scene& scene, SceneText& out, const RunOptions& options,
                     const SceneFacts&) {
  startPass(scene, options);
  emitFileHeader(out);
  if (!options.noDeclarations) emitPovRay37Declarations(out, options);
  if (scene.nested) writeText(out, scene.objectOpening);
}

void writeStrandStart(PovRay37Scene& scene, SceneText&, const RunOptions&) {
  scene.strandFilled = false;
}

void writeStrandEnd(PovRay37Scene& scene, SceneText& out, const RunOptions& options,
                    const BoundsBox& strand, bool) {
  // Without nesting the strands leave no mark of their own; an empty strand
  // is left out.
  if (!scene.nested || scene.strand.members == 0) return;
  if (scene.strand.members == 1)
    writeHeldMember(scene.strand, out, "   ");
  else
    writeText(out, "   }\n");
  resetGroup(scene.strand);
  if (options.boundingSummary) writeBoundingSummary(out, options.precision, "", strand);
}

void writeSceneEnd(PovRay37Scene& scene, SceneText& out, const RunOptions& options,
                   const BoundsBox& overall) {
  if (scene.nested || scene.object.members >= 2) {
    emitPovRay37ObjectTail(out, options, "   ");
    writeText(out, "}\n");
  } else if (scene.object.members == 1) {
    SceneText tail;
    if (scene.firstTextured)
      emitPovRay37ObjectTransforms(tail, options, "   ");
    else
      emitPovRay37ObjectTail(tail, options, "   ");
    writeHeldMemberAsObject(scene.object, out, options.objectName, tail.buffer);
  } else {
    // Nothing to draw: a sphere of no size, which POV-Ray takes silently.
    writeText(out, "#declare ");
    writeText(out, options.objectName);
    writeText(out, " = sphere { <0, 0, 0>, 0 }\n");
  }
  resetGroup(scene.object);
  if (options.boundingSummary) writeBoundingSummary(out, options.precision, "", overall);
}

void writeDot(PovRay37Scene& scene, SceneText& out, const RunOptions& options,
              const DotPoint& dot, DotRole) {
  if (dot.radius == 0) return;  // a dot of no size draws nothing
  scene.member.buffer.clear();
  writePovRay37Vector(scene.member, options.precision, dot.x, dot.y, dot.z);
  addNumber(scene, options.precision, dot.radius);
  // A dot that repeats the one before, as written, adds nothing to the
  // shape; in a merge the two equal surfaces would hide each other at
  // random, leaving holes.
  if (scene.member.buffer == scene.lastSphere) return;
  scene.lastSphere = scene.member.buffer;
  const bool textured = writePovRay37DotTexture(scene.member, options, dot);
  addPrimitive(scene, out, options, "sphere", textured);
}

void writeConnector(PovRay37Scene& scene, SceneText& out, const RunOptions& options,
                    const DotPoint& from, const DotPoint& to, const ConnectorShape& connector) {
  if (connector.kind == ConnectorKind::Cylinder) {
    startEnds(scene, options.precision, connector.ends, false);
    addNumber(scene, options.precision, connector.ends.baseRadius);
  } else {
    // The cone between the two circles where it touches the spheres.
    startEnds(scene, options.precision, connector.ends, true);
  }
  const bool textured = writePovRay37ConnectorTexture(
      scene.member, options, from, to, connector.ends.basePoint, connector.ends.apexPoint);
  addPrimitive(scene, out, options, connector.kind == ConnectorKind::Cylinder ? "cylinder" : "cone",
               textured);
}

void endRehearsal(PovRay37Scene& scene) {
  // The real pass starts afresh at its scene start; only the answer stays.
  scene.strandsNested = scene.filledStrands >= 2;
}

}  // namespace zelk
