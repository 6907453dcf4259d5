/*
 * Makes a piece of input printable, cutting first and replacing control bytes after.
 */
#include "core/shown_text.h"

namespace zelk {

std::string showInputText(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  const bool cut = text.size() > maxShownLineBytes;
  if (cut) text = text.substr(0, maxShownLineBytes);

  std::string shown;
  shown.reserve(text.size() + 3);
  for (char c : text) {
    // Where char is signed, bytes from 0x80 up would be negative and pass for control bytes
    // without this cast.
    const auto byte = static_cast<unsigned char>(c);
    shown += (byte < 0x20 && byte != '\t') || byte == 0x7F ? '?' : c;
  }
  if (cut) shown += "...";
  return shown;
}

}  // namespace zelk
