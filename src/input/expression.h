#pragma once

#include <string_view>

#include "core/dot_point.h"
#include "input/misreading.h"
#include "input/variable_table.h"

namespace zelk {

/// What one evaluated field gave: its value and whether it was an assignment
/// (the value then stands in the variable table, and the line ends there).
struct ExpressionResult {
  double value;
  bool assignment;
};

/// The errors of a dot file's text. Each has its console message; the first
/// four are the evaluator's classic ones, the others guard against numbers a
/// double cannot hold, runaway nesting and plain-number lines short of fields.
enum class ExpressionError {
  SyntaxError = 0,
  UnbalancedParentheses = 1,
  NoExpression = 2,
  DivideByZero = 3,
  NumberOutOfRange = 4,
  NestedTooDeeply = 5,
  FourNumbersNeeded = 6,
};

/// The deepest nesting an expression may have: one level for each open
/// parenthesis and each pending exponent of "^". It keeps the recursion of
/// the evaluator far from the end of the stack.
inline constexpr int maxExpressionNesting = 1000;

/// Ends the run for `code`: throws RunError with the console text
/// "\nZELK ERR: Ooops, <message>: [<text>]\n", the text as showInputText
/// makes it safe for the console.
[[noreturn]] void reportExpressionError(ExpressionError code, std::string_view text);

/// Evaluates one field of a dot line (or a whole assignment line): an
/// arithmetic expression over decimal numbers and the variables A to Z, with
/// an optional leading "variable =" that stores the value in `variables`.
/// A NUL ends a token and starts none. Evaluation stops quietly at the first
/// token no rule can use. Every error, a non-finite number or result among
/// them, throws RunError. Never allocates unless it throws.
ExpressionResult evaluateExpression(std::string_view text, VariableTable& variables);

/// Evaluates as above and notes in `found` the first misreading of the text
/// (with field 0): text after the expression, a longer name, a number token
/// with text after its number, an exponent of "^" that is not a whole number
/// of at least 0. Where `commentMayFollow` (a line that is one assignment),
/// a ";" after the expression starts a comment and is no ignored text.
ExpressionResult evaluateExpression(std::string_view text, VariableTable& variables,
                                    MisreadingFound& found, bool commentMayFollow);

}  // namespace zelk
