#include "app/positive_decimal.h"

#include <charconv>
#include <cmath>
#include <cstddef>

namespace zelk {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

/// The end of the digits from `at` on.
std::size_t digitsEnd(std::string_view text, std::size_t at) {
  while (at < text.size() && isDigit(text[at])) ++at;
  return at;
}

}  // namespace

std::optional<double> readPositiveDecimal(std::string_view text) {
  // The form is checked here, so that from_chars (which takes no sign "+"
  // and knows "inf" and "nan") reads only a plain decimal.
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  const std::size_t numberStart = at;
  std::size_t end = digitsEnd(text, at);
  bool hasDigits = end > at;
  if (end < text.size() && text[end] == '.') {
    const std::size_t fraction = digitsEnd(text, end + 1);
    hasDigits = hasDigits || fraction > end + 1;
    end = fraction;
  }
  if (!hasDigits) return std::nullopt;
  if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    std::size_t exponent = end + 1;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
    const std::size_t exponentEnd = digitsEnd(text, exponent);
    if (exponentEnd == exponent) return std::nullopt;
    end = exponentEnd;
  }
  if (end != text.size()) return std::nullopt;
  if (numberStart > 0 && text[0] == '-') return std::nullopt;  // below 0, or -0
  double value = 0;
  const auto result = std::from_chars(text.data() + numberStart, text.data() + end, value);
  // Too large a number is not finite, and one too small to tell from 0 is
  // not above it: both are out of range.
  if (result.ec != std::errc{}) return std::nullopt;
  if (!std::isfinite(value) || !(value > 0)) return std::nullopt;
  return value;
}

}  // namespace zelk
