/*
 * Formats where in the input a message applies, and cuts lines to the part kept for one.
 */
#include "assembly/line_location.h"

#include <algorithm>

#include "core/shown_text.h"

namespace zelk {

std::string_view partShownInMessages(std::string_view line) {
  // For an all-blank line the search gives npos; min makes it the line's size, so the sum below
  // cannot wrap.
  const std::size_t leading = std::min(line.size(), line.find_first_not_of(" \t"));
  return line.substr(0, leading + maxShownLineBytes + keptPastTheCut);
}

std::string describeLineLocation(std::string_view inputName, const LineInFile& line) {
  std::string shown = showName(inputName);
  shown += ':';
  shown += std::to_string(line.number);
  shown += ": ";
  shown += showInputText(line.text);
  shown += '\n';
  return shown;
}

}  // namespace zelk
