#include "app/output_extension.h"

#include "core/shown_text.h"

namespace zelk {

namespace {

/// The languages that an extension marks, and the names the warning gives
/// them.
struct LanguageExtension {
  OutputDialect dialect;
  std::string_view extension;  ///< with its dot, lower case
};

constexpr LanguageExtension languageExtensions[] = {
    {OutputDialect::WavefrontObj, ".obj"},
    {OutputDialect::BinaryStl, ".stl"},
    {OutputDialect::BinaryGltf, ".glb"},
    {OutputDialect::BinaryPly, ".ply"},
};

/// The language's name as messages give it.
std::string_view languageName(OutputDialect dialect) {
  switch (dialect) {
    case OutputDialect::PovRay: return "POV-Ray 1.0";
    case OutputDialect::Vivid: return "Vivid";
    case OutputDialect::PolyRay: return "PolyRay";
    case OutputDialect::PovRay37: return "POV-Ray 3.7";
    case OutputDialect::WavefrontObj: return "Wavefront OBJ";
    case OutputDialect::BinaryStl: return "binary STL";
    case OutputDialect::BinaryGltf: return "binary glTF";
    case OutputDialect::BinaryPly: return "binary PLY";
  }
  return "POV-Ray 1.0";
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

/// True when `name` ends in `extension` (lower case) in any case, after a
/// file name of at least one character.
bool endsInExtension(std::string_view name, std::string_view extension) {
  if (name.size() <= extension.size()) return false;
  const std::string_view tail = name.substr(name.size() - extension.size());
  for (std::size_t at = 0; at < tail.size(); ++at)
    if (lower(tail[at]) != extension[at]) return false;
  return name[name.size() - extension.size() - 1] != '/';
}

}  // namespace

std::optional<OutputDialect> languageOfOutputName(std::string_view outputName) {
  for (const LanguageExtension& entry : languageExtensions)
    if (endsInExtension(outputName, entry.extension)) return entry.dialect;
  return std::nullopt;
}

void chooseLanguageByOutputName(RunOptions& options) {
  if (options.dialect != RunOptions{}.dialect) return;
  if (const auto marked = languageOfOutputName(options.outputName)) options.dialect = *marked;
}

std::optional<std::string> outputNameMismatchWarning(const RunOptions& options) {
  const auto marked = languageOfOutputName(options.outputName);
  if (!marked || *marked == options.dialect) return std::nullopt;
  std::string text = "\nZELK WARN: the output name \"";
  text += showInputText(options.outputName);
  text += "\" has the extension of ";
  text += languageName(*marked);
  text += ", but ";
  text += languageName(options.dialect);
  text += " is written\n";
  return text;
}

}  // namespace zelk
