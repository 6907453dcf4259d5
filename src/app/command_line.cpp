#include "app/command_line.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "app/console_texts.h"
#include "app/option_checks.h"
#include "app/output_extension.h"
#include "app/positive_decimal.h"
#include "core/output_languages.h"
#include "core/run_error.h"
#include "core/shown_text.h"

namespace zelk {

namespace {

/// Upper case for ASCII letters only, so that the locale cannot change which
/// option a character selects.
char foldToUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

/// The C whitespace set, skipped in front of a number.
bool isLeadingBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

/// A whole number as the value options give it: blanks, an optional sign,
/// then decimal digits up to the first other character; no digits give 0.
/// The magnitude saturates at the 64-bit limit of its side instead of
/// wrapping; `negative` tells the sign.
std::uint64_t readWholeNumber(std::string_view text, bool& negative) {
  std::size_t at = 0;
  while (at < text.size() && isLeadingBlank(text[at])) {
    ++at;
  }
  negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  // The magnitude is kept unsigned; its limit is that of the signed integer
  // on the chosen side.
  const std::uint64_t limit =
      static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (negative ? 1U : 0U);
  std::uint64_t magnitude = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    const auto digit = static_cast<std::uint64_t>(text[at] - '0');
    if (magnitude > (limit - digit) / 10U) {
      magnitude = limit;
    } else {
      magnitude = magnitude * 10U + digit;
    }
  }
  return magnitude;
}

/// The fudge value: the absolute value of the whole number, so the 64-bit
/// minimum gives 2^63 without overflowing.
double readFudgeValue(std::string_view text) {
  bool negative = false;
  return static_cast<double>(readWholeNumber(text, negative));
}

/// The mesh resolution: the whole number with its sign, saturated.
long long readMeshResolution(std::string_view text) {
  bool negative = false;
  const std::uint64_t magnitude = readWholeNumber(text, negative);
  if (!negative) return static_cast<long long>(magnitude);
  if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
    return std::numeric_limits<long long>::min();
  return -static_cast<long long>(magnitude);
}

/// True when the option (without its '/' or '-') is this spelling of a
/// language: a one-letter spelling alone, a longer one as the option's
/// first characters.
bool spellsLanguage(std::string_view spelling, std::string_view option) {
  if (spelling.empty() || option.size() < spelling.size()) return false;
  if (spelling.size() == 1 && option.size() > 1) return false;
  for (std::size_t at = 0; at < spelling.size(); ++at)
    if (foldToUpper(option[at]) != foldToUpper(spelling[at])) return false;
  return true;
}

/// Chooses the language that the option spells, as the languages table
/// lists them; false when it spells none.
bool applyLanguageOption(RunOptions& options, std::string_view option) {
  for (const OutputLanguage& language : outputLanguages) {
    for (const LanguageLetters& letters : language.letters) {
      if (!spellsLanguage(letters.spelling, option)) continue;
      options.dialect = language.dialect;
      switch (letters.merge) {
        case MergeChoice::Unchanged: break;
        case MergeChoice::Union: options.mergeObjects = false; break;
        case MergeChoice::Merge: options.mergeObjects = true; break;
      }
      return true;
    }
  }
  return false;
}

/// Sets the flag, precision or dialect that a flag option selects. The second
/// character picks between the one-letter and the two-letter option of the
/// same first letter; later characters are ignored. False for anything the
/// options do not list.
bool applyFlagOption(RunOptions& options, std::string_view option, char first, bool hasSecond,
                     char second) {
  if (applyLanguageOption(options, option)) return true;
  switch (first) {
    case 'G':
      // /gi and /gz write glTF, as /g does, and change how; they combine.
      if (second == 'I') {
        options.gltfInstances = true;
      } else if (second == 'Z') {
        options.gltfCompressed = true;
      } else {
        return false;
      }
      options.dialect = OutputDialect::BinaryGltf;
      return true;
    case 'S':
      if (!hasSecond) {
        options.useSpherePrimitives = true;
      } else if (second == 'C') {
        options.preTextureTransforms = true;
      } else if (second == 'O') {
        options.spheresOnly = true;
      } else if (second == 'W') {
        options.swcInput = true;
      } else {
        return false;
      }
      return true;
    case 'C':
      if (!hasSecond) {
        options.closeLoop = true;
      } else if (second == '1') {
        options.cylindersOnly = true;
      } else if (second == 'O') {
        options.connectorsOnly = true;
      } else {
        return false;
      }
      return true;
    case 'B':
      if (!hasSecond) {
        options.boundingSummary = true;
      } else if (second == 'S') {
        options.sphereBounds = true;
      } else {
        return false;
      }
      return true;
    default:
      break;
  }
  // The rest stand alone.
  if (hasSecond) {
    return false;
  }
  switch (first) {
    case 'D': options.noDeclarations = true; return true;
    case 'M': options.multipleComposites = true; return true;
    case '^': options.quiet = true; return true;
    case 'Q': options.quiet = true; options.hidesProgress = true; return true;
    default: break;
  }
  // A precision is one digit alone.
  if (first >= '0' && first <= '9') {
    options.precision = first - '0';
    return true;
  }
  return false;
}

/// The help screen, then the argument as typed, prefix and case included,
/// shown safely.
[[noreturn]] void rejectInvalidOption(std::string_view argument) {
  std::string message = helpScreenText();
  message += "ZELK ERR: Invalid option: ";
  message += showName(argument);
  message += "\n";
  throw RunError{message};
}

/// A value option at the end of the line: the help screen, then the option's
/// message.
[[noreturn]] void rejectMissingValue(std::string_view message) {
  throw RunError{helpScreenText() + std::string(message) + "\n"};
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine commandLine;
  RunOptions& options = commandLine.options;
  ValueFaults faults;
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    // An argument ends at its first NUL, as it does when it comes from the
    // process's argument vector.
    const std::string_view argument(arguments[index].c_str());
    // The long forms people try first; spelled exactly so.
    if (argument == "--help" || argument == "--version") {
      commandLine.request = argument == "--help" ? CommandRequest::Help : CommandRequest::Version;
      return commandLine;
    }
    std::string_view option = argument;
    if (!option.empty() && (option.front() == '-' || option.front() == '/')) {
      option.remove_prefix(1);
    }
    if (option.empty()) {
      rejectInvalidOption(argument);
    }
    const char first = foldToUpper(option[0]);
    const bool hasSecond = option.size() > 1;
    const char second = hasSecond ? foldToUpper(option[1]) : '\0';
    if ((first == 'H' || first == '?') && !hasSecond) {
      commandLine.request = CommandRequest::Help;
      return commandLine;
    }

    // A value option takes the rest of its argument, or else the whole next
    // argument, unexamined.
    const char* missing = nullptr;
    std::string* name = nullptr;
    bool resolution = false;
    bool tolerance = false;
    switch (first) {
      case 'I': missing = "ZELK ERR: Missing input filename"; name = &options.inputName; break;
      case 'O': missing = "ZELK ERR: Missing output filename"; name = &options.outputName; break;
      case 'N': missing = "ZELK ERR: Missing object name"; name = &options.objectName; break;
      case 'T': missing = "ZELK ERR: Missing texture name"; name = &options.textureName; break;
      case 'F': missing = "ZELK ERR: Missing fudge value"; break;
      case 'R': missing = "ZELK ERR: Missing mesh resolution"; resolution = true; break;
      case 'A': missing = "ZELK ERR: Missing mesh tolerance"; tolerance = true; break;
      default: break;
    }
    if (missing != nullptr) {
      std::string_view value;
      if (hasSecond) {
        value = option.substr(1);
      } else if (index + 1 < arguments.size()) {
        ++index;
        value = std::string_view(arguments[index].c_str());
      } else {
        rejectMissingValue(missing);
      }
      if (name != nullptr) {
        *name = std::string(value);
      } else if (resolution) {
        options.meshResolution = readMeshResolution(value);
      } else if (tolerance) {
        const std::optional<double> read = readPositiveDecimal(value);
        faults.meshTolerance = !read;
        if (read) options.meshTolerance = *read;
      } else {
        options.fudgePercent = readFudgeValue(value);
      }
      continue;
    }

    // /u takes its voxel size from its own argument only.
    if (first == 'U') {
      options.solid = true;
      options.voxelSize = 0.0;
      if (hasSecond) {
        const std::optional<double> size = readPositiveDecimal(option.substr(1));
        if (size) {
          options.voxelSize = *size;
        } else {
          faults.voxelSize = true;
        }
      }
      continue;
    }

    // /k takes its tolerance from its own argument only.
    if (first == 'K') {
      options.smoothTubes = true;
      options.splineTolerance = 0.0;
      if (hasSecond) {
        const std::optional<double> tolerance = readPositiveDecimal(option.substr(1));
        if (tolerance) {
          options.splineTolerance = *tolerance;
        } else {
          faults.splineTolerance = true;
        }
      }
      continue;
    }

    if (!applyFlagOption(options, option, first, hasSecond, second)) {
      rejectInvalidOption(argument);
    }
  }

  chooseLanguageByOutputName(options);
  checkRunOptions(options, faults);
  return commandLine;
}

}  // namespace zelk
