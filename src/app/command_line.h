#pragma once

#include <string>
#include <vector>

#include "core/run_options.h"

namespace zelk {

/// Turns the arguments (without the program name) into the settings of the
/// run, from left to right, then refuses the two contradictory combinations.
/// Options not given keep their defaults. An empty list gives the defaults;
/// the caller shows the help screen for it instead.
/// Throws RunError, whose message is the whole console text, for an invalid
/// option, a value option without its value, /c with /m, and /co with /so.
RunOptions parseCommandLine(const std::vector<std::string>& arguments);

}  // namespace zelk
