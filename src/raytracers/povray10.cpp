/*
 * Writes the declared object as nested blocks whose opening and closing braces lie in different
 * functions, so the calls must come in order. The scene start opens the declaration and also the
 * first strand; writeStrandStart opens only a strand that follows another. Each strand end closes
 * one strand after its texture and bounds, and the scene end closes the outer composite if there
 * is one. Dots written in between either carry their own texture or take the one of the strand's
 * union.
 */
#include "raytracers/povray10.h"

#include "scene_text/file_header.h"
#include "raytracers/primitives.h"

namespace zelk {

namespace {

// One literal for the whole prelude; the uneven indentation is the
// declarations' own.
constexpr std::string_view povRayPrelude =
    "#declare ZELK_Texture =\n"
    "    texture {\n"
    "       color red 0.556863 green 0.419608 blue 0.137255\n"
    "       ambient 0.2\n"
    "       diffuse 0.7\n"
    "    }\n\n"
    "#declare Dot =\n"
    "    quadric {\n"
    "       < 1 1 1 >\n"
    "       < 0 0 0 >\n"
    "       < 0 0 0 > -1\n"
    "    }\n\n"
    "#declare Connector_1 = \n"
    "   object {\n"
    "      quadric {\n"
    "         < 0 1 1 >\n"
    "         < 0 0 0 >\n"
    "         < 0 0 0 > -1\n"
    "      }\n"
    "      clipped_by {\n"
    "         plane { < 1 0 0 > 1 }\n"
    "         plane { <-1 0 0 > 0 }\n"
    "      }\n"
    "   }\n\n"
    "#declare Connector_2 =\n"
    "   quadric {\n"
    "      < 1 -1 1 >\n"
    "      < 0  0 0 >\n"
    "      < 0  0 0 > 0\n"
    "      rotate < 0 0 90 >\n"
    "   }\n\n"
    "#declare transx1 = 0\n"
    "#declare transy1 = 0\n"
    "#declare transz1 = 0\n\n"
    "#declare transx2 = 0\n"
    "#declare transy2 = 0\n"
    "#declare transz2 = 0\n\n"
    "#declare scalex1 = 1\n"
    "#declare scaley1 = 1\n"
    "#declare scalez1 = 1\n\n"
    "/*----------------------------------------------------------------------------*/\n\n";

/// "   composite {\n", or under /so the strand's object and union.
void openStrand(SceneText& out, const RunOptions& options) {
  // The spheres-only form opens two levels, the other form one; writeStrandEnd closes the extra
  // level under the same option, so the two must change together.
  writeText(out, options.spheresOnly ? "   object {\n      union {\n" : "   composite {\n");
}

}  // namespace

void emitPovRay10Prelude(SceneText& out) { writeText(out, povRayPrelude); }

void emitPovRay10Dot(SceneText& out, const RunOptions& options, const DotPoint& dot,
                     bool wrapped) {
  const int precision = options.precision;
  // Returns before the object block is opened, so a skipped dot leaves no empty block behind. A
  // sphere primitive of radius 0 is still written.
  if (!options.useSpherePrimitives && dot.radius == 0) return;
  if (wrapped) writeText(out, "      object {\n");
  if (options.useSpherePrimitives) {
    emitIndent9(out);
    emitSphereLine(out, precision, dot.x, dot.y, dot.z, dot.radius);
  } else {
    writeText(out, "         quadric {\n");
    writeText(out, "            Dot\n");
    // Identity transforms are left out; the tests are on the stored values.
    if (dot.radius != 1) {
      emitIndent12(out);
      emitScaleLine(out, precision, dot.radius, dot.radius, dot.radius);
    }
    // The move has to follow the scale, since transforms apply in the order written: a dot of
    // radius 2 at x = 5 stays centred on 5, while the other order would carry its centre to 10.
    if (dot.x != 0 || dot.y != 0 || dot.z != 0) {
      emitIndent12(out);
      emitTranslateLine(out, precision, dot.x, dot.y, dot.z);
    }
    writeText(out, "         }\n");
  }
  // An unwrapped dot gets no texture here; writeStrandEnd gives one to the whole union.
  if (wrapped) emitTextureAndClose(out, options.preTextureTransforms, options.textureName);
}

void writeSceneStart(PovRay10Scene& scene, SceneText& out, const RunOptions& options,
                     const SceneFacts& facts) {
  // Kept for writeSceneEnd, which is not handed the facts and must know whether an outer brace is
  // open.
  scene.hasBlankLines = facts.hasBlankLines;
  emitFileHeader(out);
  if (!options.noDeclarations) emitPovRay10Prelude(out);
  writeText(out, "#declare ");
  writeText(out, options.objectName);
  // Without blank lines the only strand's own block is the declared value, so no outer brace is
  // opened.
  writeText(out, scene.hasBlankLines ? " = composite {\n" : " = \n");
  openStrand(out, options);
}

void writeStrandStart(PovRay10Scene&, SceneText& out, const RunOptions& options) {
  openStrand(out, options);
}

void writeStrandEnd(PovRay10Scene&, SceneText& out, const RunOptions& options,
                    const BoundsBox& strand, bool lastStrand) {
  if (options.spheresOnly) {
    writeText(out, "      }\n");
    // The two calls differ only in the indent of the placeholder transforms; without those the
    // text is the same.
    if (lastStrand)
      emitTextureMixedIndent(out, options.preTextureTransforms, options.textureName);
    else
      emitTextureIndented6(out, options.preTextureTransforms, options.textureName);
  }
  emitBoundingVolume(out, options, true, strand);
  writeText(out, "   }\n\n");
}

void writeSceneEnd(PovRay10Scene& scene, SceneText& out, const RunOptions& options,
                   const BoundsBox& overall) {
  // With a single strand, its strand end has already written the bounds and closed the
  // declaration.
  if (!scene.hasBlankLines) return;
  emitBoundingVolume(out, options, false, overall);
  writeText(out, "}\n");
}

void writeDot(PovRay10Scene&, SceneText& out, const RunOptions& options, const DotPoint& dot,
              DotRole role) {
  // Under /so the dots sit bare in the strand's union, except that a new
  // strand's first quadric dot keeps its own object block.
  bool wrapped = !options.spheresOnly;
  if (role == DotRole::FirstOfStrand && !options.useSpherePrimitives) wrapped = true;
  emitPovRay10Dot(out, options, dot, wrapped);
}

}  // namespace zelk
