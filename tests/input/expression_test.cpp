#include "input/expression.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/run_error.h"

namespace {

using zelk::evaluateExpression;
using zelk::ExpressionResult;
using zelk::VariableTable;

/// The console text of the run error that evaluating `text` throws, or a
/// note that it threw nothing.
std::string errorOf(const std::string& text, VariableTable& variables) {
  try {
    evaluateExpression(text, variables);
  } catch (const zelk::RunError& error) {
    return error.message;
  }
  return "(no error)";
}

std::string errorOf(const std::string& text) {
  VariableTable variables{};
  return errorOf(text, variables);
}

std::string ooops(const std::string& message, const std::string& text) {
  return "\nZELK ERR: Ooops, " + message + ": [" + text + "]\n";
}

struct ValueCase {
  std::string text;
  double expected;
};

/// Variables B = 7 and X = -1.5 stand ready; every other one is 0.
class ExpressionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    variables.fill(0.0);
    variables['B' - 'A'] = 7.0;
    variables['X' - 'A'] = -1.5;
  }
  void expectValues(const std::vector<ValueCase>& cases) {
    for (const ValueCase& c : cases) {
      const VariableTable before = variables;
      const ExpressionResult result = evaluateExpression(c.text, variables);
      EXPECT_EQ(result.value, c.expected) << "'" << c.text << "'";
      EXPECT_FALSE(result.assignment) << "'" << c.text << "'";
      EXPECT_EQ(variables, before) << "'" << c.text << "'";
    }
  }
  VariableTable variables{};
};

TEST_F(ExpressionTest, PrecedenceAndGrouping) {
  expectValues({
      {"2 + 3 * 4", 14.0},
      {"(2 + 3) * 4", 20.0},
      {"10 - 4 - 3", 3.0},
      {"100 / 10 / 5", 2.0},
      {"1 - 2 * 3", -5.0},
      {"2 * 3 ^ 2", 18.0},
      {"2 ^ 3 ^ 2", 512.0},
      {"2^3^2", 512.0},
      {"-2 ^ 2", 4.0},
      {"-2 ^ 3", -8.0},
      {"-(2 + 3)", -5.0},
      {"1 - -2", 3.0},
      {"+2", 2.0},
      {"2 * -3", -6.0},
      {"((((7))))", 7.0},
      {"1+\t2", 3.0},
      {"  \t 5", 5.0},
  });
}

// Evaluation ends quietly at the first token that no rule can use.
TEST_F(ExpressionTest, IgnoresWhatFollowsTheExpression) {
  expectValues({
      {"1 2", 1.0},
      {"3 )", 3.0},
      {"3)", 3.0},
      {"2 = 5", 2.0},
      {"4 $", 4.0},
      {"3 ", 3.0},
      {"3\r+4", 3.0},
      {"5 ; 6", 5.0},
  });
}

TEST_F(ExpressionTest, NumberAndVariableTokens) {
  expectValues({
      {".5", 0.5},
      {"5.", 5.0},
      {"1e3", 1000.0},
      {"2.5e-3", -0.5},  // the token '2.5e' is 2.5, then 3 is subtracted
      {"12abc", 12.0},
      {"1.2.3", 1.2},
      {"0x10", 0.0},
      {"0nan", 0.0},
      {"1e-999", -998.0},  // a sign ends the token: 1 less 999
      {"B", 7.0},
      {"b", 7.0},
      {"Bee", 7.0},
      {"B1 + 1", 8.0},
      {"x * 2", -3.0},
      {"B ", 7.0},
      {"nan", 0.0},  // the variable N
      {"inf", 0.0},  // the variable I
  });
}

TEST_F(ExpressionTest, PowerActsByTheIntegerPartOfTheExponent) {
  expectValues({
      {"2 ^ 0", 1.0},
      {"0 ^ 0", 1.0},
      {"2 ^ -0", 1.0},
      {"2 ^ 2.9", 4.0},
      {"2 ^ 0.5", 2.0},
      {"2 ^ -1", 2.0},
      {"2 ^ -5.5", 2.0},
      {"2 ^ 0.0001", 2.0},
      {"2 ^ 1", 2.0},
      {"2 ^ 10", 1024.0},
      {"0.5 ^ 3", 0.125},
      {"2 ^ 1000", std::ldexp(1.0, 1000)},
      {"1 ^ 40000", 1.0},
      {"-1 ^ 40001", -1.0},
      {"0.5 ^ 40000", 0.0},
      {"-1 ^ 1e300", 1.0},
      {"1 ^ 1e300", 1.0},
  });
}

// The base is multiplied in one step at a time, left to right, which can
// differ in the last bit from a library power.
TEST_F(ExpressionTest, PowerMultipliesStepByStep) {
  const double base = 1.026;
  double expected = base;
  for (int i = 0; i < 4; ++i) expected = expected * base;
  expectValues({{"1.026 ^ 5", expected}});
  double longer = 1.0001;
  for (int i = 0; i < 32767; ++i) longer = longer * 1.0001;
  expectValues({{"1.0001 ^ 32768", longer}, {"1.0001 ^ 32768.9", longer}});
}

