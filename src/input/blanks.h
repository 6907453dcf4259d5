#pragma once

#include <cstddef>
#include <string_view>

namespace zelk {

/// Blanks and tabs are the white space of a dot line, in both languages:
/// they separate fields, and a line of nothing else is blank.
inline bool isBlankOrTab(char c) { return c == ' ' || c == '\t'; }

/// The first position from `pos` on that is not a blank or a tab.
inline std::size_t skipBlanks(std::string_view text, std::size_t pos) {
  while (pos < text.size() && isBlankOrTab(text[pos])) ++pos;
  return pos;
}

}  // namespace zelk
