#include "input/dot_line.h"

#include <array>
#include <cstddef>

#include "input/decimal.h"
#include "input/expression.h"

namespace zelk {

namespace {

bool isBlankOrTab(char c) { return c == ' ' || c == '\t'; }

/// Stores the values in the order x, y, z, radius.
void storeCoordinate(DotPoint& target, int index, double value) {
  switch (index) {
    case 0: target.x = value; break;
    case 1: target.y = value; break;
    case 2: target.z = value; break;
    default: target.radius = value; break;
  }
}

/// Four expressions split by commas; runs of commas, blanks and tabs between
/// fields count as one separator, and a ";" also ends the fourth field. An
/// assignment in a field ends the line: the fields before it are stored, the
/// ones after it are not looked at.
LineKind parseCommaForm(std::string_view text, DotPoint& target, VariableTable& variables) {
  std::size_t pos = 0;
  for (int index = 0; index < 4; ++index) {
    if (index > 0) {
      while (pos < text.size() && (text[pos] == ',' || isBlankOrTab(text[pos]))) ++pos;
    }
    const bool last = index == 3;
    std::size_t end = pos;
    while (end < text.size() && text[end] != ',' && !(last && text[end] == ';')) ++end;
    const ExpressionResult result = evaluateExpression(text.substr(pos, end - pos), variables);
    if (result.assignment) return LineKind::Assignment;
    storeCoordinate(target, index, result.value);
    pos = end;
  }
  return LineKind::Dot;
}

/// Converts one plain-number field; a number no double can hold ends the run
/// showing the whole line.
double convertField(std::string_view field, std::string_view line) {
  bool outOfRange = false;
  const double value = convertDecimal(field, outOfRange);
  if (outOfRange) reportExpressionError(ExpressionError::NumberOutOfRange, line);
  return value;
}

/// Four plain numbers. Only a space ends each of the first three fields (a
/// tab does not), and the spaces and tabs after it are skipped; the fourth
/// field is the rest of the line. A field converts by its leading number, so
/// anything after that number is ignored.
LineKind parseWhitespaceForm(std::string_view text, DotPoint& target) {
  std::array<double, 4> values{};
  std::size_t pos = 0;
  for (int index = 0; index < 3; ++index) {
    const std::size_t end = text.find(' ', pos);
    if (end == std::string_view::npos) reportExpressionError(ExpressionError::FourNumbersNeeded, text);
    values[index] = convertField(text.substr(pos, end - pos), text);
    pos = end;
    while (pos < text.size() && isBlankOrTab(text[pos])) ++pos;
  }
  values[3] = convertField(text.substr(pos), text);
  target.x = values[0];
  target.y = values[1];
  target.z = values[2];
  target.radius = values[3];
  return LineKind::Dot;
}

/// An assignment line: an upper-case letter, then "=" as the next character
/// that is not a blank or tab.
bool isAssignmentLine(std::string_view text) {
  if (text[0] < 'A' || text[0] > 'Z') return false;
  std::size_t pos = 1;
  while (pos < text.size() && isBlankOrTab(text[pos])) ++pos;
  return pos < text.size() && text[pos] == '=';
}

}  // namespace

LineKind parseDotLine(std::string_view line, DotPoint& target, VariableTable& variables) {
  std::size_t start = 0;
  while (start < line.size() && isBlankOrTab(line[start])) ++start;
  if (start == line.size()) return LineKind::Blank;
  if (line[start] == ';') return LineKind::Comment;
  const std::string_view text = line.substr(start);
  // An assignment line has no comma, so it is its own first field.
  if (text.find(',') != std::string_view::npos || isAssignmentLine(text)) {
    return parseCommaForm(text, target, variables);
  }
  return parseWhitespaceForm(text, target);
}

}  // namespace zelk
