#include "input/misreading.h"

namespace zelk {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

/// The length of the UTF-8 sequence at `pos` (a byte of 0x80 or more): 2 to
/// 4 for a whole one of the shortest form, below U+110000 and no surrogate;
/// 1 for a byte that starts none.
std::size_t sequenceLength(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  std::size_t length = 1;
  char32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, least = 0x10000;
  } else {
    return 1;
  }
  if (pos + length > text.size()) return 1;
  char32_t code = lead & (0x7F >> length);
  for (std::size_t at = pos + 1; at < pos + length; ++at) {
    if (!isContinuation(text[at])) return 1;
    code = (code << 6) | (static_cast<unsigned char>(text[at]) & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 1;
  return length;
}

}  // namespace

std::string_view findNonAsciiSign(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    const std::size_t length = sequenceLength(text, pos);
    const std::size_t next = pos + length;
    if (next < text.size() &&
        (isDigit(text[next]) ||
         (text[next] == '.' && next + 1 < text.size() && isDigit(text[next + 1]))))
      return text.substr(pos, length);
    pos = next;
  }
  return {};
}

}  // namespace zelk
