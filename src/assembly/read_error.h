#pragma once

#include <string>
#include <string_view>

namespace zelk {

/// The console text of a read error on the dot file `inputName` (the name as
/// given, shown safely), with the system's reason `reason` (an errno value)
/// on a line of its own: "\nError reading input file\nadir: Is a directory\nProgram
/// aborting\n". The first and last lines are the program's classic text.
std::string describeReadError(std::string_view inputName, int reason);

}  // namespace zelk
