#include "scene_text/fixed_format.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace zelk {

namespace {

constexpr std::uint64_t powersOfTen[10] = {1,      10,      100,      1000,      10000,
                                           100000, 1000000, 10000000, 100000000, 1000000000};

/// The digit pairs "00" to "99", for writing two digits at a time.
constexpr char digitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

/// m / 2^shift rounded to the nearest integer, ties to even, for m < 2^83
/// given as `high` * 2^64 + `low` and 64 <= shift < 84: values below about
/// 2^-11, rare in a scene.
std::uint64_t roundedWideQuotient(std::uint64_t high, std::uint64_t low, int shift) {
  std::uint64_t quotient;
  int order;  // how the remainder compares with one half: -1, 0 or 1
  if (shift == 64) {
    quotient = high;
    const std::uint64_t half = std::uint64_t{1} << 63;
    order = low < half ? -1 : (low > half ? 1 : 0);
  } else {
    quotient = high >> (shift - 64);
    const std::uint64_t remainderHigh = high & ((std::uint64_t{1} << (shift - 64)) - 1);
    const std::uint64_t halfHigh = std::uint64_t{1} << (shift - 65);
    if (remainderHigh != halfHigh)
      order = remainderHigh < halfHigh ? -1 : 1;
    else
      order = low == 0 ? 0 : 1;
  }
  if (order > 0 || (order == 0 && (quotient & 1) != 0)) ++quotient;
  return quotient;
}

/// |value| * `scale` (10^precision) rounded to an integer, ties to even, for
/// a finite |value| below 1e9, from the exact significand and exponent.
/// Inlined into each precision's formatter: it is most of the work.
[[gnu::always_inline]] inline std::uint64_t scaledMagnitude(double value, std::uint64_t scale) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  // |value| = significand / 2^shift; below 1e9 < 2^30 the shift is over 22.
  // Below 2^-31 (subnormals too) the scaled value is under one half.
  const int shift = 1075 - biased;
  if (shift >= 84) return 0;
  const std::uint64_t hidden = std::uint64_t{1} << 52;
  const std::uint64_t significand = (bits & (hidden - 1)) | hidden;
  // significand * scale < 2^53 * 2^30, as a 128-bit product.
  const std::uint64_t lowProduct = (significand & 0xffffffffu) * scale;
  const std::uint64_t highProduct = (significand >> 32) * scale;
  const std::uint64_t low = lowProduct + (highProduct << 32);
  const std::uint64_t high = (highProduct >> 32) + (low < lowProduct ? 1 : 0);
  if (shift >= 64) return roundedWideQuotient(high, low, shift);
  // Rounding up when the remainder is above one half, or is one half and
  // the quotient odd, is rounding up when remainder + (quotient & 1) > half.
  const std::uint64_t quotient = (low >> shift) | (high << (63 - shift) << 1);
  const std::uint64_t remainder = low & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  return quotient + (remainder + (quotient & 1) > half ? 1 : 0);
}

/// Writes `number` without leading zeros ("0" for zero) from the right,
/// ending at `end`; returns where it begins.
char* writeWholeBackward(char* end, std::uint32_t number) {
  char* p = end;
  while (number >= 100) {
    p -= 2;
    std::memcpy(p, digitPairs + 2 * (number % 100), 2);
    number /= 100;
  }
  if (number >= 10) {
    p -= 2;
    std::memcpy(p, digitPairs + 2 * number, 2);
  } else {
    *--p = static_cast<char>('0' + number);
  }
  return p;
}

// The digits of a number are made in a register, one per byte, the first
// digit in the lowest byte, which is the order of text in memory on a
// little-endian machine: no byte is stored and read back, so no store has
// to wait for another, and lengths come from comparisons, not loops.

/// The 8 decimal digits of `number` (below 10^8, leading zeros included) as
/// values 0 to 9, one per byte, the first in the lowest byte. Each step
/// splits every lane in two by a multiplication that divides exactly for
/// the lane's range: 10000s, then 100s, then 10s.
[[gnu::always_inline]] inline std::uint64_t digitBytes8(std::uint32_t number) {
  std::uint64_t v = (number / 10000) | (std::uint64_t{number % 10000} << 32);
  std::uint64_t high = ((v * 10486) >> 20) & 0x0000007F0000007Fu;  // / 100 below 43699
  v = high | ((v - high * 100) << 16);
  high = ((v * 103) >> 10) & 0x000F000F000F000Fu;  // / 10 below 179
  return high | ((v - high * 10) << 8);
}

/// The 4 decimal digits of `number` (below 10^4), as digitBytes8 does.
[[gnu::always_inline]] inline std::uint32_t digitBytes4(std::uint32_t number) {
  std::uint32_t v = (number / 100) | ((number % 100) << 16);
  const std::uint32_t high = ((v * 103) >> 10) & 0x000F000Fu;
  return high | ((v - high * 10) << 8);
}

