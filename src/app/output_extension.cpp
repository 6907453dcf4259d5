/*
 * Matches the end of the output name against the extensions in the languages table, then uses the
 * result either to replace a default dialect or to word a warning when the dialect differs. The
 * choice has to run before the warning, or a run still in the default language would be warned
 * instead of switched.
 */
#include "app/output_extension.h"

#include "core/output_languages.h"
#include "core/shown_text.h"

namespace zelk {

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

/// True when `name` ends in `extension` (lower case) in any case, after a
/// file name of at least one character.
bool endsInExtension(std::string_view name, std::string_view extension) {
  if (name.size() <= extension.size()) return false;
  const std::string_view tail = name.substr(name.size() - extension.size());
  // Only the name's side is lowered, so an extension with a capital in the table would never
  // match.
  for (std::size_t at = 0; at < tail.size(); ++at)
    if (lower(tail[at]) != extension[at]) return false;
  // "out/.obj" is refused here: its last part is the bare extension, with no file name before it.
  return name[name.size() - extension.size() - 1] != '/';
}

}  // namespace

std::optional<OutputDialect> languageOfOutputName(std::string_view outputName) {
  for (const OutputLanguage& language : outputLanguages)
    if (!language.extension.empty() && endsInExtension(outputName, language.extension))
      return language.dialect;
  return std::nullopt;
}

void chooseLanguageByOutputName(RunOptions& options) {
  if (options.dialect != defaultDialect) return;
  if (const auto marked = languageOfOutputName(options.outputName)) options.dialect = *marked;
}

std::optional<std::string> outputNameMismatchWarning(const RunOptions& options) {
  const auto marked = languageOfOutputName(options.outputName);
  if (!marked || *marked == options.dialect) return std::nullopt;
  std::string text = "\nZELK WARN: the output name \"";
  text += showName(options.outputName);
  text += "\" has the extension of ";
  // The dialect's value is the row index, so the table's rows must keep the order of the
  // enumerators.
  text += outputLanguages[static_cast<std::size_t>(*marked)].name;
  text += ", but ";
  text += outputLanguages[static_cast<std::size_t>(options.dialect)].name;
  text += " is written\n";
  return text;
}

}  // namespace zelk
