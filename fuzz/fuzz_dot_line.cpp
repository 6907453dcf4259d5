// Fuzzes the line classifier and the expression evaluator: the input bytes
// are one line of a dot file, and also one field handed to the evaluator.
// A RunError is the normal end of a bad line; anything else escaping is a
// bug. Each is run twice from the same variables, which must give the same
// result, and every value that comes out must be finite. Looking for
// misreadings must not change what is read, and what it notes must lie in
// the text.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/run_error.h"
#include "fuzz_checks.h"
#include "input/dot_line.h"
#include "input/expression.h"

namespace {

using zelk::fuzz::bitsOf;
using zelk::fuzz::reportFinding;

/// Variables with values of every kind an expression may meet, so that
/// overflow, tiny values and negative zero are reachable.
zelk::VariableTable startingVariables() {
  const double values[] = {0.0, 1.0, -1.0, 0.5, 2.0, 10.0, 1e-300, 1e300, -0.0, 3.25, 65536.0,
                           -32768.0, 1e15, 0.1, 7.0, -2.5, 1e-5, 255.0, 1e154, -1e154, 0.0,
                           4.0, 9.0, 100.0, 1.5, -0.25};
  zelk::VariableTable table{};
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = values[i];
  return table;
}

/// What one call left behind, as text that two runs can compare.
std::string describe(const char* kind, const zelk::DotPoint& dot,
                     const zelk::VariableTable& variables, const std::string& error) {
  std::string text = kind;
  text += " dot " + bitsOf(dot.x) + " " + bitsOf(dot.y) + " " + bitsOf(dot.z) + " " +
          bitsOf(dot.radius) + " vars";
  for (double v : variables) text += " " + bitsOf(v);
  text += " error [" + error + "]";
  return text;
}

void checkFinite(const zelk::DotPoint& dot, const zelk::VariableTable& variables,
                 const std::string& state) {
  bool finite = std::isfinite(dot.x) && std::isfinite(dot.y) && std::isfinite(dot.z) &&
                std::isfinite(dot.radius);
  for (double v : variables) finite = finite && std::isfinite(v);
  if (!finite) reportFinding("a value that is not finite", state);
}

void checkMessage(const std::string& message) {
  if (message.rfind("\nZELK ERR: Ooops, ", 0) != 0 || message.size() < 3 ||
      message.compare(message.size() - 2, 2, "]\n") != 0)
    reportFinding("an error message of the wrong form", message);
}

/// Checks that a noted misreading is whole: a kind with what its message
/// shows, the texts inside `text`.
void checkFound(const zelk::MisreadingFound& found, std::string_view text) {
  const auto inside = [&](std::string_view piece) {
    return piece.empty() || (piece.data() >= text.data() &&
                             piece.data() + piece.size() <= text.data() + text.size());
  };
  if (found.field < 0 || found.field > 4 || !inside(found.text) || !inside(found.read) ||
      found.read.size() > found.text.size())
    reportFinding("a misreading noted outside its line", text);
  if (found.kind == zelk::Misreading::None) return;
  const bool needsText = found.kind == zelk::Misreading::TextAfterNumber ||
                         found.kind == zelk::Misreading::TextAfterExpression ||
                         found.kind == zelk::Misreading::TextAfterFourthField ||
                         found.kind == zelk::Misreading::LongName ||
                         found.kind == zelk::Misreading::NumberWithText ||
                         found.kind == zelk::Misreading::NonAsciiSign;
  if (needsText && found.text.empty()) reportFinding("a misreading without its text", text);
}

std::string classifyOnce(std::string_view line, bool noting) {
  zelk::VariableTable variables = startingVariables();
  zelk::DotPoint dot{};
  std::string error;
  const char* kind = "?";
  zelk::MisreadingFound found;
  try {
    const zelk::LineKind read = noting ? zelk::parseDotLine(line, dot, variables, found)
                                       : zelk::parseDotLine(line, dot, variables);
    checkFound(found, line);
    switch (read) {
      case zelk::LineKind::Dot: kind = "dot"; break;
      case zelk::LineKind::Comment: kind = "comment"; break;
      case zelk::LineKind::Blank: kind = "blank"; break;
      case zelk::LineKind::Assignment: kind = "assignment"; break;
    }
  } catch (const zelk::RunError& e) {
    error = e.message;
    checkMessage(error);
  }
  std::string state = describe(kind, dot, variables, error);
  if (error.empty()) checkFinite(dot, variables, state);
  return state;
}

std::string evaluateOnce(std::string_view field, bool noting) {
  zelk::VariableTable variables = startingVariables();
  zelk::DotPoint result{};
  std::string error;
  const char* kind = "value";
  zelk::MisreadingFound found;
  try {
    zelk::ExpressionResult r = noting ? zelk::evaluateExpression(field, variables, found, false)
                                      : zelk::evaluateExpression(field, variables);
    checkFound(found, field);
    result.x = r.value;
    if (r.assignment) kind = "assignment";
  } catch (const zelk::RunError& e) {
    error = e.message;
    checkMessage(error);
  }
  std::string state = describe(kind, result, variables, error);
  if (error.empty()) checkFinite(result, variables, state);
  return state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string_view text = bytes;
  if (classifyOnce(text, false) != classifyOnce(text, true))
    reportFinding("two classifications differ", bytes);
  if (evaluateOnce(text, false) != evaluateOnce(text, true))
    reportFinding("two evaluations differ", bytes);
  return 0;
}
