// Fuzzes the fixed-point number format against printf: the first eight
// input bytes are a double, the ninth picks the precision (0 to 9). Both
// formats of the scene text must give printf's bytes exactly.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz_checks.h"
#include "scene_text/scene_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 9) return 0;
  double value;
  std::memcpy(&value, data, sizeof value);
  if (!std::isfinite(value)) return 0;
  const int precision = data[8] % 10;
  char expected[512];
  for (const char* format : {"%.*lf", "% .*lf"}) {
    const int length = std::snprintf(expected, sizeof expected, format, precision, value);
    zelk::SceneText out;
    if (format[1] == ' ')
      zelk::writeBlankSignNumber(out, precision, value);
    else
      zelk::writePlainNumber(out, precision, value);
    if (out.buffer != std::string(expected, static_cast<std::size_t>(length)))
      zelk::fuzz::reportFinding("a number differs from printf",
                                out.buffer + " against " + std::string(expected));
  }
  return 0;
}
