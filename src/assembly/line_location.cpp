#include "assembly/line_location.h"

#include "core/shown_text.h"

namespace zelk {

std::string describeLineLocation(std::string_view inputName, const LineInFile& line) {
  std::string shown(inputName);
  shown += ':';
  shown += std::to_string(line.number);
  shown += ": ";
  shown += showInputText(line.text);
  shown += '\n';
  return shown;
}

}  // namespace zelk
