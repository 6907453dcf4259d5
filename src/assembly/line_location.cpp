#include "assembly/line_location.h"

#include <algorithm>

namespace zelk {

std::string_view partShownInMessages(std::string_view line) {
  const std::size_t leading = std::min(line.size(), line.find_first_not_of(" \t"));
  return line.substr(0, leading + maxShownLineBytes + 1);
}

std::string describeLineLocation(std::string_view inputName, const LineInFile& line) {
  std::string_view text = line.text.substr(0, line.text.find('\0'));
  const bool cut = text.size() > maxShownLineBytes;
  if (cut) text = text.substr(0, maxShownLineBytes);

  std::string shown(inputName);
  shown += ':';
  shown += std::to_string(line.number);
  shown += ": ";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    shown += (byte < 0x20 && byte != '\t') || byte == 0x7F ? '?' : c;
  }
  if (cut) shown += "...";
  shown += '\n';
  return shown;
}

}  // namespace zelk
