/*
 * Turns vectors into POV-Ray text and supplies the fixed lines around an object. Writing and
 * comparing share one formatter, so ends found different also print differently at that precision.
 * The declarations must come before the object's tail, whose transforms use the placeholder names;
 * one option switches both.
 */
#include "raytracers/povray37_text.h"

namespace zelk {

namespace {

constexpr std::string_view textureDeclaration =
    "#ifndef (ZELK_Texture)\n"
    "   #declare ZELK_Texture = texture {\n"
    "      pigment { color rgb <0.556863, 0.419608, 0.137255> }\n"
    "      finish { ambient 0.2 diffuse 0.7 }\n"
    "   }\n"
    "#end\n\n";

// Shifts of 0 and scales of 1 leave the object unchanged until a scene declares its own values.
constexpr std::string_view placeholderDeclarations =
    "#ifndef (transx1) #declare transx1 = 0; #end\n"
    "#ifndef (transy1) #declare transy1 = 0; #end\n"
    "#ifndef (transz1) #declare transz1 = 0; #end\n\n"
    "#ifndef (transx2) #declare transx2 = 0; #end\n"
    "#ifndef (transy2) #declare transy2 = 0; #end\n"
    "#ifndef (transz2) #declare transz2 = 0; #end\n\n"
    "#ifndef (scalex1) #declare scalex1 = 1; #end\n"
    "#ifndef (scaley1) #declare scaley1 = 1; #end\n"
    "#ifndef (scalez1) #declare scalez1 = 1; #end\n\n";

}  // namespace

// The returned length alone marks the end of the text: 1, 0.5 and -2.25 at precision 2 give "<1,
// 0.5, -2.25>", 15 characters.
std::size_t formatPovRay37Vector(char* text, int precision, double x, double y, double z) {
  std::size_t length = 0;
  text[length++] = '<';
  length += formatTrimmedFixed(text + length, precision, x);
  text[length++] = ',';
  text[length++] = ' ';
  length += formatTrimmedFixed(text + length, precision, y);
  text[length++] = ',';
  text[length++] = ' ';
  length += formatTrimmedFixed(text + length, precision, z);
  text[length++] = '>';
  return length;
}

void writePovRay37Vector(SceneText& out, int precision, double x, double y, double z) {
  char text[povRay37VectorRoom];
  writeText(out, {text, formatPovRay37Vector(text, precision, x, y, z)});
}

void emitPovRay37Declarations(SceneText& out, const RunOptions& options) {
  writeText(out, textureDeclaration);
  if (options.preTextureTransforms) writeText(out, placeholderDeclarations);
}

// POV-Ray transforms also move a texture already given, so the texture comes last and keeps its
// own place and scale.
void emitPovRay37ObjectTail(SceneText& out, const RunOptions& options, std::string_view indent) {
  emitPovRay37ObjectTransforms(out, options, indent);
  writeText(out, indent);
  writeText(out, "texture { ");
  writeText(out, options.textureName);
  writeText(out, " }\n");
}

void emitPovRay37ObjectTransforms(SceneText& out, const RunOptions& options,
                                  std::string_view indent) {
  // Order matters: with -1, 3 and 5 for the x placeholders, x = 2 becomes (2 - 1) * 3 + 5 = 8.
  if (options.preTextureTransforms) {
    writeText(out, indent);
    writeText(out, "translate <transx1, transy1, transz1>\n");
    writeText(out, indent);
    writeText(out, "scale <scalex1, scaley1, scalez1>\n");
    writeText(out, indent);
    writeText(out, "translate <transx2, transy2, transz2>\n");
  }
}

// Compares text, not distance: at precision 2, 1.001 and 1.004 both print "1", while 1.004 and
// 1.006 differ.
bool endsPrintAlike(const Vector3& a, const Vector3& b, int precision) {
  char first[povRay37VectorRoom];
  char second[povRay37VectorRoom];
  return std::string_view{first, formatPovRay37Vector(first, precision, a.x, a.y, a.z)} ==
         std::string_view{second, formatPovRay37Vector(second, precision, b.x, b.y, b.z)};
}

}  // namespace zelk