// A power stops multiplying once only the sign can still change, and
// finishes by the parity of the steps left: every bit, the sign of a zero
// included, must be that of multiplying all the way, and a result that is
// not finite must still end the run.
TEST(ExpressionPower, StoppingEarlyKeepsEveryBitOfThePlainLoop) {
  // The base comes in through the variable B, so that any double can be one.
  const std::vector<double> bases = {0.0,     -0.0,    1.0,     -1.0,    2.0,    -2.0,
                                     0.5,     -0.5,    1e-200,  -1e-200, 1e-310, -1e-310,
                                     1e300,   -1e300,  1.0001,  -0.9999, 3.0,    -1e-5,
                                     std::nextafter(1.0, 2.0), -std::nextafter(1.0, 0.0)};
  const std::vector<std::string> exponents = {"1",     "1.5",   "2",     "3",     "4",
                                              "5",     "64",    "65",    "1000",  "1001",
                                              "32766", "32767", "32768", "32768.9"};
  for (const double base : bases) {
    for (const std::string& exponentText : exponents) {
      const std::string text = "B ^ " + exponentText;
      SCOPED_TRACE(std::to_string(base) + " ^ " + exponentText);
      VariableTable variables{};
      variables[1] = base;
      // The plain loop: one multiplication for each repeat, each checked.
      const auto repeats = static_cast<long long>(std::trunc(std::stod(exponentText) - 1.0));
      double expected = base;
      bool finite = true;
      for (long long i = 0; i < repeats && finite; ++i) {
        expected = expected * base;
        finite = std::isfinite(expected);
      }
      if (!finite) {
        EXPECT_NE(errorOf(text, variables).find("number out of range"), std::string::npos);
        continue;
      }
      const double value = evaluateExpression(text, variables).value;
      EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << value << " vs " << expected;
    }
  }
}

TEST_F(ExpressionTest, RemainderOfTheIntegerParts) {
  expectValues({
      {"7.9 % 2.5", 1.0},
      {"-7 % 3", -1.0},
      {"7 % -3", 1.0},
      {"-7.9 % -2.5", -1.0},
      {"7 % 65536", 7.0},
      {"100000 % 7", 5.0},
      {"1e20 % 7", 2.0},
      {"7 % 1e20", 7.0},
      {"17 % 5 * 2", 4.0},
      {"2 * 17 % 5", 4.0},
  });
  // A zero remainder is +0, whatever the signs.
  for (const std::string text : {"-6 % 3", "-5 % -1", "5 % -1", "-0.5 % 7"}) {
    const double value = evaluateExpression(text, variables).value;
    EXPECT_EQ(value, 0.0) << text;
    EXPECT_FALSE(std::signbit(value)) << text;
  }
}

struct AssignmentCase {
  std::string text;
  char variable;
  double expected;
};

TEST_F(ExpressionTest, AssignmentsStoreAndMark) {
  const std::vector<AssignmentCase> cases = {
      {"A = 3", 'A', 3.0},
      {"a = 3", 'A', 3.0},
      {"A=3", 'A', 3.0},
      {"AB = 3", 'A', 3.0},
      {"A = B = 3", 'A', 7.0},
      {"z = -2 * 3", 'Z', -6.0},
      {"B = B + 1", 'B', 8.0},
      {" \tC\t=\t2 ^ 3 junk", 'C', 8.0},
  };
  for (const AssignmentCase& c : cases) {
    SetUp();
    VariableTable expected = variables;
    expected[c.variable - 'A'] = c.expected;
    const ExpressionResult result = evaluateExpression(c.text, variables);
    EXPECT_TRUE(result.assignment) << c.text;
    EXPECT_EQ(result.value, c.expected) << c.text;
    EXPECT_EQ(variables, expected) << c.text;
  }
}

struct ErrorCase {
  std::string text;
  std::string message;
  std::string shown;  ///< the text between the brackets
};

void expectErrors(const std::vector<ErrorCase>& cases) {
  for (const ErrorCase& c : cases) {
    VariableTable variables{};
    EXPECT_EQ(errorOf(c.text, variables), ooops(c.message, c.shown)) << "'" << c.text << "'";
  }
}

