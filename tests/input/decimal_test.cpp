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

}  // namespace
