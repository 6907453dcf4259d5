#include "assembly/line_location.h"

namespace zelk {

std::string showLineText(std::string_view text, std::size_t maxBytes) {
  text = text.substr(0, text.find('\0'));
  const bool cut = text.size() > maxBytes;
  if (cut) text = text.substr(0, maxBytes);
  std::string shown;
  shown.reserve(text.size() + 3);
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    shown += (byte < 0x20 && byte != '\t') || byte == 0x7F ? '?' : c;
  }
  if (cut) shown += "...";
  return shown;
}

std::string describeLineLocation(std::string_view inputName, const LineInFile& line) {
  std::string shown(inputName);
  shown += ':';
  shown += std::to_string(line.number);
  shown += ": ";
  shown += showLineText(line.text, maxShownLineBytes);
  shown += '\n';
  return shown;
}

}  // namespace zelk
