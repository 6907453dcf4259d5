#pragma once

namespace zelk {

/// Which dot of the chain a writer is given: the file's first dot, the first
/// dot of a new strand under /m, or any later one. Some languages wrap or
/// name these differently.
enum class DotRole { FirstOfFile, FirstOfStrand, Following };

/// What scene assembly knows of the whole dot file before it writes.
struct SceneFacts {
  bool hasBlankLines = false;  ///< a blank line follows the first dot line
  bool hasColours = false;  ///< some dot of the file has a colour
};

}  // namespace zelk
