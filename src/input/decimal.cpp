#include "input/decimal.h"

#include <algorithm>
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
/// Both counts stop at 2^48, beyond the length of any text in memory, so
/// neither overflows and a stopped exponent still outweighs the digits.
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

/// Exact powers of ten, each a double without rounding.
constexpr double exactPowersOfTen[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

/// The most digits after the point that the quick conversion counts. Its
/// exponent has at most four digits, so with more than 9999 + 22 digits after
/// the point the quick way is out anyway; counting stops here so that no
/// number of digits can overflow the count.
constexpr std::size_t maxCountedFractionDigits = 100000;

/// The digits of a mantissa, point left out, gathered into one integer while
/// they are scanned, for the quick conversion.
struct MantissaDigits {
  std::uint64_t value = 0;
  int significant = 0;     ///< digits from the first that is not 0, at most 19
  int fractionDigits = 0;  ///< digits after the point, at most maxCountedFractionDigits
  bool tooLong = false;    ///< over 19 significant digits: no quick way
};

/// Moves `pos` past the digits from `pos` on, adding them to `mantissa`, and
/// returns their number. Once the digits are too many for the quick way,
/// the rest are only skipped.
[[gnu::always_inline]] inline std::size_t takeDigits(std::string_view text, std::size_t& pos,
                                                     MantissaDigits& mantissa) {
  const char* const digits = text.data();
  const std::size_t size = text.size();
  const std::size_t start = pos;
  // Zeros before the first significant digit add nothing.
  if (mantissa.significant == 0)
    while (pos < size && digits[pos] == '0') ++pos;
  const std::size_t first = pos;
  // Gathered in one sweep and counted after: digits beyond the 19 that fit
  // in 64 bits make the value meaningless, but then it is not used.
  std::uint64_t value = mantissa.value;
  for (; pos < size; ++pos) {
    const auto digit = static_cast<unsigned char>(digits[pos] - '0');
    if (digit > 9) break;
    value = value * 10 + digit;
  }
  if (!mantissa.tooLong) {
    if (pos - first > static_cast<std::size_t>(19 - mantissa.significant)) {
      mantissa.tooLong = true;
    } else {
      mantissa.significant += static_cast<int>(pos - first);
      mantissa.value = value;
    }
  }
  return pos - start;
}

/// The quick way for the usual short numbers: when the digits make an
/// integer of at most 2^53 and the power of ten is at most 22 either way,
/// both are exact doubles and one multiplication or division rounds the
/// value correctly, exactly as the full conversion would. False when the
/// number needs the full conversion. `exponent` is the exponent's text after
/// its mark.
bool convertShortDecimal(const MantissaDigits& mantissa, std::string_view exponent,
                         double& value) {
  if (mantissa.tooLong || mantissa.value > (std::uint64_t{1} << 53)) return false;
  if (mantissa.value == 0) {
    value = 0.0;
    return true;
  }
  int power = 0;
  std::size_t e = 0;
  bool negativePower = false;
  if (e < exponent.size() && (exponent[e] == '+' || exponent[e] == '-')) {
    negativePower = exponent[e] == '-';
    ++e;
  }
  if (exponent.size() - e > 4) return false;
  for (; e < exponent.size(); ++e) power = power * 10 + (exponent[e] - '0');
  power = (negativePower ? -power : power) - mantissa.fractionDigits;
  if (power < -22 || power > 22) return false;
  const double whole = static_cast<double>(mantissa.value);
  value = power < 0 ? whole / exactPowersOfTen[-power] : whole * exactPowersOfTen[power];
  return true;
}

/// The commonest numbers in one sweep: a sign, then at most 19 digits with
/// at most one point among them, no exponent and no white space before. It
/// gives what the whole conversion gives them (leading zeros add nothing to
/// the integer of the digits, so the quick way's test and division are the
/// same), and false for anything else.
bool convertPlainDecimal(std::string_view text, double& value, std::size_t& used) {
  const char* const chars = text.data();
  const std::size_t size = text.size();
  std::size_t pos = 0;
  const bool negative = size > 0 && chars[0] == '-';
  if (size > 0 && (chars[0] == '-' || chars[0] == '+')) pos = 1;
  std::uint64_t digits = 0;
  const std::size_t start = pos;
  auto gather = [&] {
    for (; pos < size; ++pos) {
      const auto digit = static_cast<unsigned char>(chars[pos] - '0');
      if (digit > 9) break;
      digits = digits * 10 + digit;
    }
  };
  gather();
  std::size_t count = pos - start;
  std::size_t fraction = 0;
  if (pos < size && chars[pos] == '.') {
    const std::size_t point = ++pos;
    gather();
    fraction = pos - point;
    count += fraction;
  }
  if (count == 0 || count > 19 || fraction > 22 || digits > (std::uint64_t{1} << 53)) return false;
  if (pos < size && (chars[pos] == 'e' || chars[pos] == 'E')) return false;
  const double whole = static_cast<double>(digits);
  value = fraction > 0 ? whole / exactPowersOfTen[fraction] : whole;
  if (negative) value = -value;
  used = pos;
  return true;
}

}  // namespace

double convertDecimal(std::string_view text, bool& outOfRange) {
  std::size_t used = 0;
  return convertDecimal(text, outOfRange, used);
}

double convertDecimal(std::string_view text, bool& outOfRange, std::size_t& used) {
  outOfRange = false;
  double quick = 0;
  if (convertPlainDecimal(text, quick, used)) return quick;
  used = 0;
  std::size_t pos = 0;
  while (pos < text.size() && isSpace(text[pos])) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  const std::size_t mantissaStart = pos;
  MantissaDigits mantissa;
  std::size_t digitCount = takeDigits(text, pos, mantissa);
  if (pos < text.size() && text[pos] == '.') {
    std::size_t after = pos + 1;
    std::size_t fractionCount = takeDigits(text, after, mantissa);
    mantissa.fractionDigits = static_cast<int>(std::min(fractionCount, maxCountedFractionDigits));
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
  used = pos;
  double value = 0.0;
  if (convertShortDecimal(mantissa, exponent, value))
    return negative ? -value : value;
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
