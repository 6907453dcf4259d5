#include "app/run_zelk.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "app/command_line.h"
#include "app/console_texts.h"
#include "app/input_source.h"
#include "app/output_checks.h"
#include "app/output_extension.h"
#include "app/scene_destination.h"
#include "app/watched_conversion.h"
#include "assembly/read_error.h"
#include "assembly/write_error.h"
#include "core/run_error.h"
#include "core/shown_text.h"

namespace zelk {

namespace {

/// The line after an open error: the name as given, shown safely, and the
/// system's reason.
std::string reasonLine(const std::string& name, int failure) {
  return showName(name) + ": " + std::strerror(failure) + "\n";
}

/// True when the output name leads to the open input file, links followed.
bool sameFile(const InputSource& input, const std::string& outputName) {
  struct stat output {};
  // For "-" the check looks at descriptor 1, so an output that the shell redirects into the input
  // file is caught too. An output that does not exist yet makes stat fail and counts as a
  // different file.
  const int found = outputName == "-" ? fstat(1, &output) : stat(outputName.c_str(), &output);
  return found == 0 && output.st_dev == input.opened.st_dev && output.st_ino == input.opened.st_ino;
}

int convert(const RunOptions& options, Console& console) {
  // A scene on standard output shares its stream with nothing else.
  if (console.file == stdout && namesStandardOutput(options.outputName)) console.file = stderr;
  if (!options.quiet) say(console, bannerText());
  flushConsole(console);

  // /q leaves the option summary to a bad option: only the error shows.
  const std::string summary = options.hidesProgress ? std::string() : helpScreenText();
  InputSource input;
  if (int failure = openInputSource(options.inputName, input))
    throw RunError{summary + "ZELK ERR: unable to open input file\n" +
                   reasonLine(options.inputName, failure)};
  if (isEndlessDevice(input))
    throw RunError{"\nZELK ERR: the input is a device that does not end: " +
                   showName(options.inputName) + "\n"};
  if (sameFile(input, options.outputName))
    throw RunError{"ZELK ERR: input and output are the same file\n"};
  // A FIFO is refused before its open waits for a reader.
  if (!namesStandardOutput(options.outputName))
    checkOutputNameSuitsLanguage(options, options.outputName);
  // From here on a failure leaves an existing scene file as it was.
  SceneDestination destination;
  if (int failure = openSceneDestination(options.outputName, destination)) {
    const std::string& refused =
        destination.refusedName.empty() ? options.outputName : destination.refusedName;
    throw RunError{"ZELK ERR: unable to open output file\n" + reasonLine(refused, failure) +
                   summary};
  }
  checkOutputSuitsLanguage(options, destination.file);
  if (const auto warning = outputNameMismatchWarning(options)) say(console, *warning);

  if (!options.quiet) say(console, "\n  Generating output file: " + showName(options.outputName) + "\n");
  // All of it is on the console before the reading starts, however long
  // that takes.
  flushConsole(console);
  const bool showsProgress = console.file && !options.hidesProgress;
  const PrepareResult prepared = prepareForRereading(input, showsProgress ? &console : nullptr);
  switch (prepared.failure) {
    case PrepareFailure::None:
      break;
    case PrepareFailure::ReadingInput:
      throw RunError{describeReadError(options.inputName, prepared.reason)};
    case PrepareFailure::TemporaryFolder:
      throw RunError{"\nZELK ERR: unable to copy the input into the temporary folder (TMPDIR)\n" +
                     reasonLine(temporaryFolder(), prepared.reason)};
  }
  SceneText output{destination.file, {}, false};
  convertWatchedInput(options, console, input, output);
  if (int failure = commitSceneDestination(destination))
    throw RunError{describeWriteError(options.outputName, failure)};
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
    const CommandLine commandLine = parseCommandLine(arguments);
    switch (commandLine.request) {
      case CommandRequest::Help: say(console, helpScreenText()); return 0;
      case CommandRequest::Version: say(console, versionText()); return 0;
      case CommandRequest::Run: break;
    }
    return convert(commandLine.options, console);
  } catch (const RunError& error) {
    say(console, error.message);
  } catch (const std::bad_alloc&) {
    say(console, "Memory allocation error\nProgram aborted\n");
  }
  // Both handlers fall through to here, after their message has been said.
  return 1;
}

}  // namespace zelk
