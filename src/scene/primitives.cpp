/*
 * Puts scene statements together from fixed text and numbers printed at a given precision,
 * appending each piece to `out` in reading order. The transform, sphere and plane lines share
 * emitTripleLine, which leaves the statement open for its caller to close. They start without an
 * indent, so one must be written first where it is wanted; the texture functions carry their own.
 */
#include "scene/primitives.h"

namespace zelk {

namespace {

// The caller must close the angle bracket: a sphere adds its radius and a plane its distance after
// it.
void emitTripleLine(SceneText& out, std::string_view head, int precision, double x, double y,
                    double z) {
  writeText(out, head);
  writeBlankSignNumber(out, precision, x);
  writeText(out, " ");
  writeBlankSignNumber(out, precision, y);
  writeText(out, " ");
  writeBlankSignNumber(out, precision, z);
}

}  // namespace

// No brackets and no line end: the numbers are parted by single blanks, and the caller supplies
// what surrounds them.
void emitVector(SceneText& out, int precision, double x, double y, double z) {
  writePlainNumber(out, precision, x);
  writeText(out, " ");
  writePlainNumber(out, precision, y);
  writeText(out, " ");
  writePlainNumber(out, precision, z);
}

void emitBracketVector(SceneText& out, int precision, double x, double y, double z) {
  writeText(out, "<");
  writePlainNumber(out, precision, x);
  writeText(out, ", ");
  writePlainNumber(out, precision, y);
  writeText(out, ", ");
  writePlainNumber(out, precision, z);
  writeText(out, ">");
}

void emitNumber(SceneText& out, int precision, double value) {
  writePlainNumber(out, precision, value);
}

void emitIndent9(SceneText& out) { writeText(out, "         "); }

void emitIndent12(SceneText& out) { writeText(out, "            "); }

void emitTranslateLine(SceneText& out, int precision, double x, double y, double z) {
  emitTripleLine(out, "translate <", precision, x, y, z);
  writeText(out, ">\n");
}

// The blanks in the head pad it to the 11 characters of `translate <`, so that the numbers of
// stacked transforms start in the same column.
void emitScaleLine(SceneText& out, int precision, double x, double y, double z) {
  emitTripleLine(out, "scale     <", precision, x, y, z);
  writeText(out, ">\n");
}

void emitRotateLine(SceneText& out, int precision, double x, double y, double z) {
  emitTripleLine(out, "rotate    <", precision, x, y, z);
  writeText(out, ">\n");
}

void emitSphereLine(SceneText& out, int precision, double x, double y, double z, double radius) {
  emitTripleLine(out, "sphere { <", precision, x, y, z);
  writeText(out, "> ");
  writeBlankSignNumber(out, precision, radius);
  writeText(out, " }\n");
}

void emitPlaneLine(SceneText& out, int precision, double a, double b, double c, double d) {
  emitTripleLine(out, "plane { <", precision, a, b, c);
  writeText(out, "> ");
  writeBlankSignNumber(out, precision, d);
  writeText(out, " }\n");
}

// In POV-Ray `inverse` swaps the plane's inside and outside. The blank before the line end is part
// of the text.
void emitInversePlaneLine(SceneText& out, int precision, double a, double b, double c, double d) {
  emitTripleLine(out, "plane { <", precision, a, b, c);
  writeText(out, "> ");
  writeBlankSignNumber(out, precision, d);
  writeText(out, " inverse } \n");
}

// Writes names, not numbers, so the scene must declare all nine before this text is read. The
// order matters, since POV-Ray applies transforms as they are listed.
void emitPlaceholderTransforms(SceneText& out, std::string_view indent) {
  writeText(out, indent);
  writeText(out, "translate < transx1 transy1 transz1 >\n");
  writeText(out, indent);
  writeText(out, "scale     < scalex1 scaley1 scalez1 >\n");
  writeText(out, indent);
  writeText(out, "translate < transx2 transy2 transz2 >\n");
}

// The last brace closes a block that the caller has opened; the two functions below leave theirs
// open.
void emitTextureAndClose(SceneText& out, bool preTextureTransforms, std::string_view textureName) {
  if (preTextureTransforms) emitPlaceholderTransforms(out, "         ");
  writeText(out, "         texture { ");
  writeText(out, textureName);
  writeText(out, " }\n      }\n");
}

void emitTextureIndented6(SceneText& out, bool preTextureTransforms, std::string_view textureName) {
  if (preTextureTransforms) emitPlaceholderTransforms(out, "      ");
  writeText(out, "      texture { ");
  writeText(out, textureName);
  writeText(out, " }\n");
}

// The placeholders stand nine blanks in, but the texture only six.
void emitTextureMixedIndent(SceneText& out, bool preTextureTransforms,
                            std::string_view textureName) {
  if (preTextureTransforms) emitPlaceholderTransforms(out, "         ");
  writeText(out, "      texture { ");
  writeText(out, textureName);
  writeText(out, " }\n");
}

}  // namespace zelk
