#pragma once

#include <string_view>

#include "scene_text/scene_text.h"

namespace zelk {

/// The maker's notice: the last words of the header's generation line and a
/// line of the console banner. At most 45 characters, so that the generation
/// line keeps its width and ends in a blank.
inline constexpr std::string_view makersNotice = "(c) 2026 the ZELK developers";

/// The program and its version, as every scene file names them.
inline constexpr std::string_view programAndVersion = "ZELK 2.3";

/// Writes the comment block that opens every scene file: three lines framed
/// by rules, then an empty line. Every line is 81 characters wide.
void emitFileHeader(SceneText& out);

/// One rule line of the header, for languages that add a block of their own.
void emitHeaderRule(SceneText& out);

}  // namespace zelk
