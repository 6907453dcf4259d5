#pragma once

#include <string>
#include <vector>

#include "core/console.h"

namespace zelk {

/// One whole run: parses `arguments` (without the program name), converts the
/// input file to the scene file and prints the console text. Returns the exit
/// status: 0 after success or the help screen of an empty command line, 1
/// after any error, whose message is the last console text.
int runZelk(const std::vector<std::string>& arguments, Console& console);

}  // namespace zelk
