#pragma once

// Every output language in one table: its enum value, the option letters
// that choose it, its name, its row of the help screen and the extension of
// its files. The command line reads the letters and the extensions from
// here, the help screen its rows, and withLanguage
// (assembly/scene_language.h) checks that each language it writes is here.
// A new language is its writer, one value in OutputDialect, one row here
// and one case in withLanguage; the checks below refuse a table that leaves
// a language unreachable or undocumented, and the languages' end-to-end
// test wants the bytes it writes.

#include <array>
#include <cstddef>
#include <string_view>

#include "core/run_options.h"

namespace zelk {

/// What choosing a language by one of its spellings does to /pm's flag:
/// POV-Ray 3.7's two spellings set it either way, the others leave it.
enum class MergeChoice { Unchanged, Union, Merge };

/// One spelling of an option that chooses a language, in lower case as the
/// help screen shows it, without its leading '/'.
struct LanguageLetters {
  std::string_view spelling;
  MergeChoice merge = MergeChoice::Unchanged;
};

/// One output language. A help row names the spellings of its own language
/// and of those that follow it with `joinsHelpRowAbove`, as "/v | x".
struct OutputLanguage {
  OutputDialect dialect;
  std::string_view name;
  std::array<LanguageLetters, 2> letters{};  ///< unused places are empty
  std::string_view helpText{};               ///< the row's text, after its letters
  bool joinsHelpRowAbove = false;            ///< shares the help row of the one above
  /// The extension of its files, with its dot, in lower case: an output
  /// name that ends in it, in any case, chooses the language when no
  /// language option is given. Empty for a language whose files are named
  /// as any other (".pov" and ".inc" suit every scene language).
  std::string_view extension{};
  /// A whole help row (its leading line feed included) of the options that
  /// change how this language is written, shown after its language's row.
  std::string_view optionsHelpRow{};
};

inline constexpr OutputLanguage outputLanguages[] = {
    {.dialect = OutputDialect::PovRay, .name = "POV-Ray 1.0"},  // the default: no letter
    {.dialect = OutputDialect::Vivid,
     .name = "Vivid",
     .letters = {{{.spelling = "v"}}},
     .helpText = "write Vivid or PolyRay output"},
    {.dialect = OutputDialect::PolyRay,
     .name = "PolyRay",
     .letters = {{{.spelling = "x"}}},
     .joinsHelpRowAbove = true},
    {.dialect = OutputDialect::PovRay37,
     .name = "POV-Ray 3.7",
     .letters = {{{.spelling = "p", .merge = MergeChoice::Union},
                  {.spelling = "pm", .merge = MergeChoice::Merge}}},
     .helpText = "write POV-Ray 3.7 syntax, with union or merge"},
    {.dialect = OutputDialect::WavefrontObj,
     .name = "Wavefront OBJ",
     .letters = {{{.spelling = "w"}}},
     .helpText = "write a Wavefront OBJ or binary STL mesh",
     .extension = ".obj"},
    {.dialect = OutputDialect::BinaryStl,
     .name = "binary STL",
     .letters = {{{.spelling = "l"}}},
     .joinsHelpRowAbove = true,
     .extension = ".stl"},
    {.dialect = OutputDialect::BinaryGltf,
     .name = "binary glTF",
     .letters = {{{.spelling = "g"}}},
     .helpText = "write a binary glTF (.glb) or binary PLY mesh",
     .extension = ".glb",
     .optionsHelpRow =
         "\n: /gi | gz  : glTF: spheres shared as instances | meshopt-compressed        :"},
    {.dialect = OutputDialect::BinaryPly,
     .name = "binary PLY",
     .letters = {{{.spelling = "y"}}},
     .joinsHelpRowAbove = true,
     .extension = ".ply"},
    {.dialect = OutputDialect::ThreeMf,
     .name = "3MF",
     .letters = {{{.spelling = "3mf"}}},
     .helpText = "write a 3MF package for slicers (3D printing)",
     .extension = ".3mf"},
};

/// The help screen's columns: ": " then the letters in `helpLetterColumn`
/// places, ": ", the text in `helpTextColumn` places and ":", 77 in all.
inline constexpr std::size_t helpLetterColumn = 10;
inline constexpr std::size_t helpTextColumn = 62;

/// The first letters of the options that are not languages: a language's
/// spelling must start with none of them, or the other option would take it.
inline constexpr std::string_view otherOptionLetters = "ionftrascmdbkh?^q";
/// The precisions: a digit alone, so that only a spelling of one digit
/// would meet one.
inline constexpr std::string_view precisionLetters = "0123456789";
/// The longest spelling: as many characters as the option's first ones.
inline constexpr std::size_t longestSpelling = 3;

/// The letters of a help row opening at `row`: "/v | x".
constexpr std::size_t helpLettersLength(std::size_t row) {
  std::size_t length = 0;
  for (std::size_t at = row; at < std::size(outputLanguages); ++at) {
    if (at != row && !outputLanguages[at].joinsHelpRowAbove) break;
    for (const LanguageLetters& letters : outputLanguages[at].letters) {
      if (letters.spelling.empty()) continue;
      length += (length == 0 ? 1 : 3) + letters.spelling.size();  // "/" or " | "
    }
  }
  return length;
}

/// The table is whole and consistent: each enum value once, at its own
/// index; every language but the default has letters and a help row; no
/// two spellings alike; every spelling lower case and clear of the other
/// options; every row fits its columns; every extension a dot and lower
/// case letters and digits, none twice.
consteval bool languagesTableHolds() {
  constexpr std::size_t count = std::size(outputLanguages);
  for (std::size_t at = 0; at < count; ++at) {
    const OutputLanguage& language = outputLanguages[at];
    if (static_cast<std::size_t>(language.dialect) != at || language.name.empty()) return false;
    const bool isDefault = language.dialect == defaultDialect;
    if (language.letters[0].spelling.empty() != isDefault) return false;
    const bool hasHelpRow = !language.helpText.empty() || language.joinsHelpRowAbove;
    if (hasHelpRow == isDefault) return false;
    if (!language.helpText.empty() && language.joinsHelpRowAbove) return false;
    if (language.joinsHelpRowAbove &&
        (at == 0 || outputLanguages[at - 1].letters[0].spelling.empty()))
      return false;
    if (!language.helpText.empty() &&
        (language.helpText.size() > helpTextColumn || helpLettersLength(at) > helpLetterColumn))
      return false;
    if (!language.extension.empty()) {
      if (language.extension.size() < 2 || language.extension[0] != '.') return false;
      for (char c : language.extension.substr(1))
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
      for (std::size_t other = 0; other < at; ++other)
        if (outputLanguages[other].extension == language.extension) return false;
    }
    if (!language.optionsHelpRow.empty() &&
        (language.optionsHelpRow.size() != 1 + 2 + helpLetterColumn + 2 + helpTextColumn + 1 ||
         isDefault))
      return false;
    for (const LanguageLetters& letters : language.letters) {
      if (letters.spelling.empty()) continue;
      if (letters.spelling.size() > longestSpelling) return false;
      for (char c : letters.spelling)
        if (c >= 'A' && c <= 'Z') return false;
      if (otherOptionLetters.find(letters.spelling[0]) != std::string_view::npos) return false;
      if (letters.spelling.size() == 1 &&
          precisionLetters.find(letters.spelling[0]) != std::string_view::npos)
        return false;
      for (std::size_t other = 0; other < count; ++other)
        for (const LanguageLetters& them : outputLanguages[other].letters)
          if (&them != &letters && them.spelling == letters.spelling) return false;
    }
  }
  return true;
}
static_assert(languagesTableHolds(), "the languages table is incomplete or inconsistent");

/// True when `dialect` has its row in the table (withLanguage checks each
/// language it writes by this).
constexpr bool isListedLanguage(OutputDialect dialect) {
  const auto at = static_cast<std::size_t>(dialect);
  return at < std::size(outputLanguages) && outputLanguages[at].dialect == dialect;
}

}  // namespace zelk
