#pragma once

#include <string>
#include <string_view>

namespace zelk {

/// The console text of a scene that could not be written to `outputName`
/// (the name as given, shown safely), with the system's reason `reason` (an
/// errno value) on a line of its own: "\nZELK ERR: unable to write output file\n
/// /dev/full: No space left on device\n".
std::string describeWriteError(std::string_view outputName, int reason);

}  // namespace zelk