TEST(ExpressionErrors, ShowTheTextOfTheirLevel) {
  const std::string syntax = "some sort of syntax error";
  const std::string unbalanced = "unbalanced parentheses";
  const std::string none = "no expression present";
  const std::string divide = "divide by zero";
  expectErrors({
      {"", none, ""},
      {" \t ", none, " \t "},
      {"$5", none, "$5"},
      {".x", none, ".x"},
      {";1", none, ";1"},
      {"1 +", syntax, ""},
      {"1 + * 2", syntax, " 2"},
      {"1 + $", syntax, "$"},
      {"1 * ;x", syntax, ";x"},
      {"1 + .x", syntax, ".x"},
      {") ", syntax, " "},
      {"()", syntax, ""},
      {"(", syntax, ""},
      {"--2", syntax, "2"},
      {"- -2", syntax, "2"},
      {"A =", syntax, ""},
      {"A = = 1", syntax, " 1"},
      {"2 ^", syntax, ""},
      {"(1 + 2", unbalanced, "1 + 2"},
      {"( 1 + 2 3", unbalanced, " 1 + 2 3"},
      {"(A = 2)", unbalanced, "A = 2)"},
      {"2 * (3 + (4) 5", unbalanced, "3 + (4) 5"},
      {"1 / 0", divide, " / 0"},
      {"1 / -0", divide, " / -0"},
      {"8 / 2 / 0", divide, " / 2 / 0"},
      {"1 + 6 / (2 - 2)", divide, " / (2 - 2)"},
      {"7 % 0.5", divide, " % 0.5"},
      {"7 % -0.9", divide, " % -0.9"},
      {"7 % 0", divide, " % 0"},
  });
}

// Nothing that a double cannot hold passes, not even for a moment.
TEST(ExpressionErrors, NumbersAndResultsMustStayFinite) {
  const std::string range = "number out of range";
  const std::vector<std::string> fields = {
      "1e999",
      "0 * 1e999",
      "-1e999 + 1",
      "10 ^ 400",
      "2 ^ 32768",
      "2 ^ 40000",
      "2 ^ 1e300",
      "1 / (0.1 ^ 320)",
      "1e308 * 10",
      "1e308 * 10 / 10",
      "1e308 + 1e308 - 1e308",
      "-1e308 - 1e308 + 1e308",
      "0 * (1e200 * 1e200)",
      "(10 ^ 400) % 7",
  };
  for (const std::string& field : fields) {
    EXPECT_EQ(errorOf(field), ooops(range, field)) << field;
  }
  VariableTable variables{};
  EXPECT_EQ(errorOf("A = 1e999", variables), ooops(range, "A = 1e999"));
  EXPECT_EQ(variables[0], 0.0);
}

TEST(ExpressionNesting, AcceptsAThousandLevels) {
  VariableTable variables{};
  const std::string parentheses = std::string(1000, '(') + "1" + std::string(1000, ')');
  EXPECT_EQ(evaluateExpression(parentheses, variables).value, 1.0);
  std::string powers = "1";
  for (int i = 0; i < 1000; ++i) powers += "^1";
  EXPECT_EQ(evaluateExpression(powers, variables).value, 1.0);
  std::string mixed = std::string(500, '(') + "1";
  for (int i = 0; i < 500; ++i) mixed += "^1";
  mixed += std::string(500, ')');
  EXPECT_EQ(evaluateExpression(mixed, variables).value, 1.0);
  // Levels count while they are open, not in total.
  std::string sequence = "(((1)))";
  for (int i = 0; i < 2000; ++i) sequence += "+(((1)))^(1)";
  EXPECT_EQ(evaluateExpression(sequence, variables).value, 2001.0);
}

TEST(ExpressionNesting, RefusesTheLevelAfterAThousand) {
  const std::string nested = "expression nested too deeply";
  const std::string parentheses = std::string(1001, '(') + "1" + std::string(1001, ')');
  std::string powers = "1";
  for (int i = 0; i < 1001; ++i) powers += "^1";
  std::string mixed = std::string(500, '(') + "1";
  for (int i = 0; i < 501; ++i) mixed += "^1";
  mixed += std::string(500, ')');
  std::string manyPowers;
  for (int i = 0; i < 1000000; ++i) manyPowers += "2^";
  manyPowers += "2";
  for (const std::string& field :
       {parentheses, powers, mixed, std::string(1000000, '('), manyPowers}) {
    // The message shows the first 200 bytes of the field.
    EXPECT_EQ(errorOf(field), ooops(nested, field.substr(0, 200) + "...")) << field.substr(0, 40);
  }
  // A thousand open parentheses that never close are merely unbalanced.
  const std::string open = std::string(1000, '(') + "1";
  EXPECT_EQ(errorOf(open), ooops("unbalanced parentheses", "1"));
}

TEST(ExpressionText, NulEndsATokenAndStartsNone) {
  // Lines reach the evaluator already cut at their first NUL by the reader;
  // a NUL handed in directly still reads nothing after it, and the message
  // shows nothing after it either.
  VariableTable variables{};
  EXPECT_EQ(evaluateExpression(std::string("1\0+5", 4), variables).value, 1.0);
  EXPECT_EQ(errorOf(std::string("\0 5", 3)), ooops("no expression present", ""));
}

}  // namespace
