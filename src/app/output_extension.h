#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/run_options.h"

namespace zelk {

/// The language whose files the output name's extension marks, as the
/// languages table gives them (".obj", ".stl", ".glb", ".ply"), in any case;
/// none for ".pov", ".inc" and every other name, which suit any scene
/// language.
std::optional<OutputDialect> languageOfOutputName(std::string_view outputName);

/// Without a language option the output name chooses the language by its
/// extension, so that "/o x.glb" writes glTF; a language option always wins.
/// Only the default language has no option, so a run still in it was given
/// none.
void chooseLanguageByOutputName(RunOptions& options);

/// The warning for a language option whose output name has the extension
/// of another language ("/l /o x.glb"), as the console shows it; nothing
/// when the name suits the language.
std::optional<std::string> outputNameMismatchWarning(const RunOptions& options);

}  // namespace zelk
