#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zelk::testing {

/// How often `piece` occurs in `text`.
std::size_t countOf(const std::string& text, const std::string& piece);

/// True when POV-Ray's console text mentions an error of any kind.
bool mentionsError(std::string messages);

/// The messages with every run of blanks and line ends made one blank, as
/// POV-Ray breaks its long messages across lines, and without its banner
/// lines ("==== ...").
std::string joinedMessages(const std::string& messages);

/// The number of warnings in POV-Ray's console text other than those in
/// `expected` (whole warning texts, "Warning: ..." as POV-Ray prints them).
std::size_t unexpectedWarnings(const std::string& messages,
                               const std::vector<std::string>& expected = {});

}  // namespace zelk::testing
