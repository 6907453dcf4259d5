/*
 * Feeds expression texts to evaluateZelk2Field and compares either the exact double it returns or
 * the whole message of the RunError it throws. Most tests are tables of cases walked by a loop
 * that catches RunError, so one bad case is reported and the rest still run. The names an
 * expression may use are put into a Zelk2Names beforehand and passed along with the text. The last
 * test evaluates nothing: it checks which names may be assigned at all.
 */
#include "input/zelk2_expression.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/run_error.h"

namespace {

using zelk::evaluateZelk2Field;
using zelk::RunError;
using zelk::Zelk2Names;

/// Names a = 0.25, A = 7 and x1 = 2, x2 = 3 stand ready.
Zelk2Names readyNames() {
  Zelk2Names names;
  // "a" and "A" get different values so that a lookup ignoring case would show, and "x1" and "x2"
  // differ in their digit alone: "x1 * 10 + x2" must give 2 * 10 + 3 = 23.
  zelk::assignZelk2Name(names, "a", 0.25);
  zelk::assignZelk2Name(names, "A", 7);
  zelk::assignZelk2Name(names, "x1", 2);
  zelk::assignZelk2Name(names, "x2", 3);
  return names;
}

/// The value as the program computes it, from the library at run time: a
/// call the compiler folds may round otherwise.
double atRunTime(double value) {
  // A volatile object has to be read when the program runs, so the compiler can't treat the
  // argument as a known constant and work out std::sin(0.5) itself.
  volatile double kept = value;
  return kept;
}

// The value is compared with ==, without a tolerance, so it must be the very double the evaluation
// gives.
struct ValueCase {
  std::string text;
  double value;
};

// Power binds tighter than a sign before it and groups from the right: "-2^2" is -(2^2) = -4 and
// "2^3^2" is 2^9 = 512. The other operators group from the left, with % on the level of * and /:
// "1 + 7 % 4 * 2" is 1 + (3 * 2) = 7. A remainder takes the sign of its left side, so "-7 % 2.5"
// is -2.
TEST(Zelk2Expression, OperatorsBindAndGroupAsWritten) {
  const std::vector<ValueCase> cases = {
      {"2", 2}, {".5", 0.5}, {"2.5e-3", 2.5e-3}, {"1E6", 1e6}, {"3.", 3},
      {"1 + 2 * 3", 7}, {"(1 + 2) * 3", 9}, {"10 - 4 - 3", 3}, {"2 * 3 / 4", 1.5},
      {"12 / 3 / 2", 2}, {"7 % 2.5", 2}, {"-7 % 2.5", -2}, {"1 + 7 % 4 * 2", 7},
      {"-2^2", -4}, {"2^-1", 0.5}, {"2^3^2", 512}, {"(2^3)^2", 64}, {"-(2)^2", -4},
      {"2^0.5", std::sqrt(2.0)}, {"--3", 3}, {"+-+3", -3}, {"2*-3", -6}, {"-2^-2", -0.25},
      {"2 ^ 3 * 2", 16}, {" ( ( 1 ) ) ", 1},
      // Names: case-sensitive and whole, constants.
      {"a", 0.25}, {"A", 7}, {"x1 * 10 + x2", 23}, {"pi", std::numbers::pi},
      {"tau", 2 * std::numbers::pi}, {"-a^2", -0.0625},
  };
  const Zelk2Names names = readyNames();
  for (const ValueCase& c : cases) {
    try {
      EXPECT_EQ(evaluateZelk2Field(c.text, names), c.value) << c.text;
    } catch (const RunError& error) {
      ADD_FAILURE() << c.text << ": " << error.message;
    }
  }
}

// Results that may be inexact are compared with the same library call made at run time; the rest
// are written as plain numbers. Halves round away from zero, so "round(-2.5)" is -3. A call's
// result can be raised to a power: "2 * sqrt(4)^2" is 2 * 2^2 = 8.
TEST(Zelk2Expression, EveryFunctionIsCsOwn) {
  constexpr double pi = std::numbers::pi;
  const std::vector<ValueCase> cases = {
      {"sin(0.5)", std::sin(atRunTime(0.5))},       {"cos(0.5)", std::cos(atRunTime(0.5))},
      {"tan(0.5)", std::tan(atRunTime(0.5))},       {"asin(0.5)", std::asin(atRunTime(0.5))},
      {"acos(0.5)", std::acos(atRunTime(0.5))},     {"atan(0.5)", std::atan(atRunTime(0.5))},
      {"atan2(1, -2)", std::atan2(atRunTime(1.0), atRunTime(-2.0))}, {"sinh(0.5)", std::sinh(atRunTime(0.5))},
      {"cosh(0.5)", std::cosh(atRunTime(0.5))},     {"tanh(0.5)", std::tanh(atRunTime(0.5))},
      {"sqrt(2)", std::sqrt(atRunTime(2.0))},       {"cbrt(-27)", std::cbrt(atRunTime(-27.0))},
      {"exp(1)", std::exp(atRunTime(1.0))},         {"ln(10)", std::log(atRunTime(10.0))},
      {"log10(1000)", 3},                {"log2(8)", 3},
      {"abs(-2.5)", 2.5},                {"floor(-2.5)", -3},
      {"ceil(-2.5)", -2},                {"round(2.5)", 3},
      {"round(-2.5)", -3},               {"trunc(-2.7)", -2},
      {"min(3)", 3},                     {"min(3, -1, 2)", -1},
      {"max(3, -1, 2)", 3},              {"hypot(3, 4)", 5},
      {"radians(90)", 90 * pi / 180},    {"degrees(pi)", 180},
      {"sin ( a ) ", std::sin(atRunTime(0.25))},    {"max(1, min(2, 3), atan2(0, 1))", 2},
      {"2 * sqrt(4)^2", 8},
  };
  const Zelk2Names names = readyNames();
  for (const ValueCase& c : cases) {
    try {
      EXPECT_EQ(evaluateZelk2Field(c.text, names), c.value) << c.text;
    } catch (const RunError& error) {
      ADD_FAILURE() << c.text << ": " << error.message;
    }
  }
}

TEST(Zelk2Expression, MinAndMaxFindTheExtremeInEveryPosition) {
  // One to six arguments, the smallest (for min) or the largest (for max)
  // in each place in turn, the others in no order and on both sides of 0.
  const std::vector<double> others = {2.5, -1, 7, 0.5, 3};
  // The same number twice: as the value expected and as the text put into the call. -4.5 is below
  // all of the others and 11 is above them, so it's the answer wherever it stands.
  struct Extreme {
    const char* function;
    double value;
    std::string text;
  };
  const Zelk2Names names = readyNames();
  for (const Extreme& extreme : {Extreme{"min", -4.5, "-4.5"}, Extreme{"max", 11, "11"}}) {
    // Up to one more argument than there are others, because one place goes to the extreme; the
    // index into others therefore stays within its five entries.
    for (std::size_t count = 1; count <= others.size() + 1; ++count) {
      for (std::size_t at = 0; at < count; ++at) {
        std::string text = std::string(extreme.function) + "(";
        for (std::size_t k = 0, other = 0; k < count; ++k) {
          if (k > 0) text += ", ";
          // The index other moves on just when one of the others is written, so none is skipped:
          // three arguments with the extreme second give "min(2.500000, -4.5, -1.000000)". The six
          // decimals of std::to_string hold each of these values exactly.
          text += k == at ? extreme.text : std::to_string(others[other++]);
        }
        text += ")";
        try {
          EXPECT_EQ(evaluateZelk2Field(text, names), extreme.value) << text;
        } catch (const RunError& error) {
          ADD_FAILURE() << text << ": " << error.message;
        }
      }
    }
  }
}

// The text must fail, and the message is given without the frame that expectErrors puts around it.
struct ErrorCase {
  std::string text;
  std::string message;  ///< between "\nZELK ERR: " and the line end
};

void expectErrors(const std::vector<ErrorCase>& cases) {
  const Zelk2Names names = readyNames();
  for (const ErrorCase& c : cases) {
    try {
      // Kept so that a text which wrongly evaluates is reported with the value it gave.
      const double value = evaluateZelk2Field(c.text, names);
      ADD_FAILURE() << c.text << " gave " << value;
    } catch (const RunError& error) {
      EXPECT_EQ(error.message, "\nZELK ERR: " + c.message + "\n") << c.text;
    }
  }
}

// A zero divisor has its own message, so "0/0" is a division by zero and not a result that isn't
// finite. A literal too large is told from a result too large: "1e400" is out of range, while
// "10^400" blames "^". A keyword is no name, so "1 + to" lacks a value. The byte text is split in
// two literals because a hex escape would otherwise take the following 1 as another digit.
TEST(Zelk2Expression, FaultsAreNamed) {
  expectErrors({
      {"b", "unknown name \"b\""},
      {"X1", "unknown name \"X1\""},
      {"foo(1)", "unknown function \"foo\""},
      {"sin", "\"sin\" needs its arguments in parentheses"},
      {"sin 1", "\"sin\" needs its arguments in parentheses"},
      {"sin()", "\"sin\" takes 1 argument, not 0"},
      {"sin(1, 2)", "\"sin\" takes 1 argument, not 2"},
      {"atan2(1)", "\"atan2\" takes 2 arguments, not 1"},
      {"hypot(1, 2, 3)", "\"hypot\" takes 2 arguments, not 3"},
      {"min()", "\"min\" takes 1 or more arguments, not 0"},
      {"max()", "\"max\" takes 1 or more arguments, not 0"},
      {"sin(1", "\")\" is missing after the arguments of \"sin\""},
      {"(1 + 2", "\")\" is missing"},
      {"1 + 2)", "\")\" without \"(\""},
      {"1 2", "unexpected \"2\" after a complete expression"},
      {"sin(a) cos(a)", "unexpected \"cos\" after a complete expression"},
      {"4 $", "unexpected \"$\" after a complete expression"},
      {"1 +", "a value is missing after \"+\""},
      {"*2", "a value is missing before \"*\""},
      {"()", "a value is missing before \")\""},
      {"", "a value is missing"},
      {"1 + to", "a value is missing before \"to\""},
      {"\xE2\x88\x92" "1", "a value is missing before the byte 0xE2"},
      {"2x", "\"2x\" is not a number"},
      {"1..5", "\"1..5\" is not a number"},
      {"2.5e", "\"2.5e\" is not a number"},
      {"0x10", "\"0x10\" is not a number"},
      {"1e400", "the number \"1e400\" is out of range"},
      {"1/0", "division by zero"},
      {"0/0", "division by zero"},
      {"7 % 0", "remainder of a division by zero"},
      {"sqrt(-1)", "the result of \"sqrt\" is not a finite number"},
      {"ln(0)", "the result of \"ln\" is not a finite number"},
      {"asin(2)", "the result of \"asin\" is not a finite number"},
      {"10^400", "the result of \"^\" is not a finite number"},
      {"1e300 * 1e300", "the result of \"*\" is not a finite number"},
      {"-1e308 - 1e308", "the result of \"-\" is not a finite number"},
      {"exp(1000)", "the result of \"exp\" is not a finite number"},
  });
}

TEST(Zelk2Expression, NestingStopsAtItsLimit) {
  const Zelk2Names names;
  // Exactly 1000 levels must still evaluate; the texts below go one level further.
  const std::string deepest = std::string(1000, '(') + "1" + std::string(1000, ')');
  EXPECT_EQ(evaluateZelk2Field(deepest, names), 1);
  const std::string message =
      "\nZELK ERR: the expression is nested more than 1000 levels deep\n";
  // Parentheses, signs and powers each count as levels, since each can nest without end. The last
  // text has no closing parenthesis, yet the nesting message is expected: the limit has to stop
  // the reading long before the end of the text is reached.
  for (const std::string& text : {std::string(1001, '(') + "1" + std::string(1001, ')'),
                                  std::string(1001, '-') + "1",
                                  [] {
                                    // Powers group from the right, so each "^1" lies one level
                                    // inside the one before it, and 1001 of them pass the limit.
                                    std::string power = "2";
                                    for (int i = 0; i < 1001; ++i) power += "^1";
                                    return power;
                                  }(),
                                  std::string(100000, '(')}) {
    try {
      evaluateZelk2Field(text, names);
      ADD_FAILURE() << text.substr(0, 20);
    } catch (const RunError& error) {
      // The text is cut to 20 characters because the longest one has 100000.
      EXPECT_EQ(error.message, message) << text.substr(0, 20);
    }
  }
}

TEST(Zelk2Expression, ReservedNamesCannotBeAssigned) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"pi", "\"pi\" is a constant and cannot be assigned"},
      {"tau", "\"tau\" is a constant and cannot be assigned"},
      {"for", "\"for\" is a keyword and cannot be assigned"},
      {"to", "\"to\" is a keyword and cannot be assigned"},
      {"step", "\"step\" is a keyword and cannot be assigned"},
      {"end", "\"end\" is a keyword and cannot be assigned"},
      {"sin", "\"sin\" is a function and cannot be assigned"},
      {"degrees", "\"degrees\" is a function and cannot be assigned"},
  };
  for (const auto& [name, message] : cases) {
    try {
      // Takes the name alone, so a reserved name is refused without any value or Zelk2Names at
      // hand.
      zelk::checkAssignableZelk2Name(name);
      ADD_FAILURE() << name;
    } catch (const RunError& error) {
      EXPECT_EQ(error.message, "\nZELK ERR: " + message + "\n");
    }
  }
  // Reserved names match whole and by case: "Pi" isn't "pi", and "sin_" merely begins with a
  // function's name.
  EXPECT_NO_THROW(zelk::checkAssignableZelk2Name("Pi"));
  EXPECT_NO_THROW(zelk::checkAssignableZelk2Name("sin_"));
}

}  // namespace
