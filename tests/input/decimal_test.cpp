#include "input/decimal.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct DecimalCase {
  std::string text;
  double expected;
};

// The longest valid prefix converts; anything else gives 0.
TEST(ConvertDecimal, TakesTheLongestNumberAtTheStart) {
  const std::vector<DecimalCase> cases = {
      {"", 0.0},
      {"abc", 0.0},
      {"42", 42.0},
      {"  -3", -3.0},
      {"\t\n\v\f\r 7", 7.0},
      {"+2.5", 2.5},
      {"-.5", -0.5},
      {".5", 0.5},
      {"5.", 5.0},
      {".", 0.0},
      {"-", 0.0},
      {"+-1", 0.0},
      {"- 1", 0.0},
      {"1e3", 1000.0},
      {"1E3", 1000.0},
      {"5.e2", 500.0},
      {"1e-2", 0.01},
      {"1e+2", 100.0},
      {"2.5e", 2.5},
      {"2.5e+", 2.5},
      {"2.5e-x", 2.5},
      {"2.5E", 2.5},
      {"12abc", 12.0},
      {"1.2.3", 1.2},
      {"4 5", 4.0},
      {"1\t2", 1.0},
      {"000000000001", 1.0},
      {"0.1", 0.1},
      {"123456789012345678901234567890", 123456789012345678901234567890.0},
      {"1.7976931348623157e308", DBL_MAX},
      {"0e99999999999999999999", 0.0},
      // Not numbers here: the forms a C conversion would also accept.
      {"0x10", 0.0},
      {"0X1p4", 0.0},
      {"nan", 0.0},
      {"NAN", 0.0},
      {"inf", 0.0},
      {"-inf", 0.0},
      {"infinity", 0.0},
      // Leading zeros before the first digit that counts.
      {"0." + std::string(400, '0') + "1e400", 0.1},
      {"1" + std::string(400, '0') + "e-500", 1e-100},
  };
  for (const DecimalCase& c : cases) {
    bool outOfRange = true;
    EXPECT_EQ(zelk::convertDecimal(c.text, outOfRange), c.expected) << '"' << c.text << '"';
    EXPECT_FALSE(outOfRange) << '"' << c.text << '"';
  }
}

TEST(ConvertDecimal, KeepsTheSignOfZero) {
  bool outOfRange = true;
  EXPECT_TRUE(std::signbit(zelk::convertDecimal("-0", outOfRange)));
  EXPECT_FALSE(std::signbit(zelk::convertDecimal("0", outOfRange)));
}

// Too large is an error; too small is just the tiny value or zero.
TEST(ConvertDecimal, ReportsOverflowButNotUnderflow) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<DecimalCase> tooLarge = {
      {"1e999", inf},
      {"-1e999", -inf},
      {"1.7976931348623159e308", inf},
      {"0.0001e313", inf},
      {"1" + std::string(400, '0'), inf},
      {"1e99999999999999999999999", inf},
  };
  for (const DecimalCase& c : tooLarge) {
    bool outOfRange = false;
    EXPECT_EQ(zelk::convertDecimal(c.text, outOfRange), c.expected) << c.text;
    EXPECT_TRUE(outOfRange) << c.text;
  }
  const std::vector<DecimalCase> tiny = {
      {"1e-999", 0.0},
      {"-1e-999", -0.0},
      {"1000e-330", 0.0},
      {"0." + std::string(400, '0') + "1", 0.0},
      {"1e-99999999999999999999999", 0.0},
      {"1e-320", 1e-320},
      {"4e-324", 4.9406564584124654e-324},
  };
  for (const DecimalCase& c : tiny) {
    bool outOfRange = true;
    const double value = zelk::convertDecimal(c.text, outOfRange);
    EXPECT_EQ(value, c.expected) << c.text;
    EXPECT_EQ(std::signbit(value), std::signbit(c.expected)) << c.text;
    EXPECT_FALSE(outOfRange) << c.text;
  }
}

struct LongNumberCase {
  const char* name;
  std::string text;
  double expected;
  bool outOfRange;
};

// Numbers of millions of digits read as the value their digits denote: no
// count of digits may overflow or cut the number short, and the exponent
// makes up for any number of zeros.
TEST(ConvertDecimal, NumbersOfMillionsOfDigits) {
  constexpr std::size_t n = 3000000;
  const std::string zeros(n, '0');
  const std::string fewerZeros(n - 1, '0');
  const std::string nines(n, '9');
  const std::string bigN = std::to_string(n);
  const std::string midway = "1.00000000000000011102230246251565404236316680908203125";
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<LongNumberCase> cases = {
      {"long integer part", "1" + zeros + ".5", inf, true},
      {"long negative integer", "-1" + zeros, -inf, true},
      {"long nines", nines, inf, true},
      {"zeros after the point", "0." + zeros + "1", 0.0, false},
      {"zeros after 1", "1." + zeros, 1.0, false},
      {"zero with a long fraction", "0." + zeros, 0.0, false},
      {"leading zeros made up by the exponent", "0." + fewerZeros + "1e" + bigN, 1.0, false},
      {"trailing zeros made up by the exponent", "1" + zeros + "e-" + bigN, 1.0, false},
      {"long mantissa, long exponent", "15" + zeros + "e-" + std::to_string(n + 1), 1.5, false},
      // 1 + 2^-53 lies halfway between 1 and the next double and rounds to
      // the even 1; a last digit millions of places on tips it upwards.
      {"halfway", midway + zeros, 1.0, false},
      {"halfway and a far digit", midway + zeros + "1", 1.0 + DBL_EPSILON, false},
      {"just below overflow", "0." + fewerZeros + "1e" + std::to_string(n + 308), 1e308, false},
      {"just above overflow", "0." + fewerZeros + "1e" + std::to_string(n + 309), inf, true},
      {"below the least double", "1" + zeros + "e-" + std::to_string(n + 330), 0.0, false},
      {"exponent of millions of digits", "1e" + nines, inf, true},
      {"negative exponent of millions of digits", "1e-" + nines, 0.0, false},
      {"exponent with millions of leading zeros", "1e" + zeros + "5", 1e5, false},
      // At most four exponent digits can make up for the fraction digits:
      // near that bound the count must still be exact.
      {"four-digit exponent, 9999 fraction digits", "0." + std::string(9998, '0') + "1e9999", 1.0,
       false},
      {"four-digit exponent, 10021 fraction digits", "0." + std::string(10020, '0') + "1e9999",
       1e-22, false},
      {"four-digit exponent, 10000 fraction digits", "0." + std::string(9999, '0') + "1e9990",
       1e-10, false},
      {"four-digit exponent, millions of fraction digits", "0." + zeros + "1e9999", 0.0, false},
  };
  for (const LongNumberCase& c : cases) {
    bool outOfRange = !c.outOfRange;
    EXPECT_EQ(zelk::convertDecimal(c.text, outOfRange), c.expected) << c.name;
    EXPECT_EQ(outOfRange, c.outOfRange) << c.name;
  }
}

}  // namespace
