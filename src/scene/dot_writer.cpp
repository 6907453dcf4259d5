/*
 * Writes one dot as a sphere in the language the options choose. emitDot picks the writer by
 * dialect and hands on only what that language needs: `wrapped` matters to POV-Ray alone,
 * `isFirstDot` to PolyRay alone.
 */
#include "scene/dot_writer.h"

#include "scene/primitives.h"

namespace zelk {

namespace {

// When wrapped, the dot gets an object block of its own, which the texture call at the end closes;
// otherwise neither the opening nor the texture is written, and the caller's text has to supply
// what surrounds it.
void emitPovRayDot(SceneText& out, const RunOptions& options, const DotPoint& dot, bool wrapped) {
  const int precision = options.precision;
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
      // The scale has to come before the translation: in the other order a dot of radius 2 at x =
      // 3 would land at x = 6.
      emitScaleLine(out, precision, dot.radius, dot.radius, dot.radius);
    }
    if (dot.x != 0 || dot.y != 0 || dot.z != 0) {
      emitIndent12(out);
      emitTranslateLine(out, precision, dot.x, dot.y, dot.z);
    }
    writeText(out, "         }\n");
  }
  if (wrapped) emitTextureAndClose(out, options.preTextureTransforms, options.textureName);
}

void emitVividDot(SceneText& out, const RunOptions& options, const DotPoint& dot) {
  writeText(out, "sphere = { center = ");
  // Height goes second here, as in the cone statement: (1, 2, 3) is written 1, 3, 2.
  emitVector(out, options.precision, dot.x, dot.z, dot.y);
  writeText(out, "; radius = ");
  emitNumber(out, options.precision, dot.radius);
  writeText(out, "; }\n");
}

void emitPolyRayDot(SceneText& out, const RunOptions& options, const DotPoint& dot,
                    bool isFirstDot) {
  writeText(out, "object { sphere ");
  emitBracketVector(out, options.precision, dot.x, dot.y, dot.z);
  writeText(out, ", ");
  emitNumber(out, options.precision, dot.radius);
  // The first dot names the run's texture itself; later ones refer to ZELK_Texture.
  if (isFirstDot) {
    writeText(out, " ");
    writeText(out, options.textureName);
    writeText(out, " ZELK_Transform");
  } else {
    writeText(out, " ZELK_Texture ZELK_Transform");
  }
  writeText(out, " }\n");
}

}  // namespace

void emitDot(SceneText& out, const RunOptions& options, const DotPoint& dot, bool wrapped,
             bool isFirstDot) {
  switch (options.dialect) {
    case OutputDialect::PovRay:
      emitPovRayDot(out, options, dot, wrapped);
      break;
    case OutputDialect::Vivid:
      emitVividDot(out, options, dot);
      break;
    case OutputDialect::PolyRay:
      emitPolyRayDot(out, options, dot, isFirstDot);
      break;
  }
}

}  // namespace zelk
