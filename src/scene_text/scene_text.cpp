/*
 * Turns numbers into text in a buffer and passes that buffer to the file. The number writers
 * format into a local array before they append, so a value that throws leaves the buffer
 * untouched. The formats rest on formatFixed or the digit functions of fixed_format.h, and
 * valueAsWritten reads the trimmed text back. The first write failure is kept, and later flushes
 * go on reporting it.
 */
#include "scene_text/scene_text.h"

#include <cerrno>
#include <charconv>
#include <cmath>

#include "scene_text/fixed_format.h"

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

std::size_t formatBlankSignFixed(char* text, int precision, double value) {
  // signbit sees the sign of -0.0, which `value < 0` would miss; fabs then prevents a second
  // minus.
  text[0] = std::signbit(value) ? '-' : ' ';
  return 1 + formatFixed(text + 1, precision, std::fabs(value));
}

void writeBlankSignNumber(SceneText& out, int precision, double value) {
  char text[401];
  out.buffer.append(text, formatBlankSignFixed(text, precision, value));
}

std::size_t formatTrimmedFixed(char* text, int precision, double value) {
  // A NaN fails this comparison too, and so reaches formatFixed, which throws.
  if (std::fabs(value) < 1e9 && precision >= 0 && precision <= 9)
    return formatTrimmedFixedDigits(text, precision, value);  // the usual numbers, in one go
  std::size_t length = formatFixed(text, precision, value);
  // Without decimals the zeros belong to the number: 2000000000 must not become 2.
  if (precision > 0) {
    while (text[length - 1] == '0') --length;
    if (text[length - 1] == '.') --length;
  }
  // A value that rounds to zero is written without its sign.
  if (length == 2 && text[0] == '-' && text[1] == '0') {
    text[0] = '0';
    length = 1;
  }
  return length;
}

void writeTrimmedNumber(SceneText& out, int precision, double value) {
  char text[400];
  out.buffer.append(text, formatTrimmedFixed(text, precision, value));
}

double valueAsWritten(int precision, double value) {
  char text[400];
  const std::size_t length = formatTrimmedFixed(text, precision, value);
  double written = 0;
  std::from_chars(text, text + length, written);
  return written;
}

void markSceneTextFailed(SceneText& out) {
  if (!out.failed) out.failure = errno ? errno : EIO;
  out.failed = true;
}

bool flushSceneText(SceneText& out) {
  if (out.file && !out.buffer.empty()) {
    errno = 0;  // so that the reason kept is this write's
    if (std::fwrite(out.buffer.data(), 1, out.buffer.size(), out.file) != out.buffer.size())
      markSceneTextFailed(out);
    // Emptied after a failed write too, so the text is not tried again.
    out.buffer.clear();
  }
  return !out.failed;
}

}  // namespace zelk
