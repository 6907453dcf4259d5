#include "app/run_zelk.h"

#include <cstdio>
#include <filesystem>
#include <new>

#include "app/command_line.h"
#include "app/console_texts.h"
#include "app/output_checks.h"
#include "core/run_error.h"
#include "assembly/scene_assembly.h"

namespace zelk {

namespace {

const char* const writeErrorText = "\nZELK ERR: unable to write output file\n";

/// The open files of a run, closed on every way out.
struct OpenFiles {
  std::FILE* input = nullptr;
  std::FILE* output = nullptr;
  ~OpenFiles() {
    if (input) std::fclose(input);
    if (output) std::fclose(output);
  }
};

/// True when both names lead to the same file, links followed.
bool sameFile(const std::string& inputName, const std::string& outputName) {
  std::error_code error;
  return std::filesystem::equivalent(inputName, outputName, error) && !error;
}

int convert(const RunOptions& options, Console& console) {
  if (!options.quiet) say(console, bannerText());
  OpenFiles files;
  files.input = std::fopen(options.inputName.c_str(), "r");
  if (!files.input) throw RunError{helpScreenText() + "ZELK ERR: unable to open input file\n"};
  if (sameFile(options.inputName, options.outputName))
    throw RunError{"ZELK ERR: input and output are the same file\n"};
  files.output = std::fopen(options.outputName.c_str(), "w");
  if (!files.output) throw RunError{"ZELK ERR: unable to open output file\n" + helpScreenText()};
  checkOutputSuitsLanguage(options, files.output);

  if (!options.quiet) say(console, "\n  Generating output file: " + options.outputName + "\n");
  SceneText output{files.output, {}, false};
  convertDots(options, console, files.input, output);
  std::FILE* file = files.output;
  files.output = nullptr;
  if (std::fclose(file) != 0) throw RunError{writeErrorText};
  if (!options.quiet) say(console, "\n  Done. Thank you for using ZELK!\n");
  return 0;
}

}  // namespace

int runZelk(const std::vector<std::string>& arguments, Console& console) {
  try {
    if (arguments.empty()) {
      say(console, helpScreenText());
      return 0;
    }
    return convert(parseCommandLine(arguments), console);
  } catch (const RunError& error) {
    say(console, error.message);
  } catch (const std::bad_alloc&) {
    say(console, "Memory allocation error\nProgram aborted\n");
  }
  return 1;
}

}  // namespace zelk
