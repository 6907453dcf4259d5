#pragma once

#include <string>
#include <vector>

#include "core/run_options.h"

namespace zelk {

/// What a command line asks for: a run, or one of the two answers given at
/// once without opening a file.
enum class CommandRequest { Run, Help, Version };

/// A parsed command line: the request and, for a run, its settings.
struct CommandLine {
  CommandRequest request = CommandRequest::Run;
  RunOptions options;
};

/// Turns the arguments (without the program name) into the settings of the
/// run, from left to right, then refuses the contradictory combinations.
/// Options not given keep their defaults. An empty list gives the defaults;
/// the caller shows the help screen for it instead.
/// "--help", or /h or /? in any spelling, asks for the help screen and
/// "--version" for the version line, where they stand: the arguments before
/// them have been checked, those after them are not looked at.
/// Throws RunError, whose message is the whole console text, for an invalid
/// option, a value option without its value, and the settings that
/// checkRunOptions refuses.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

}  // namespace zelk
