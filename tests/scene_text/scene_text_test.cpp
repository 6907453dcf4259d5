// The number formats must give printf's bytes for every double and precision.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "scene_text/scene_text.h"

namespace zelk {
namespace {

std::string printfText(const char* format, int precision, double value) {
  std::vector<char> text(512);
  int length = std::snprintf(text.data(), text.size(), format, precision, value);
  return std::string(text.data(), static_cast<std::size_t>(length));
}

void expectSameAsPrintf(double value) {
  for (int precision = 0; precision <= 9; ++precision) {
    SceneText plain, blank;
    writePlainNumber(plain, precision, value);
    writeBlankSignNumber(blank, precision, value);
    ASSERT_EQ(plain.buffer, printfText("%.*lf", precision, value)) << value << " at " << precision;
    ASSERT_EQ(blank.buffer, printfText("% .*lf", precision, value)) << value << " at " << precision;
  }
}

TEST(SceneTextNumbers, AwkwardValuesPrintAsPrintfDoes) {
  std::vector<double> values = {0.0, -0.0, 0.5, -0.5, 1.5, 2.5, -2.5, 0.125, 0.375, 1.005, 2.675,
                                0.045, 1e15, -1e15, 1e15 + 0.5, 1e-7, -1e-7, 4.35, 0.0000005,
                                -0.0000005, 0.00000049999999999999999, 9.9999995, 999999.9999995,
                                1e22, 1e300, -1e300, DBL_MAX, -DBL_MAX, DBL_MIN, DBL_TRUE_MIN,
                                -DBL_TRUE_MIN, 123456789.123456789, 57.2957795130824,
                                -180.00000000000003, 1.0 / 3.0, 2.0 / 3.0};
  // Halves at every precision: k + 0.5 * 10^-p, and the doubles either side.
  for (int precision = 0; precision <= 9; ++precision) {
    for (int k : {0, 1, 2, 3, 7, 12, 125, 999}) {
      double half = (k + 0.5) / std::pow(10.0, precision);
      values.push_back(half);
      values.push_back(std::nextafter(half, 0.0));
      values.push_back(std::nextafter(half, 1e9));
      values.push_back(-half);
    }
  }
  for (double value : values) expectSameAsPrintf(value);
}

TEST(SceneTextNumbers, RandomDoublesPrintAsPrintfDoes) {
  std::mt19937_64 random(20261220);
  std::uniform_real_distribution<double> exponent(-12.0, 16.0);
  for (int i = 0; i < 20000; ++i) {
    double magnitude = std::pow(10.0, exponent(random));
    double value = (random() & 1 ? -1.0 : 1.0) * magnitude * std::ldexp(double(random() >> 11), -53);
    expectSameAsPrintf(value);
  }
  for (int i = 0; i < 2000; ++i) {  // any bit pattern of a finite double
    std::uint64_t bits = random();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    if (std::isfinite(value)) expectSameAsPrintf(value);
  }
}

TEST(SceneTextNumbers, NonFiniteValuesAreRefused) {
  SceneText out;
  EXPECT_THROW(writePlainNumber(out, 6, INFINITY), NumberOutOfRange);
  EXPECT_THROW(writeBlankSignNumber(out, 6, -INFINITY), NumberOutOfRange);
  EXPECT_THROW(writePlainNumber(out, 6, NAN), NumberOutOfRange);
  EXPECT_EQ(out.buffer, "");
}

// The trimmed form keeps the value and drops only what carries nothing:
// zeros after the point, a bare point, the sign of a zero.
TEST(SceneTextNumbers, TrimmedFormDropsTrailingZerosAndTheSignOfZero) {
  struct Case {
    int precision;
    double value;
    const char* expected;
  };
  const Case cases[] = {
      {6, 1.0, "1"},           {6, 0.5, "0.5"},       {2, -2.25, "-2.25"},
      {2, 100.0, "100"},       {0, 100.0, "100"},     {3, 10.05, "10.05"},
      {6, -0.0, "0"},          {3, -0.0004, "0"},     {0, -0.4, "0"},
      {3, -0.0005, "-0.001"},  {1, 0.04, "0"},        {9, 1e-9, "0.000000001"},
      {0, 2.5, "2"},           {0, -1e300, nullptr},  {2, 0.105, "0.1"},
  };
  for (const Case& c : cases) {
    SceneText out;
    writeTrimmedNumber(out, c.precision, c.value);
    char printed[400];
    std::snprintf(printed, sizeof printed, "%.*f", c.precision, c.value);
    if (c.expected != nullptr) {
      EXPECT_EQ(out.buffer, c.expected) << printed;
    } else {
      EXPECT_EQ(out.buffer, std::string(printed));  // nothing to trim
    }
  }
  SceneText out;
  EXPECT_THROW(writeTrimmedNumber(out, 3, std::nan("")), NumberOutOfRange);
  EXPECT_EQ(out.buffer, "");
}

/// printf's "%.*f" trimmed as the trimmed form is defined: trailing zeros
/// after the point and a bare point dropped, "-0" written "0".
std::string printfTrimmed(int precision, double value) {
  std::string text = printfText("%.*lf", precision, value);
  if (precision > 0) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text == "-0" ? "0" : text;
}

TEST(SceneTextNumbers, TrimmedFormIsPrintfTrimmedForEveryPrecision) {
  // The trimmed form is made in one go for magnitudes below 1e9: it must
  // agree with printf trimmed afterwards, at halves, near zero, near whole
  // numbers and near 1e9, and for random values of every size.
  std::vector<double> values = {0.0,        -0.0,      0.5,       -0.5,        1.5,     2.5,
                                0.05,       -0.05,     0.0049999, 0.000000001, 1e-10,   -1e-10,
                                9.99999999, 99.999995, 1.0000001, 999999999.5, 1e9 - 1, -(1e9 - 1),
                                999999999.9999999, 1e9, 123.450, -7.000001};
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> exponent(-12.0, 9.5);
  for (int i = 0; i < 20000; ++i) {
    const double magnitude = std::pow(10.0, exponent(random));
    values.push_back((random() & 1) ? -magnitude : magnitude);
  }
  for (double value : values) {
    for (int precision = 0; precision <= 9; ++precision) {
      char text[400];
      const std::string trimmed(text, formatTrimmedFixed(text, precision, value));
      ASSERT_EQ(trimmed, printfTrimmed(precision, value)) << value << " at " << precision;
    }
  }
}

TEST(SceneTextFile, FlushMovesTheTextAndReportsAFailedWrite) {
  SceneText out;
  out.file = std::tmpfile();
  writeText(out, "abc");
  EXPECT_TRUE(flushSceneText(out));
  EXPECT_EQ(out.buffer, "");
  std::fclose(out.file);
  SceneText full;
  full.file = std::fopen("/dev/full", "w");
  ASSERT_NE(full.file, nullptr);
  std::setvbuf(full.file, nullptr, _IONBF, 0);
  writeText(full, "abc");
  EXPECT_FALSE(flushSceneText(full));
  EXPECT_TRUE(full.failed);
  std::fclose(full.file);
}

}  // namespace
}  // namespace zelk
