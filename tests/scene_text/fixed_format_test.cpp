// The integer rounding of the fixed-point format must give printf's bytes
// wherever it is used: magnitudes below 1e9 at precisions 0 to 9. These
// cases sit on its edges: exact halves (ties to even), the doubles either
// side of them, whole numbers, the shift at which the 128-bit product crosses
// 64 bits, the smallest values that still round to 1 in the last place, and
// the last doubles below 1e9.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "scene_text/fixed_format.h"

namespace zelk {
namespace {

std::string printed(int precision, double value) {
  char text[512];
  int length = std::snprintf(text, sizeof text, "%.*f", precision, value);
  return std::string(text, static_cast<std::size_t>(length));
}

std::string formatted(int precision, double value) {
  char text[512];
  return std::string(text, formatFixedDigits(text, precision, value));
}

/// Compares at every precision, for the value and its negative.
void expectPrintfBytes(const std::vector<double>& values) {
  for (double value : values) {
    for (int precision = 0; precision <= 9; ++precision) {
      ASSERT_EQ(formatted(precision, value), printed(precision, value))
          << std::hexfloat << value << " at " << precision;
      ASSERT_EQ(formatted(precision, -value), printed(precision, -value))
          << std::hexfloat << -value << " at " << precision;
    }
  }
}

TEST(FixedFormat, HalvesRoundToEvenAndTheirNeighboursRoundAway) {
  std::vector<double> values;
  // k + 1/2^n is exact; at precision p it is a tie when n <= p (in tenths).
  for (int n = 1; n <= 12; ++n) {
    for (double k : {0.0, 1.0, 2.0, 3.0, 10.0, 99.0, 12345.0, 999999.0, 123456789.0}) {
      double tie = k + std::ldexp(1.0, -n);
      values.push_back(tie);
      values.push_back(std::nextafter(tie, 0.0));
      values.push_back(std::nextafter(tie, 1e9));
    }
  }
  for (int precision = 0; precision <= 9; ++precision) {
    for (int k : {0, 1, 4, 5, 15, 25, 125, 625, 3125}) {
      double half = (k + 0.5) / std::pow(10.0, precision);
      values.push_back(half);
      values.push_back(std::nextafter(half, 0.0));
      values.push_back(std::nextafter(half, 1.0));
    }
  }
  expectPrintfBytes(values);
}

TEST(FixedFormat, WholeNumbersTinyValuesAndTheUpperLimit) {
  std::vector<double> values = {0.0, 1.0, 2.0, 180.0, 90.0, 65536.0, 999999999.0, 4294967295.0,
                                1e9, 1e10, 1e300};
  for (double v = std::nextafter(1e9, 0.0), i = 0; i < 2000; ++i, v = std::nextafter(v, 0.0))
    values.push_back(v);
  // Around 2^-31 the scaled value can no longer reach one half; around 2^-11
  // the exponent's shift crosses 64 bits.
  for (int e : {-1074, -1022, -300, -40, -33, -32, -31, -30, -29, -12, -11, -10, -9}) {
    double p = std::ldexp(1.0, e);
    values.push_back(p);
    values.push_back(std::nextafter(p, 0.0));
    values.push_back(std::nextafter(p, 1.0));
    values.push_back(p * 1.5);
    values.push_back(p * 1.9999999);
  }
  for (int precision = 0; precision <= 9; ++precision) {
    double unitHalf = 0.5 / std::pow(10.0, precision);  // rounds to 0 or to one in the last place
    values.push_back(unitHalf);
    values.push_back(std::nextafter(unitHalf, 0.0));
    values.push_back(std::nextafter(unitHalf, 1.0));
  }
  expectPrintfBytes(values);
}

TEST(FixedFormat, RandomSignificandsAtEveryScale) {
  std::mt19937_64 random(7);
  std::vector<double> values;
  for (int exponent = -40; exponent <= 31; ++exponent) {
    for (int i = 0; i < 300; ++i) {
      double significand = 1.0 + std::ldexp(static_cast<double>(random() >> 12), -52);
      values.push_back(std::ldexp(significand, exponent));
    }
  }
  expectPrintfBytes(values);
}

}  // namespace
}  // namespace zelk