/// Stores the bytes of `bytes` as text at `at`, the lowest byte first.
template <typename Word>
void storeText(char* at, Word bytes) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(at, &bytes, sizeof bytes);
  } else {
    for (std::size_t i = 0; i < sizeof bytes; ++i) at[i] = static_cast<char>(bytes >> (8 * i));
  }
}

/// The fast way for one precision, known at compile time so that every
/// division is by a constant. `Trimmed` makes the form of
/// formatTrimmedFixed in the same go: the decimals without their trailing
/// zeros (and without the point when none is left), no sign on a value that
/// rounds to zero. Up to 32 bytes of `text` are written past the number's
/// end: its room of 400 holds them.
template <int Precision, bool Trimmed>
std::size_t formatSmallFixed(char* text, double value) {
  constexpr std::uint64_t scale = powersOfTen[Precision];
  std::uint32_t whole;
  std::uint32_t decimals = 0;
  const double magnitude = std::fabs(value);
  const double integral = static_cast<double>(static_cast<std::uint32_t>(magnitude));
  if (integral == magnitude) {
    // A whole number (0, 1 and 180 are the most common of all): no rounding,
    // and the decimals are all zeros.
    whole = static_cast<std::uint32_t>(integral);
  } else {
    const std::uint64_t scaled = scaledMagnitude(value, scale);
    // Below 1e9 after rounding, both parts fit in 32 bits.
    whole = static_cast<std::uint32_t>(scaled / scale);
    decimals = static_cast<std::uint32_t>(scaled - whole * scale);
  }
  // printf keeps the sign of -0 and of tiny negatives; the trimmed form
  // writes a value that rounds to zero without it.
  // Counted, not branched on: signs of a scene's numbers follow no pattern.
  const std::uint64_t negative = std::bit_cast<std::uint64_t>(value) >> 63;
  text[0] = '-';
  char* at = text + (Trimmed ? negative & ((whole | decimals) != 0) : negative);
  constexpr std::uint64_t zeros = 0x3030303030303030u;  // '0' in every byte
  if (whole < 10000) {
    // Nearly every number of a scene: four digits, the leading zeros skipped.
    const int length = 1 + (whole >= 10) + (whole >= 100) + (whole >= 1000);
    storeText(at, static_cast<std::uint32_t>((digitBytes4(whole) | 0x30303030u) >>
                                             (8 * (4 - length))));
    at += length;
  } else {
    // At most 10 digits, copied in one fixed piece that stays in `digits`.
    char digits[32];
    char* const first = writeWholeBackward(digits + 16, whole);
    std::memcpy(at, first, 16);
    at += digits + 16 - first;
  }
  if constexpr (Precision == 0) {
    return static_cast<std::size_t>(at - text);
  } else {
    if (Trimmed && decimals == 0) return static_cast<std::size_t>(at - text);
    *at++ = '.';
    // All the decimals, or at 9 the first one and then the last 8.
    std::uint32_t last8 = decimals;
    if constexpr (Precision == 9) {
      *at++ = static_cast<char>('0' + decimals / 100000000);
      last8 = decimals % 100000000;
    }
    constexpr int inLast8 = Precision == 9 ? 8 : Precision;
    const std::uint64_t digits = digitBytes8(last8);
    storeText(at, (digits | zeros) >> (8 * (8 - inLast8)));
    if constexpr (!Trimmed) {
      return static_cast<std::size_t>(at - text) + inLast8;
    } else {
      // The trailing zeros are the highest zero bytes of the digits; only at
      // 9 decimals can all 8 be zero, the first decimal then not.
      const int trailing = std::countl_zero(digits) / 8;
      return static_cast<std::size_t>(at - text) + inLast8 - trailing;
    }
  }
}

/// formatSmallFixed for a precision of 0 to 9 given at run time.
template <bool Trimmed>
std::size_t formatSmallFixedAt(char* text, int precision, double value) {
  switch (precision) {
    case 0: return formatSmallFixed<0, Trimmed>(text, value);
    case 1: return formatSmallFixed<1, Trimmed>(text, value);
    case 2: return formatSmallFixed<2, Trimmed>(text, value);
    case 3: return formatSmallFixed<3, Trimmed>(text, value);
    case 4: return formatSmallFixed<4, Trimmed>(text, value);
    case 5: return formatSmallFixed<5, Trimmed>(text, value);
    case 6: return formatSmallFixed<6, Trimmed>(text, value);
    case 7: return formatSmallFixed<7, Trimmed>(text, value);
    case 8: return formatSmallFixed<8, Trimmed>(text, value);
    default: return formatSmallFixed<9, Trimmed>(text, value);  // callers pass 0 to 9
  }
}

}  // namespace

std::size_t formatTrimmedFixedDigits(char* text, int precision, double value) {
  return formatSmallFixedAt<true>(text, precision, value);
}

std::size_t formatFixedDigits(char* text, int precision, double value) {
  if (std::fabs(value) < 1e9 && precision >= 0 && precision <= 9)
    return formatSmallFixedAt<false>(text, precision, value);
  auto result = std::to_chars(text, text + 400, value, std::chars_format::fixed, precision);
  return static_cast<std::size_t>(result.ptr - text);
}

}  // namespace zelk
