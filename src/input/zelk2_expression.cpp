/*
 * Evaluates ZELK 2 expressions straight from the text, without building a tree, and words the
 * errors about them. An Evaluation carries one read position through its methods: sum calls
 * product, then signedValue, power and primary, and primary goes back to sum for parentheses and
 * call arguments. Each level consumes what belongs to it and leaves the position on the first
 * character it cannot use, so its caller decides whether that character is allowed. Faults leave
 * by exception through failZelk2, so no level hands an error back. The table of functions serves
 * both the evaluation and the check of which names a file may assign.
 */
#include "input/zelk2_expression.h"

#include <array>
#include <charconv>
#include <cmath>
#include <numbers>

#include "core/run_error.h"
#include "core/shown_text.h"
#include "input/blanks.h"

namespace zelk {

namespace {

/// The functions, each as C's function of that name (ln is log).
enum class Function {
  Sin, Cos, Tan, Asin, Acos, Atan, Atan2, Sinh, Cosh, Tanh, Sqrt, Cbrt, Exp, Ln, Log10,
  Log2, Abs, Floor, Ceil, Round, Trunc, Min, Max, Hypot, Radians, Degrees,
};

struct FunctionName {
  std::string_view name;
  Function function;
  int arguments;  ///< how many it takes; 0 for one or more
};

// A new function needs an enumerator, a row here and a case in apply; its name then becomes
// reserved too, since reservedZelk2Name searches this table.
constexpr std::array<FunctionName, 26> functions{{
    {"sin", Function::Sin, 1},         {"cos", Function::Cos, 1},
    {"tan", Function::Tan, 1},         {"asin", Function::Asin, 1},
    {"acos", Function::Acos, 1},       {"atan", Function::Atan, 1},
    {"atan2", Function::Atan2, 2},     {"sinh", Function::Sinh, 1},
    {"cosh", Function::Cosh, 1},       {"tanh", Function::Tanh, 1},
    {"sqrt", Function::Sqrt, 1},       {"cbrt", Function::Cbrt, 1},
    {"exp", Function::Exp, 1},         {"ln", Function::Ln, 1},
    {"log10", Function::Log10, 1},     {"log2", Function::Log2, 1},
    {"abs", Function::Abs, 1},         {"floor", Function::Floor, 1},
    {"ceil", Function::Ceil, 1},       {"round", Function::Round, 1},
    {"trunc", Function::Trunc, 1},     {"min", Function::Min, 0},
    {"max", Function::Max, 0},         {"hypot", Function::Hypot, 2},
    {"radians", Function::Radians, 1}, {"degrees", Function::Degrees, 1},
}};

// Compares whole names, case included, so "Sin" is not found; nullptr means no such function.
const FunctionName* findFunction(std::string_view name) {
  for (const FunctionName& f : functions)
    if (f.name == name) return &f;
  return nullptr;
}

bool isKeyword(std::string_view name) {
  return name == "for" || name == "to" || name == "step" || name == "end";
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

/// Text of the line in quotes, as every message quotes it: safe, and cut
/// after 60 bytes.
std::string quoted(std::string_view text) { return showQuoted(text); }

/// The value of a function of one or two arguments.
double apply(Function f, double a, double b) {
  constexpr double pi = std::numbers::pi;
  switch (f) {
    case Function::Sin: return std::sin(a);
    case Function::Cos: return std::cos(a);
    case Function::Tan: return std::tan(a);
    case Function::Asin: return std::asin(a);
    case Function::Acos: return std::acos(a);
    case Function::Atan: return std::atan(a);
    case Function::Atan2: return std::atan2(a, b);
    case Function::Sinh: return std::sinh(a);
    case Function::Cosh: return std::cosh(a);
    case Function::Tanh: return std::tanh(a);
    case Function::Sqrt: return std::sqrt(a);
    case Function::Cbrt: return std::cbrt(a);
    case Function::Exp: return std::exp(a);
    case Function::Ln: return std::log(a);
    case Function::Log10: return std::log10(a);
    case Function::Log2: return std::log2(a);
    case Function::Abs: return std::fabs(a);
    case Function::Floor: return std::floor(a);
    case Function::Ceil: return std::ceil(a);
    case Function::Round: return std::round(a);
    case Function::Trunc: return std::trunc(a);
    case Function::Min: return b < a ? b : a;
    case Function::Max: return b > a ? b : a;
    case Function::Hypot: return std::hypot(a, b);
    case Function::Radians: return a * pi / 180.0;
    case Function::Degrees: return a * 180.0 / pi;
  }
  // Not reached for any enumerator, since each case above returns.
  return a;
}

/// One expression's evaluation, by recursive descent, loosest level first.
struct Evaluation {
  std::string_view text;
  // Index of the next unread character; it only moves forward, except where primary steps back for
  // a message.
  std::size_t pos;
  const Zelk2Names& names;
  // Levels open now. A method that calls enter takes its level back before it returns; after a
  // throw the count no longer matters, as the evaluation is dropped.
  int nesting = 0;

  // The qualified name is needed: inside the struct, plain skipBlanks would mean this member.
  void skipBlanks() { pos = zelk::skipBlanks(text, pos); }

  // Moves `pos` past blanks, so afterwards `pos` is at the character returned and ++pos consumes
  // exactly that one. The end of the text reads as '\0', which matches no operator.
  char peek() {
    skipBlanks();
    return pos < text.size() ? text[pos] : '\0';
  }

  bool atEnd() {
    skipBlanks();
    return pos >= text.size();
  }

  // Bounds the recursion, and with it the stack that a long run of "(" or signs can take: level
  // 1000 passes, level 1001 throws.
  void enter() {
    if (++nesting > maxZelk2Nesting)
      failZelk2("the expression is nested more than " + std::to_string(maxZelk2Nesting) +
                " levels deep");
  }

  // Applied after each operation, so an infinity or NaN is reported where it arises and cannot
  // vanish later: 1 / (1e308 * 10) fails at "*" rather than giving 0.
  static double finite(double value, std::string_view what) {
    if (!std::isfinite(value))
      failZelk2("the result of " + quoted(what) + " is not a finite number");
    return value;
  }

  /// A value was due at `pos` and none is there.
  [[noreturn]] void missingValue() {
    if (atEnd()) {
      // Name the last thing before the end, what the value should follow.
      std::size_t last = text.find_last_not_of(" \t");
      if (last == std::string_view::npos) failZelk2("a value is missing");
      failZelk2("a value is missing after \"" + std::string(1, text[last]) + "\"");
    }
    failZelk2("a value is missing before " + describeZelk2Text(text, pos));
  }

  // Folds from the left: 7 - 2 - 1 is (7 - 2) - 1 = 4.
  double sum() {
    double value = product();
    for (;;) {
      const char c = peek();
      if (c != '+' && c != '-') return value;
      ++pos;
      const double right = product();
      value = c == '+' ? finite(value + right, "+") : finite(value - right, "-");
    }
  }

  double product() {
    double value = signedValue();
    for (;;) {
      const char c = peek();
      if (c != '*' && c != '/' && c != '%') return value;
      ++pos;
      const double right = signedValue();
      if (c == '*') {
        // Tested before dividing, so the message names the cause instead of a result that is not
        // finite; -0.0 equals 0 and is caught as well.
        value = finite(value * right, "*");
      } else if (right == 0) {
        failZelk2(c == '/' ? "division by zero" : "remainder of a division by zero");
      } else {
        // fmod keeps the sign of the dividend: -7 % 3 is -1, not 2.
        value = c == '/' ? finite(value / right, "/") : finite(std::fmod(value, right), "%");
      }
    }
  }

  /// Signs bind looser than "^": -2^2 is -(2^2).
  double signedValue() {
    const char c = peek();
    if (c != '+' && c != '-') return power();
    ++pos;
    // Every sign recurses once, so a run such as "---1" has to count as levels too.
    enter();
    const double value = signedValue();
    --nesting;
    return c == '-' ? -value : value;
  }

  /// "^" groups from the right, and its exponent may have a sign: 2^-1.
  double power() {
    const double base = primary();
    if (peek() != '^') return base;
    ++pos;
    enter();
    // Going through signedValue, which leads back to power, gives both the sign and the grouping:
    // 2^3^2 reads 3^2 = 9 first, then 2^9 = 512.
    const double exponent = signedValue();
    --nesting;
    // Also rejects powers without a real result, such as (-8)^0.5, where pow gives NaN.
    return finite(std::pow(base, exponent), "^");
  }

  double primary() {
    const char c = peek();
    if (c == '(') {
      ++pos;
      enter();
      const double value = sum();
      if (peek() != ')') failZelk2("\")\" is missing");
      ++pos;
      --nesting;
      return value;
    }
    if (isDigit(c) || c == '.') return number();
    // Reached by the end of the text, an operator or a stray ")", none of which can start a value.
    if (!isZelk2NameStart(c)) missingValue();
    const std::size_t start = pos;
    pos = zelk2NameEnd(text, pos);
    const std::string_view name = text.substr(start, pos - start);
    // peek skips blanks, so "sin (1)" is a call. An assigned name before "(" is never multiplied:
    // "r (2)" fails as an unknown function.
    if (peek() == '(') {
      if (const FunctionName* f = findFunction(name)) return call(*f);
      failZelk2("unknown function " + quoted(name));
    }
    // An assigned name is none of the reserved ones, so it is looked up
    // first: the common case costs one search.
    const long index = findZelk2Name(names, name);
    if (index >= 0) return names.values[static_cast<std::size_t>(index)];
    if (name == "pi") return std::numbers::pi;
    if (name == "tau") return 2.0 * std::numbers::pi;
    if (findFunction(name)) failZelk2(quoted(name) + " needs its arguments in parentheses");
    if (isKeyword(name)) {
      // Back to the start of the word, so that "1 + to" says the value is missing before "to".
      pos = start;
      missingValue();
    }
    failZelk2("unknown name " + quoted(name));
  }

  /// A function call, its arguments counted as they come: min and max fold
  /// them one by one, so no list is kept.
  double call(const FunctionName& f) {
    ++pos;  // the "("
    enter();
    int count = 0;
    double first = 0.0;
    double second = 0.0;
    // An empty list is let through with a count of 0, and the check of the count below reports it.
    if (peek() != ')') {
      for (;;) {
        const double value = sum();
        if (count == 0) {
          first = value;
        } else if (f.arguments == 0) {
          // max(3, 7, 5) goes 3, 7, 7 in `first`; a single argument is returned as it is.
          first = apply(f.function, first, value);
        } else if (count == 1) {
          // Arguments past the second are evaluated and counted but not kept, so the error can
          // give the full count.
          second = value;
        }
        ++count;
        const char c = peek();
        if (c == ')') break;
        if (c != ',') failZelk2("\")\" is missing after the arguments of " + quoted(f.name));
        ++pos;
      }
    }
    ++pos;
    --nesting;
    if (f.arguments == 0 ? count < 1 : count != f.arguments) {
      const std::string wanted = f.arguments == 0   ? "1 or more arguments"
                                 : f.arguments == 1 ? "1 argument"
                                                    : std::to_string(f.arguments) + " arguments";
      failZelk2(quoted(f.name) + " takes " + wanted + ", not " + std::to_string(count));
    }
    if (f.arguments == 0) return first;
    return finite(apply(f.function, first, second), f.name);
  }

  /// Digits with an optional fraction and exponent; a letter, digit, "_" or
  /// "." right after it makes it no number ("2x", "1..5").
  double number() {
    const std::size_t start = pos;
    std::size_t end = pos;
    while (end < text.size() && isDigit(text[end])) ++end;
    if (end < text.size() && text[end] == '.') {
      ++end;
      while (end < text.size() && isDigit(text[end])) ++end;
    }
    // A lone "." is one character and no digit; ".5" and "5." are two characters long and so must
    // hold a digit.
    const bool hasDigit = end - start > 1 || isDigit(text[start]);
    if (hasDigit && end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
      std::size_t exponent = end + 1;
      if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
      // The exponent is taken only if a digit follows. In "2e+" `end` stays on the "e", and the
      // check below refuses it as a name character right after a number.
      if (exponent < text.size() && isDigit(text[exponent])) {
        end = exponent;
        while (end < text.size() && isDigit(text[end])) ++end;
      }
    }
    if (!hasDigit || (end < text.size() && (isZelk2NameCharacter(text[end]) || text[end] == '.'))) {
      // Widens the quoted part over the whole word, so "1..5" is shown entire although the scan
      // stopped after "1.".
      std::size_t shown = end;
      while (shown < text.size() && shown - start < 40 &&
             (isZelk2NameCharacter(text[shown]) || text[shown] == '.'))
        ++shown;
      failZelk2(quoted(text.substr(start, shown - start)) + " is not a number");
    }
    double value = 0.0;
    // from_chars ignores the locale and reads only up to `end`, so the view needs no terminating
    // zero.
    const auto result = std::from_chars(text.data() + start, text.data() + end, value);
    if (result.ec != std::errc{} || !std::isfinite(value))
      failZelk2("the number " + quoted(text.substr(start, std::min<std::size_t>(end - start, 40))) +
                " is out of range");
    pos = end;
    return value;
  }
};

}  // namespace

void failZelk2(const std::string& message) { throw RunError{"\nZELK ERR: " + message + "\n"}; }

std::string showZelk2Number(double value) {
  // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308, so
  // to_chars has room enough.
  std::array<char, 32> digits{};
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  return std::string(digits.data(), result.ptr);
}

namespace {

/// "byte 0x1B".
std::string byteValue(unsigned char byte) {
  static const char hex[] = "0123456789ABCDEF";
  return std::string("byte 0x") + hex[byte >> 4] + hex[byte & 15];
}

}  // namespace

// Returns `pos` itself where no name character stands. It accepts a leading digit, so callers that
// need a name test isZelk2NameStart first.
std::size_t zelk2NameEnd(std::string_view text, std::size_t pos) {
  while (pos < text.size() && isZelk2NameCharacter(text[pos])) ++pos;
  return pos;
}

std::string describeZelk2Text(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return "the end of the line";
  const char c = text[pos];
  if (isZelk2NameCharacter(c) || c == '.') {
    std::size_t end = pos;
    while (end < text.size() && end - pos < 40 && (isZelk2NameCharacter(text[end]) || text[end] == '.'))
      ++end;
    return quoted(text.substr(pos, end - pos));
  }
  // A plain char may be signed; without the cast, bytes from 0x80 up would compare as negative and
  // give wrong hex digits.
  const auto byte = static_cast<unsigned char>(c);
  if (byte > 0x20 && byte < 0x7F) return quoted(text.substr(pos, 1));
  return "the " + byteValue(byte);
}

std::string describeUnexpectedZelk2Text(std::string_view text, std::size_t pos) {
  const std::string what = describeZelk2Text(text, pos);
  // Only the byte form opens without a quote. It is worded anew here to drop its "the", giving
  // "unexpected byte 0x1B".
  if (pos < text.size() && what.front() != '"')
    return "unexpected " + byteValue(static_cast<unsigned char>(text[pos]));
  return "unexpected " + what;
}

double evaluateZelk2Expression(std::string_view text, std::size_t& pos, const Zelk2Names& names) {
  Evaluation evaluation{text, pos, names};
  const double value = evaluation.sum();
  // Written back only on success; when sum throws, the caller's `pos` keeps its old value.
  pos = evaluation.pos;
  return value;
}

double evaluateZelk2Field(std::string_view text, const Zelk2Names& names) {
  std::size_t pos = 0;
  const double value = evaluateZelk2Expression(text, pos, names);
  pos = skipBlanks(text, pos);
  if (pos < text.size()) {
    // A ")" left over here matched no "(", since primary consumes the one that closes its own.
    if (text[pos] == ')') failZelk2("\")\" without \"(\"");
    failZelk2(describeUnexpectedZelk2Text(text, pos) + " after a complete expression");
  }
  return value;
}

// The lookup in primary relies on this: it searches assigned names before pi, tau and the
// keywords, so a reserved name that got assigned would hide them.
Zelk2Reserved reservedZelk2Name(std::string_view name) {
  if (name == "pi" || name == "tau") return Zelk2Reserved::Constant;
  if (isKeyword(name)) return Zelk2Reserved::Keyword;
  if (findFunction(name)) return Zelk2Reserved::Function;
  return Zelk2Reserved::Free;
}

void checkAssignableZelk2Name(std::string_view name) {
  // The failing cases need no break, because failZelk2 does not return.
  switch (reservedZelk2Name(name)) {
    case Zelk2Reserved::Free: return;
    case Zelk2Reserved::Constant: failZelk2(quoted(name) + " is a constant and cannot be assigned");
    case Zelk2Reserved::Keyword: failZelk2(quoted(name) + " is a keyword and cannot be assigned");
    case Zelk2Reserved::Function: failZelk2(quoted(name) + " is a function and cannot be assigned");
  }
}

}  // namespace zelk
