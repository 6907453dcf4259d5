#include "input/decimal.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <system_error>

namespace zelk {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

/// The white space that a C conversion skips before a number.
bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

/// Counts the digits from `pos` on and moves `pos` past them.
std::size_t skipDigits(std::string_view text, std::size_t& pos) {
  std::size_t start = pos;
  while (pos < text.size() && isDigit(text[pos])) ++pos;
  return pos - start;
}

/// Tells whether a number that the conversion could not hold is too large
/// (rather than too small): the power of ten of its first significant digit,
/// estimated from the digits and the exponent, is above zero. Values that
/// overflow lie near 1e308 and values that underflow near 1e-324, so the
/// estimate never errs. `digits` is the text from the first digit or point
/// to the end of the mantissa, `exponent` the exponent's text after the mark.
bool isTooLarge(std::string_view digits, std::string_view exponent) {
  constexpr std::int64_t limit = std::int64_t{1} << 48;
  std::int64_t magnitude = 0;
  std::size_t pos = 0;
  while (pos < digits.size() && digits[pos] == '0') ++pos;
  if (pos < digits.size() && isDigit(digits[pos])) {
    while (pos < digits.size() && isDigit(digits[pos]) && magnitude < limit) {
      ++magnitude;
      ++pos;
    }
  } else if (pos < digits.size()) {
    ++pos;  // the point
    while (pos < digits.size() && digits[pos] == '0' && magnitude > -limit) {
      --magnitude;
      ++pos;
    }
  }
  bool negative = false;
  std::size_t e = 0;
  if (e < exponent.size() && (exponent[e] == '+' || exponent[e] == '-')) {
    negative = exponent[e] == '-';
    ++e;
  }
  std::int64_t power = 0;
  for (; e < exponent.size() && power < limit; ++e) power = power * 10 + (exponent[e] - '0');
  return magnitude + (negative ? -power : power) > 0;
}

}  // namespace

double convertDecimal(std::string_view text, bool& outOfRange) {
  outOfRange = false;
  std::size_t pos = 0;
  while (pos < text.size() && isSpace(text[pos])) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  const std::size_t mantissaStart = pos;
  std::size_t digitCount = skipDigits(text, pos);
  if (pos < text.size() && text[pos] == '.') {
    std::size_t after = pos + 1;
    std::size_t fractionCount = skipDigits(text, after);
    if (digitCount + fractionCount > 0) pos = after;
    digitCount += fractionCount;
  }
  if (digitCount == 0) return 0.0;
  const std::size_t mantissaEnd = pos;
  std::string_view exponent;  // without its mark; empty when there is none
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    std::size_t after = pos + 1;
    if (after < text.size() && (text[after] == '+' || text[after] == '-')) ++after;
    if (skipDigits(text, after) > 0) {
      exponent = text.substr(pos + 1, after - pos - 1);
      pos = after;
    }
  }
  double value = 0.0;
  const char* first = text.data() + mantissaStart;
  const char* last = text.data() + pos;
  const std::from_chars_result result =
      std::from_chars(first, last, value, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    if (isTooLarge(text.substr(mantissaStart, mantissaEnd - mantissaStart), exponent)) {
      outOfRange = true;
      value = std::numeric_limits<double>::infinity();
    } else {
      value = 0.0;
    }
  }
  return negative ? -value : value;
}

}  // namespace zelk
