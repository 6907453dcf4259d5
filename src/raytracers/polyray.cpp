/*
 * Writes a scene as a flat list of one-line objects, with no nesting and nothing carried from one
 * call to the next. The scene start puts out the header, the note and, unless declarations are
 * turned off, the prelude with the names the objects refer to. After that each dot becomes a
 * sphere and each connector a cone, and every one ends with the run's texture name and
 * `ZELK_Transform`.
 */
#include "raytracers/polyray.h"

#include <string_view>

#include "scene_text/file_header.h"
#include "raytracers/primitives.h"

namespace zelk {

namespace {

// The name `ZELK_Transform` is repeated in the text of emitPolyRayCone and writeDot, so a change
// of name has to be made in all three. Its zero translation leaves objects where their coordinates
// put them.
constexpr std::string_view polyRayPrelude =
    "define ZELK_Texture\n"
    "   texture {\n"
    "      surface {\n"
    "         color <0.556863, 0.419608, 0.137255>\n"
    "         ambient   0.0\n"
    "         diffuse   0.6\n"
    "         specular  1.0\n"
    "         microfacet Phong 3\n"
    "      }\n"
    "   }\n\n"
    "define ZELK_Transform\n"
    "   transform { translate <0, 0, 0> }\n\n";

}  // namespace

void emitPolyRayHeaderNote(SceneText& out) {
  emitHeaderRule(out);
  writeText(out, "// If you are using a version of PolyRay prior to 1.4, you will need to"
                 "          \n");
  writeText(out, "// delete these comment lines and remove all references to ZELK_Tranform."
                 "        \n");
  emitHeaderRule(out);
  writeText(out, "\n");
}

void emitPolyRayPrelude(SceneText& out) { writeText(out, polyRayPrelude); }

// The order is base point, base radius, apex point, apex radius. Equal radii give a straight tube,
// which is how cylinders are written too.
void emitPolyRayCone(SceneText& out, const RunOptions& options, const ConeEnds& ends) {
  const int precision = options.precision;
  writeText(out, "object { cone ");
  emitBracketVector(out, precision, ends.basePoint.x, ends.basePoint.y, ends.basePoint.z);
  writeText(out, ", ");
  emitNumber(out, precision, ends.baseRadius);
  writeText(out, ", ");
  emitBracketVector(out, precision, ends.apexPoint.x, ends.apexPoint.y, ends.apexPoint.z);
  writeText(out, ", ");
  emitNumber(out, precision, ends.apexRadius);
  writeText(out, " ");
  writeText(out, options.textureName);
  writeText(out, " ZELK_Transform ");
  writeText(out, " }\n");
}

void writeSceneStart(PolyRayScene&, SceneText& out, const RunOptions& options,
                     const SceneFacts&) {
  emitFileHeader(out);
  emitPolyRayHeaderNote(out);
  // Without the prelude the objects still name `ZELK_Transform` and the texture, so the scene then
  // depends on definitions from elsewhere.
  if (!options.noDeclarations) emitPolyRayPrelude(out);
}

void writeDot(PolyRayScene&, SceneText& out, const RunOptions& options, const DotPoint& dot,
              DotRole) {
  // Every dot names the run's texture, as the connectors do.
  writeText(out, "object { sphere ");
  emitBracketVector(out, options.precision, dot.x, dot.y, dot.z);
  writeText(out, ", ");
  emitNumber(out, options.precision, dot.radius);
  writeText(out, " ");
  writeText(out, options.textureName);
  writeText(out, " ZELK_Transform }\n");
}

void writeConnector(PolyRayScene&, SceneText& out, const RunOptions& options,
                    const DotPoint& from, const DotPoint& to, const ConnectorShape& connector) {
  // Kept on purpose: a straight cone carries each dot's own centre and
  // radius, so under /c1 its apex has the second dot's radius.
  if (connector.kind == ConnectorKind::Cylinder)
    emitPolyRayCone(out, options,
                    {{from.x, from.y, from.z}, from.radius, {to.x, to.y, to.z}, to.radius});
  else
    emitPolyRayCone(out, options, connector.ends);
}

}  // namespace zelk
