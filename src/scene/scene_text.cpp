/*
 * Scene text gathers in a memory buffer and reaches the file only through flushSceneText; both
 * number writers format by formatFixed, which throws for NaN or infinity before any digit is
 * appended.
 */
#include "scene/scene_text.h"

#include <cmath>

#include "scene/fixed_format.h"

namespace zelk {

void writeText(SceneText& out, std::string_view text) { out.buffer.append(text); }

std::size_t formatFixed(char* text, int precision, double value) {
  if (!std::isfinite(value)) throw NumberOutOfRange{};
  // The digits of printf's "%.*f", negative zero's minus sign included.
  return formatFixedDigits(text, precision, value);
}

void writePlainNumber(SceneText& out, int precision, double value) {
  char text[400];
  out.buffer.append(text, formatFixed(text, precision, value));
}

void writeBlankSignNumber(SceneText& out, int precision, double value) {
  // The spare first character takes the blank without moving the digits: at precision 2, 1.5 gives
  // " 1.50" and -1.5 gives "-1.50".
  char text[401];
  std::size_t length = formatFixed(text + 1, precision, value);
  if (text[1] == '-') {
    out.buffer.append(text + 1, length);
  } else {
    text[0] = ' ';
    out.buffer.append(text, length + 1);
  }
}

bool flushSceneText(SceneText& out) {
  if (out.file && !out.buffer.empty()) {
    if (std::fwrite(out.buffer.data(), 1, out.buffer.size(), out.file) != out.buffer.size())
      out.failed = true;
    // Cleared even after a short write, so lost text is not retried and only `failed` records it.
    out.buffer.clear();
  }
  return !out.failed;
}

}  // namespace zelk
