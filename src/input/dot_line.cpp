#include "input/dot_line.h"

#include <array>
#include <cstddef>

#include "input/blanks.h"
#include "input/decimal.h"
#include "input/expression.h"

namespace zelk {

namespace {

/// Stores the values in the order x, y, z, radius.
void storeCoordinate(DotPoint& target, int index, double value) {
  switch (index) {
    case 0: target.x = value; break;
    case 1: target.y = value; break;
    case 2: target.z = value; break;
    default: target.radius = value; break;
  }
}

bool isSeparator(char c) { return c == ',' || isBlankOrTab(c); }

/// Notes a radius below 0 (-0 is none).
void noteRadius(double radius, MisreadingFound& found) {
  if (!(radius < 0.0)) [[likely]] return;
  MisreadingFound candidate;
  candidate.kind = Misreading::NegativeRadius;
  candidate.field = 4;
  noteMisreading(found, candidate);
}

/// Notes text after the fourth field of a comma line, which ends at the ","
/// at `end`: separators at the end of the line and a ";" comment are no
/// text.
[[gnu::noinline]] void noteTextAfterFourthField(std::string_view text, std::size_t end, MisreadingFound& found) {
  std::size_t pos = end;
  while (pos < text.size() && isSeparator(text[pos])) ++pos;
  if (pos == text.size() || text[pos] == ';') return;
  std::string_view left = text.substr(pos);
  left = left.substr(0, left.find(';'));
  left = left.substr(0, left.find_last_not_of(" \t") + 1);
  MisreadingFound candidate;
  candidate.kind = Misreading::TextAfterFourthField;
  candidate.text = left;
  noteMisreading(found, candidate);
}

/// Notes a character beyond ASCII right before a number in `text`, which
/// the language reads as no sign (a Unicode minus, say).
[[gnu::noinline]] void noteNonAsciiSign(std::string_view text, int field, MisreadingFound& found) {
  const std::string_view sign = findNonAsciiSign(text);
  if (sign.empty()) return;
  MisreadingFound candidate;
  candidate.kind = Misreading::NonAsciiSign;
  candidate.field = field;
  candidate.text = sign;
  noteMisreading(found, candidate);
}

/// True for a field that is one name and nothing else, as the evaluator
/// takes a name: a letter, then anything up to a blank or an operator.
bool isNameAlone(std::string_view field) {
  field = field.substr(0, field.find_last_not_of(" \t") + 1);
  if (field.empty() || !((field[0] >= 'A' && field[0] <= 'Z') || (field[0] >= 'a' && field[0] <= 'z')))
    return false;
  // What ends a name for the evaluator, a NUL among them.
  static constexpr char delimiters[] = {' ', '\t', '\r', '\0', '+', '-', '/',
                                        '^', '*', '%', '=', '(', ')'};
  return field.find_first_of(std::string_view(delimiters, sizeof delimiters)) == std::string_view::npos;
}

/// Notes a line of four names that all read as 0: the header of a table
/// of numbers ("x,y,z,r"), read as a dot at the origin.
[[gnu::noinline]] void noteNamesOnly(const std::array<std::string_view, 4>& fields, MisreadingFound& found) {
  for (std::string_view field : fields)
    if (!isNameAlone(field)) return;
  MisreadingFound candidate;
  candidate.kind = Misreading::NamesOnly;
  noteMisreading(found, candidate);
}

/// Four expressions split by commas; runs of commas, blanks and tabs between
/// fields count as one separator, and a ";" also ends the fourth field. An
/// assignment in a field ends the line: the fields before it are stored, the
/// ones after it are not looked at. A line without a comma is one
/// assignment, after which a ";" starts a comment.
LineKind parseCommaForm(std::string_view text, DotPoint& target, VariableTable& variables,
                        MisreadingFound& found, bool assignmentLine) {
  std::size_t pos = 0;
  std::array<std::string_view, 4> fields;
  for (int index = 0; index < 4; ++index) {
    if (index > 0) {
      while (pos < text.size() && isSeparator(text[pos])) ++pos;
    }
    const bool last = index == 3;
    std::size_t end = pos;
    while (end < text.size() && text[end] != ',' && !(last && text[end] == ';')) ++end;
    const std::string_view field = text.substr(pos, end - pos);
    fields[static_cast<std::size_t>(index)] = field;
    const int fieldNumber = assignmentLine ? 0 : index + 1;
    MisreadingFound inField;
    ExpressionResult result{0.0, false};
    try {
      result = evaluateExpression(field, variables, inField, assignmentLine);
    } catch (...) {
      noteNonAsciiSign(field, fieldNumber, found);  // it explains the error
      throw;
    }
    if (inField.kind != Misreading::None) [[unlikely]] {
      inField.field = fieldNumber;
      noteMisreading(found, inField);
      noteNonAsciiSign(inField.text, fieldNumber, found);
    }
    if (result.assignment) return LineKind::Assignment;
    storeCoordinate(target, index, result.value);
    pos = end;
  }
  if (pos < text.size() && text[pos] == ',') [[unlikely]] noteTextAfterFourthField(text, pos, found);
  noteRadius(target.radius, found);
  if (target.x == 0.0 && target.y == 0.0 && target.z == 0.0 && target.radius == 0.0) [[unlikely]]
    noteNamesOnly(fields, found);
  return LineKind::Dot;
}

/// Notes a plain-number field that is not just its number: one with no
/// number at all, or with text after it (shown without the blanks and tabs
/// around it). Blanks and tabs alone are no text, and neither is a ";"
/// comment after the radius. Kept out of line, so that the clean path of
/// a field stays as short as it was without it.
[[gnu::noinline]] void noteFieldText(std::string_view field, std::size_t used, int index, MisreadingFound& found) {
  MisreadingFound candidate;
  candidate.field = index + 1;
  if (used == 0) {
    candidate.kind = Misreading::FieldWithoutNumber;
  } else {
    std::string_view left = field.substr(used);
    if (index == 3) left = left.substr(0, left.find(';'));
    const std::size_t first = left.find_first_not_of(" \t");
    if (first == std::string_view::npos) return;
    // Text that only tabs part from the number: the tab ended no field.
    const std::string_view gap = left.substr(0, first);
    const bool tabbed = gap.find('\t') != std::string_view::npos && gap.find(' ') == std::string_view::npos;
    candidate.kind = tabbed ? Misreading::TabSeparated : Misreading::TextAfterNumber;
    candidate.text = left.substr(first, left.find_last_not_of(" \t") + 1 - first);
  }
  noteMisreading(found, candidate);
  std::string_view rest = field.substr(used);
  if (index == 3) rest = rest.substr(0, rest.find(';'));
  noteNonAsciiSign(rest, index + 1, found);
}

/// Notes why a plain-number line ran out of spaces before its fourth field
/// (`rest` from the field where it did): tabs between its numbers, or a
/// sign beyond ASCII.
[[gnu::noinline]] void noteShortLine(std::string_view rest, int index, MisreadingFound& found) {
  const std::size_t tab = rest.find('\t');
  if (tab != std::string_view::npos && rest.find_first_not_of(" \t", tab) != std::string_view::npos) {
    MisreadingFound candidate;
    candidate.kind = Misreading::TabSeparated;
    candidate.field = index + 1;
    noteMisreading(found, candidate);
  }
  noteNonAsciiSign(rest, index + 1, found);
}

/// Converts one plain-number field; a number no double can hold ends the run
/// showing the whole line.
double convertField(std::string_view field, std::string_view line, int index,
                    MisreadingFound& found) {
  bool outOfRange = false;
  std::size_t used = 0;
  const double value = convertDecimal(field, outOfRange, used);
  if (outOfRange) reportExpressionError(ExpressionError::NumberOutOfRange, line);
  if (used != field.size() || used == 0) [[unlikely]] noteFieldText(field, used, index, found);
  return value;
}

/// The usual field of plain numbers, taken without looking for its end
/// first: a number from `pos` on that a space follows is the whole field,
/// as no number holds a space. Then the field's value is stored, `pos`
/// moves past the blanks and tabs after it, and the result is true; false
/// (nothing changed) for any other field, which convertField then takes.
bool takePlainNumber(std::string_view text, std::size_t& pos, double& value) {
  if (pos >= text.size()) return false;
  const char first = text[pos];
  if (!((first >= '0' && first <= '9') || first == '-' || first == '+' || first == '.'))
    return false;
  bool outOfRange = false;
  std::size_t used = 0;
  const std::string_view rest = text.substr(pos);
  const double number = convertDecimal(rest, outOfRange, used);
  if (used == 0 || used == rest.size() || rest[used] != ' ') return false;
  if (outOfRange) reportExpressionError(ExpressionError::NumberOutOfRange, text);
  value = number;
  pos += used;
  while (pos < text.size() && isBlankOrTab(text[pos])) ++pos;
  return true;
}

/// Four plain numbers. Only a space ends each of the first three fields (a
/// tab does not), and the spaces and tabs after it are skipped; the fourth
/// field is the rest of the line. A field converts by its leading number, so
/// anything after that number is ignored.
LineKind parseWhitespaceForm(std::string_view text, DotPoint& target, MisreadingFound& found) {
  std::array<double, 4> values{};
  std::size_t pos = 0;
  for (int index = 0; index < 3; ++index) {
    if (takePlainNumber(text, pos, values[index])) continue;
    const std::size_t end = text.find(' ', pos);
    if (end == std::string_view::npos) {
      noteShortLine(text.substr(pos), index, found);
      reportExpressionError(ExpressionError::FourNumbersNeeded, text);
    }
    values[index] = convertField(text.substr(pos, end - pos), text, index, found);
    pos = end;
    while (pos < text.size() && isBlankOrTab(text[pos])) ++pos;
  }
  values[3] = convertField(text.substr(pos), text, 3, found);
  noteRadius(values[3], found);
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
  MisreadingFound unused;
  return parseDotLine(line, target, variables, unused);
}

LineKind parseDotLine(std::string_view line, DotPoint& target, VariableTable& variables,
                      MisreadingFound& found) {
  std::size_t start = 0;
  while (start < line.size() && isBlankOrTab(line[start])) ++start;
  if (start == line.size()) return LineKind::Blank;
  if (line[start] == ';') return LineKind::Comment;
  const std::string_view text = line.substr(start);
  // An assignment line has no comma, so it is its own first field.
  if (text.find(',') != std::string_view::npos) return parseCommaForm(text, target, variables, found, false);
  if (isAssignmentLine(text)) return parseCommaForm(text, target, variables, found, true);
  return parseWhitespaceForm(text, target, found);
}

}  // namespace zelk
