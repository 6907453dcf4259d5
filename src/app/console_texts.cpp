#include "app/console_texts.h"

#include <cstddef>
#include <iterator>
#include <string_view>

#include "core/output_languages.h"
#include "scene_text/file_header.h"

namespace zelk {

namespace {

/// What the program does, in one line, under the maker's notice (which the
/// scene file header carries too).
constexpr std::string_view taglineNotice = "Dots in, spheres and cones out.";

/// The option box, line by line, up to the rows of the output languages;
/// each line after the first brings its own leading line feed, because the
/// banner already ends with one. The percent sign in the fudge line is
/// printed once.
constexpr std::string_view optionBoxBeforeLanguages[] = {
    ": ------------------------------------------------------------------------- :",
    "\n: Syntax: ZELK [options (see below)]                                        :",
    "\n: ------------------------------------------------------------------------- :",
    "\n: /iinfile  : input filename:        default - ZELK.ZLK                     :",
    "\n: /swc      : read the input as SWC (neuron morphology)                     :",
    "\n: /ooutfile : output filename:       default - ZELK.POV                     :",
    "\n: /nobjname : object/composite name: default - YourThing                    :",
    "\n: /ttexture : texture name           default - ZELK_Texture                 :",
    "\n: /s        : use Sphere primitives instead of quadric spheres              :",
    "\n: /c        : Connect first and final dots                                  :",
    "\n: /k[#]     : smooth tube: a spline through the dots, tolerance #           :",
    "\n: /m        : create multiple autonomous composites                         :",
    "\n: /#        : precision value of output - default = 6 decimal places        :",
    "\n: /f#       : bounding Fudge factor - default = 0 % of primary bound value  :",
};

/// The rest of the box, after the rows of the output languages.
constexpr std::string_view optionBoxAfterLanguages[] = {
    "\n: /r#       : mesh Resolution: segments around a circle - default = 24      :",
    "\n: /a#       : mesh chord tolerance: segments follow each radius             :",
    "\n: /u[size]  : one watertight solid per object, voxel size in file units     :",
    "\n: /so | co  : generate Spheres or Connectors Only                           :",
    "\n: /d        : do not include ZELK #declar-ations in output                  :",
    "\n: /b        : include bounding summary in output                            :",
    "\n: /bs       : use spheres/quadric spheres for bounding; default - boxes     :",
    "\n: /c1       : generate cylindrical connectors only                          :",
    "\n: /sc       : add pre-texture-application transforms                        :",
    "\n: /q        : quiet: only warnings and errors on the console                :",
    "\n: more      : man zelk: ZELK 2 language, /^, /i - and /o -, --version       :",
};

/// Appends `text` and blanks up to `width` characters.
void appendPadded(std::string& line, std::string_view text, std::size_t width) {
  line += text;
  line.append(width - text.size(), ' ');
}

/// The languages' rows of the box, from the languages table: a row's
/// spellings ("/v | x") and its text, each padded to its column.
void appendLanguageRows(std::string& text) {
  for (std::size_t row = 0; row < std::size(outputLanguages); ++row) {
    if (outputLanguages[row].helpText.empty()) continue;
    std::string letters;
    std::string optionRows;
    for (std::size_t at = row; at < std::size(outputLanguages); ++at) {
      if (at != row && !outputLanguages[at].joinsHelpRowAbove) break;
      for (const LanguageLetters& spelling : outputLanguages[at].letters) {
        if (spelling.spelling.empty()) continue;
        letters += letters.empty() ? "/" : " | ";
        letters += spelling.spelling;
      }
      optionRows += outputLanguages[at].optionsHelpRow;
    }
    text += "\n: ";
    appendPadded(text, letters, helpLetterColumn);
    text += ": ";
    appendPadded(text, outputLanguages[row].helpText, helpTextColumn);
    text += ":";
    text += optionRows;
  }
}

}  // namespace

std::string bannerText() {
  std::string text = "\n  Zelkon [ZELK] 2.3";
  text += "\n  ";
  text += makersNotice;
  text += "\n  ";
  text += taglineNotice;
  text += "\n";
  return text;
}

std::string helpScreenText() {
  std::string text = bannerText();
  for (std::string_view line : optionBoxBeforeLanguages) {
    text += line;
  }
  appendLanguageRows(text);
  for (std::string_view line : optionBoxAfterLanguages) {
    text += line;
  }
  text += "\n";
  return text;
}

std::string versionText() {
  std::string text(programAndVersion);
  text += "  ";
  text += makersNotice;
  text += "\n";
  return text;
}

}  // namespace zelk
