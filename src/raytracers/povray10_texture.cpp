/*
 * Writes the texture lines that end an object or a strand's union, with the placeholder transforms
 * ahead of them on request. The three texture functions differ in their indents and in whether
 * they also close the object's brace.
 */
#include <cstring>

#include "raytracers/povray10.h"

namespace zelk {

// The order lets a scale work about a chosen point: with transx1 = -5, scalex1 = 2 and transx2 =
// 5, x = 5 stays put and x = 6 goes to 7. The prelude's zeros and ones change nothing.
void emitPlaceholderTransforms(SceneText& out, std::string_view indent) {
  writeText(out, indent);
  writeText(out, "translate < transx1 transy1 transz1 >\n");
  writeText(out, indent);
  writeText(out, "scale     < scalex1 scaley1 scalez1 >\n");
  writeText(out, indent);
  writeText(out, "translate < transx2 transy2 transz2 >\n");
}

void emitTextureAndClose(SceneText& out, bool preTextureTransforms, std::string_view textureName) {
  if (preTextureTransforms) emitPlaceholderTransforms(out, "         ");
  // Every dot and connector ends here: the two lines go out in one piece
  // unless the texture name is too long for the line buffer.
  constexpr std::string_view head = "         texture { ";
  constexpr std::string_view tail = " }\n      }\n";
  char line[1700];
  // The 64 spare bytes must cover head and tail, which take 19 + 11 = 30, so the longest name
  // copied, 1636 bytes, fills 1666 of the 1700.
  if (textureName.size() > sizeof line - 64) {
    writeText(out, head);
    writeText(out, textureName);
    writeText(out, tail);
    return;
  }
  std::size_t length = 0;
  for (std::string_view piece : {head, textureName, tail}) {
    std::memcpy(line + length, piece.data(), piece.size());
    length += piece.size();
  }
  writeText(out, {line, length});
}

void emitTextureIndented6(SceneText& out, bool preTextureTransforms, std::string_view textureName) {
  if (preTextureTransforms) emitPlaceholderTransforms(out, "      ");
  writeText(out, "      texture { ");
  writeText(out, textureName);
  writeText(out, " }\n");
}

void emitTextureMixedIndent(SceneText& out, bool preTextureTransforms,
                            std::string_view textureName) {
  if (preTextureTransforms) emitPlaceholderTransforms(out, "         ");
  writeText(out, "      texture { ");
  writeText(out, textureName);
  writeText(out, " }\n");
}

}  // namespace zelk
