#include "input/expression.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "core/run_error.h"
#include "core/shown_text.h"
#include "input/decimal.h"

namespace zelk {

namespace {

/// What the current token is.
enum class TokenKind { None = 0, Delimiter = 1, Variable = 2, Number = 3 };

/// The evaluator's working state for one field. The texts are views into the
/// field: `rest` is what the tokenizer has not taken yet.
struct ExpressionState {
  std::string_view field;  ///< the whole field, for the messages that show it
  std::string_view rest;
  std::string_view token;
  TokenKind kind = TokenKind::None;
  VariableTable& variables;
  int nesting = 0;  ///< open parentheses and pending exponents
  MisreadingFound* found = nullptr;  ///< where misreadings are noted, if anywhere
};

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

/// The nine operator characters, each a token of its own.
bool isOperator(char c) {
  switch (c) {
    case '+': case '-': case '/': case '^': case '*': case '%': case '=': case '(': case ')':
      return true;
    default:
      return false;
  }
}

/// The characters that end a variable or number token. A carriage return is
/// among them but starts no token, so nothing after it is ever read.
bool isDelimiter(char c) { return c == ' ' || c == '\0' || c == '\t' || c == '\r' || isOperator(c); }

/// The variable table index named by a variable token: its first letter.
std::size_t variableIndex(std::string_view token) {
  char letter = token[0];
  if (letter >= 'a') letter = static_cast<char>(letter - 'a' + 'A');
  return static_cast<std::size_t>(letter - 'A');
}

/// Takes the next token from the front of `rest`, with the blanks and tabs
/// before it. A character that starts no token stays in `rest` and leaves the
/// token empty.
void nextToken(ExpressionState& s) {
  s.token = {};
  s.kind = TokenKind::None;
  std::string_view& rest = s.rest;
  std::size_t pos = 0;
  while (pos < rest.size() && (rest[pos] == ' ' || rest[pos] == '\t')) ++pos;
  if (pos == rest.size()) {
    rest = {};
    return;
  }
  const char c = rest[pos];
  if (isOperator(c)) {
    s.kind = TokenKind::Delimiter;
    s.token = rest.substr(pos, 1);
    rest.remove_prefix(pos + 1);
    return;
  }
  if (isLetter(c)) {
    s.kind = TokenKind::Variable;
  } else if (isDigit(c) || (c == '.' && pos + 1 < rest.size() && isDigit(rest[pos + 1]))) {
    s.kind = TokenKind::Number;
  } else {
    rest.remove_prefix(pos);
    return;
  }
  std::size_t end = pos + 1;
  while (end < rest.size() && !isDelimiter(rest[end])) ++end;
  s.token = rest.substr(pos, end - pos);
  rest.remove_prefix(end);
}

/// True when the current token is the operator `op`.
bool isOperatorToken(const ExpressionState& s, char op) {
  return s.kind == TokenKind::Delimiter && s.token[0] == op;
}

/// Every number and every result must stay finite, so that no intermediate
/// infinity can turn finite again further on.
void checkFinite(const ExpressionState& s, double value) {
  if (!std::isfinite(value)) reportExpressionError(ExpressionError::NumberOutOfRange, s.field);
}

void enterNesting(ExpressionState& s) {
  if (++s.nesting > maxExpressionNesting) reportExpressionError(ExpressionError::NestedTooDeeply, s.field);
}

void parseSum(ExpressionState& s, double& value);

// Misreadings: what the language reads otherwise than a person would. Each
// is noted where it is met, only when the caller looks for them.

void noteFound(ExpressionState& s, Misreading kind, std::string_view text) {
  MisreadingFound candidate;
  candidate.kind = kind;
  candidate.text = text;
  noteMisreading(*s.found, candidate);
}

/// A variable token of more than one letter, when looked for.
void noteLongName(ExpressionState& s, std::string_view name) {
  if (s.found && name.size() > 1) [[unlikely]] noteFound(s, Misreading::LongName, name);
}

/// A number token that is more than its number ("2.5e", "1..5", "0x10").
void noteNumberWithText(ExpressionState& s, std::size_t used) {
  if (!s.found || used == s.token.size()) [[likely]] return;
  MisreadingFound candidate;
  candidate.kind = Misreading::NumberWithText;
  candidate.text = s.token;
  candidate.read = s.token.substr(0, used);
  noteMisreading(*s.found, candidate);
}

/// An exponent of "^" that the repeated multiplication does not honour:
/// below 1 (not 0) it leaves the base, a fraction above 1 is cut off.
void noteExponent(ExpressionState& s, double exponent) {
  if (!s.found || (exponent >= 0.0 && exponent == std::trunc(exponent))) [[likely]] return;
  MisreadingFound candidate;
  candidate.kind = Misreading::InexactPower;
  candidate.belowOne = exponent < 1.0;
  noteMisreading(*s.found, candidate);
}

/// The text after a complete expression, which the evaluation ignores;
/// trailing blanks and tabs are no text, and neither is a ";" comment where
/// one may follow.
void noteTextAfterExpression(ExpressionState& s, bool commentMayFollow) {
  if (s.kind == TokenKind::None && s.rest.empty()) [[likely]] return;
  std::string_view left = s.rest;
  if (s.kind != TokenKind::None)
    left = s.field.substr(static_cast<std::size_t>(s.token.data() - s.field.data()));
  const std::size_t last = left.find_last_not_of(" \t");
  if (last == std::string_view::npos) return;
  left = left.substr(0, last + 1);
  if (commentMayFollow && left[0] == ';') return;
  MisreadingFound candidate;
  candidate.kind = Misreading::TextAfterExpression;
  candidate.text = left;
  // "sin(30)": a name and "(" at once, as a call is written elsewhere.
  const std::size_t at = static_cast<std::size_t>(left.data() - s.field.data());
  if (left[0] == '(' && at > 0 && !isDelimiter(s.field[at - 1])) {
    std::size_t start = at - 1;
    while (start > 0 && !isDelimiter(s.field[start - 1])) --start;
    candidate.afterName = isLetter(s.field[start]);
  }
  noteMisreading(*s.found, candidate);
}

/// A variable or number token.
void parsePrimary(ExpressionState& s, double& value) {
  if (s.kind == TokenKind::Variable) {
    value = s.variables[variableIndex(s.token)];
    noteLongName(s, s.token);
  } else if (s.kind == TokenKind::Number) {
    bool outOfRange = false;
    std::size_t used = 0;
    value = convertDecimal(s.token, outOfRange, used);
    if (outOfRange) reportExpressionError(ExpressionError::NumberOutOfRange, s.field);
    noteNumberWithText(s, used);
  } else {
    reportExpressionError(ExpressionError::SyntaxError, s.rest);
  }
  nextToken(s);
}

/// "(" sum ")", or a primary.
void parseParenthesized(ExpressionState& s, double& value) {
  const std::string_view entry = s.rest;
  if (!isOperatorToken(s, '(')) {
    parsePrimary(s, value);
    return;
  }
  enterNesting(s);
  nextToken(s);
  parseSum(s, value);
  if (!isOperatorToken(s, ')')) reportExpressionError(ExpressionError::UnbalancedParentheses, entry);
  --s.nesting;
  nextToken(s);
}

/// One optional sign before a parenthesized expression or primary.
void parseUnary(ExpressionState& s, double& value) {
  char sign = 0;
  if (isOperatorToken(s, '+') || isOperatorToken(s, '-')) {
    sign = s.token[0];
    nextToken(s);
  }
  parseParenthesized(s, value);
  if (sign == '-') value = -value;
}

/// The repeat count of a power: the exponent less one, truncated toward zero,
/// held in 64 bits without overflow.
std::int64_t truncatedRepeats(double exponent) {
  const double repeats = std::trunc(exponent - 1.0);
  constexpr double bound = 9223372036854775808.0;  // 2 to the 63rd
  if (!(repeats < bound)) return INT64_MAX;
  if (repeats < -bound) return INT64_MIN;
  return static_cast<std::int64_t>(repeats);
}

/// Largest repeat count done by repeated multiplication.
constexpr std::int64_t maxMultipliedRepeats = 32767;

/// Unary, optionally followed by "^" power (so it groups from the right).
/// The base is multiplied into the value once for each repeat, so the
/// exponent acts by its integer part and one below 1 leaves the base.
void parsePower(ExpressionState& s, double& value) {
  parseUnary(s, value);
  if (!isOperatorToken(s, '^')) return;
  enterNesting(s);
  nextToken(s);
  double exponent = 0.0;
  parsePower(s, exponent);
  --s.nesting;
  noteExponent(s, exponent);
  if (exponent == 0.0) {
    value = 1.0;
    return;
  }
  const double base = value;
  const std::int64_t repeats = truncatedRepeats(exponent);
  if (repeats <= maxMultipliedRepeats) {
    for (std::int64_t i = 0; i < repeats; ++i) {
      // From a product of ±0, or ±1 from a base of ±1, each further step can
      // only turn the sign, once for each step with a negative base: finish
      // by the parity of the steps left, to the same bits. (A product that
      // is not finite has ended the run already.)
      if (value == 0.0 || std::fabs(base) == 1.0) {
        if (std::signbit(base) && (repeats - i) % 2 != 0) value = -value;
        break;
      }
      value = value * base;
      checkFinite(s, value);
    }
  } else {
    value = std::pow(base, static_cast<double>(repeats) + 1.0);
    checkFinite(s, value);
  }
}

/// Power, then any number of "*", "/" or "%" power, from the left.
void parseTerm(ExpressionState& s, double& value) {
  const std::string_view entry = s.rest;
  parsePower(s, value);
  while (isOperatorToken(s, '*') || isOperatorToken(s, '/') || isOperatorToken(s, '%')) {
    const char op = s.token[0];
    nextToken(s);
    double second = 0.0;
    parsePower(s, second);
    if (op == '*') {
      value = value * second;
    } else if (op == '/') {
      if (second == 0.0) reportExpressionError(ExpressionError::DivideByZero, entry);
      value = value / second;
    } else {
      // The remainder of the integer parts, with the dividend's sign; a zero
      // remainder is always +0.
      const double dividend = std::trunc(value);
      const double divisor = std::trunc(second);
      if (divisor == 0.0) reportExpressionError(ExpressionError::DivideByZero, entry);
      value = std::fmod(dividend, divisor);
      if (value == 0.0) value = 0.0;
    }
    checkFinite(s, value);
  }
}

/// Term, then any number of "+" or "-" term, from the left.
void parseSum(ExpressionState& s, double& value) {
  parseTerm(s, value);
  while (isOperatorToken(s, '+') || isOperatorToken(s, '-')) {
    const char op = s.token[0];
    nextToken(s);
    double second = 0.0;
    parseTerm(s, second);
    value = op == '+' ? value + second : value - second;
    checkFinite(s, value);
  }
}

/// Variable "=" sum, or a sum. Returns true when it assigned. Without the
/// "=" it backs up so that the variable is read again as a primary.
bool parseAssignment(ExpressionState& s, double& value) {
  if (s.kind == TokenKind::Variable) {
    const std::string_view savedRest = s.rest;
    const std::string_view savedToken = s.token;
    const std::size_t index = variableIndex(s.token);
    nextToken(s);
    if (isOperatorToken(s, '=')) {
      noteLongName(s, savedToken);
      nextToken(s);
      parseSum(s, value);
      s.variables[index] = value;
      return true;
    }
    s.rest = savedRest;
    s.token = savedToken;
    s.kind = TokenKind::Variable;
  }
  parseSum(s, value);
  return false;
}

std::string_view messageOf(ExpressionError code) {
  switch (code) {
    case ExpressionError::SyntaxError: return "some sort of syntax error";
    case ExpressionError::UnbalancedParentheses: return "unbalanced parentheses";
    case ExpressionError::NoExpression: return "no expression present";
    case ExpressionError::DivideByZero: return "divide by zero";
    case ExpressionError::NumberOutOfRange: return "number out of range";
    case ExpressionError::NestedTooDeeply: return "expression nested too deeply";
    case ExpressionError::FourNumbersNeeded: return "four numbers needed";
  }
  return "some sort of syntax error";
}

}  // namespace

void reportExpressionError(ExpressionError code, std::string_view text) {
  std::string message = "\nZELK ERR: Ooops, ";
  message += messageOf(code);
  message += ": [";
  message += showInputText(text);  // never raw, never huge, on the terminal
  message += "]\n";
  throw RunError{std::move(message)};
}

ExpressionResult evaluateExpression(std::string_view text, VariableTable& variables) {
  MisreadingFound unused;
  return evaluateExpression(text, variables, unused, false);
}

ExpressionResult evaluateExpression(std::string_view text, VariableTable& variables,
                                    MisreadingFound& found, bool commentMayFollow) {
  ExpressionState s{text, text, {}, TokenKind::None, variables, 0};
  s.found = &found;
  nextToken(s);
  if (s.kind == TokenKind::None) reportExpressionError(ExpressionError::NoExpression, text);
  ExpressionResult result{0.0, false};
  result.assignment = parseAssignment(s, result.value);
  noteTextAfterExpression(s, commentMayFollow);
  return result;
}

}  // namespace zelk
