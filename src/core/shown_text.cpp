#include "core/shown_text.h"

namespace zelk {

namespace {

/// The length of the valid UTF-8 sequence that starts at `at` (a byte of
/// 0x80 or more), with its code point in `code`; 0 where none starts there
/// (a lone continuation byte, an overlong form, a surrogate, a sequence cut
/// short or beyond U+10FFFF).
std::size_t utf8SequenceAt(std::string_view text, std::size_t at, char32_t& code) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 0;
  char32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
    least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
    least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
    least = 0x10000;
  } else {
    return 0;
  }
  if (text.size() - at < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

std::string showSafeText(std::string_view text, std::size_t limit) {
  text = text.substr(0, text.find('\0'));
  std::string shown(text);
  for (std::size_t at = 0; at < shown.size();) {
    const auto byte = static_cast<unsigned char>(shown[at]);
    if (byte < 0x80) {
      if ((byte < 0x20 && byte != '\t') || byte == 0x7F) shown[at] = '?';
      ++at;
      continue;
    }
    char32_t code = 0;
    const std::size_t length = utf8SequenceAt(text, at, code);
    if (length == 0) {
      if (byte <= 0x9F) shown[at] = '?';
      ++at;
      continue;
    }
    if (code <= 0x9F) shown.replace(at, length, length, '?');
    at += length;
  }
  if (shown.size() > limit) {
    shown.resize(limit);
    shown += "...";
  }
  return shown;
}

}  // namespace zelk
