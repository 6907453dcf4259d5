#include "input/zelk2_line.h"

#include <array>
#include <cmath>
#include <string>

#include "core/shown_text.h"
#include "input/blanks.h"
#include "input/zelk2_expression.h"

namespace zelk {

namespace {

/// The line without its comment: a ";" starts one anywhere.
std::string_view withoutComment(std::string_view line) { return line.substr(0, line.find(';')); }

/// The name at the start of the statement (after its leading blanks), empty
/// when the statement starts otherwise.
std::string_view firstWord(std::string_view statement, std::size_t& after) {
  const std::size_t start = skipBlanks(statement, 0);
  after = start < statement.size() && isZelk2NameStart(statement[start])
              ? zelk2NameEnd(statement, start)
              : start;
  return statement.substr(start, after - start);
}

/// True when the word `word` stands at `pos` (after blanks), whole.
bool wordAt(std::string_view text, std::size_t& pos, std::string_view word) {
  const std::size_t start = skipBlanks(text, pos);
  const std::size_t end = zelk2NameEnd(text, start);
  // Compares the whole word, so "tomorrow" is not "to"; `pos` moves only on a match, which lets
  // the caller try the optional "step" and go on from the same place.
  if (text.substr(start, end - start) != word) return false;
  pos = end;
  return true;
}

/// The fields of a dot, as views into the statement.
struct Fields {
  std::array<std::string_view, 7> text;
  std::size_t count = 0;  ///< how many the line has, also beyond seven
};

void addField(Fields& fields, std::string_view field) {
  // Fields past the seventh are only counted, so the array is not overrun and the message can
  // still tell their number.
  if (fields.count < fields.text.size()) fields.text[fields.count] = field;
  ++fields.count;
}

/// Splits at the commas outside parentheses; false when there is none.
bool splitAtCommas(std::string_view statement, Fields& fields) {
  // Keeps the commas of a call together: "max(1,2), 0, 0, 1" gives 4 fields, not 5.
  int depth = 0;
  std::size_t start = 0;
  bool found = false;
  for (std::size_t i = 0; i < statement.size(); ++i) {
    const char c = statement[i];
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (c == ',' && depth == 0) {
      addField(fields, statement.substr(start, i - start));
      start = i + 1;
      found = true;
    }
  }
  // Nothing has been added to `fields` yet, so the caller can split the same line at blanks.
  if (!found) return false;
  addField(fields, statement.substr(start));
  return true;
}

/// Splits at runs of blanks and tabs.
void splitAtBlanks(std::string_view statement, Fields& fields) {
  // Here a blank ends a field even inside parentheses: "1 -2 3 4" is four fields, and "1 - 2"
  // alone would be three.
  std::size_t pos = skipBlanks(statement, 0);
  while (pos < statement.size()) {
    std::size_t end = pos;
    while (end < statement.size() && !isBlankOrTab(statement[end])) ++end;
    addField(fields, statement.substr(pos, end - pos));
    pos = skipBlanks(statement, end);
  }
}

/// How the chain reaches `dot` from the dot `previous` before it (of
/// strand `strand`, reached by `approach`): from `previous` itself, or
/// where they share a centre, as `previous` was reached.
DotApproach approachFrom(const DotPoint& dot, const DotPoint& previous, long long strand,
                         const DotApproach& approach) {
  if (atOnePlace(dot, previous)) return approach;
  return {true, previous, strand};
}

/// Keeps the dot just made for a later "mark", and tells whether a "from"
/// made it a junction's branch.
void noteDotMade(const DotPoint& dot, Zelk2Reading& reading) {
  reading.junction = reading.pendingFrom >= 0;
  if (reading.junction) {
    const auto index = static_cast<std::size_t>(reading.pendingFrom);
    reading.junctionStart = reading.marks.dots[index];
    reading.junctionStrand = reading.marks.strands[index];
    reading.junctionApproach = reading.marks.approaches[index];
    reading.junctionFromLine = reading.pendingFromLine;
    reading.pendingFrom = -1;
    reading.lastApproach = approachFrom(dot, reading.junctionStart, reading.junctionStrand,
                                        reading.junctionApproach);
  } else if (reading.madeDot) {
    reading.lastApproach =
        approachFrom(dot, reading.lastDot, reading.lastDotStrand, reading.lastApproach);
  }
  reading.madeDot = true;
  reading.lastDot = dot;
  reading.lastDotStrand = reading.blankLines;
}

const char* const fieldNames[7] = {"x", "y", "z", "the radius", "red", "green", "blue"};

/// The number of the field, from 1, that the character at `pos` is in, as
/// the dot's fields are split: by the commas outside parentheses where the
/// statement has a comma (those inside a "(" left open were surely meant to
/// split fields too, but the field is the one the "(" stands in), else by
/// blanks and tabs.
std::size_t fieldAt(std::string_view statement, std::size_t pos) {
  std::size_t field = 1;
  if (statement.find(',') != std::string_view::npos) {
    long long depth = 0;
    for (std::size_t i = 0; i < pos; ++i) {
      if (statement[i] == '(') ++depth;
      if (statement[i] == ')') --depth;
      if (statement[i] == ',' && depth == 0) ++field;
    }
    return field;
  }
  for (std::size_t i = skipBlanks(statement, 0); i < pos; ++i)
    if (isBlankOrTab(statement[i]) && !isBlankOrTab(statement[i + 1])) ++field;
  return field;
}

/// A ")" that closes nothing, or a "(" still open at the end of the
/// statement, throws its error with the field it is in: left alone, it would
/// change how the line splits into fields and be reported as a count.
void checkParentheses(std::string_view statement) {
  long long depth = 0;
  std::size_t open = 0;
  std::string_view fault;
  std::size_t at = 0;
  for (std::size_t i = 0; i < statement.size() && fault.empty(); ++i) {
    if (statement[i] == '(' && depth++ == 0) open = i;
    if (statement[i] == ')' && depth-- == 0) fault = "\")\" without \"(\"", at = i;
  }
  if (fault.empty()) {
    if (depth == 0) return;
    fault = "\")\" is missing", at = open;
  }
  const std::size_t field = fieldAt(statement, at);
  failZelk2(std::string(fault) + " in field " + std::to_string(field) +
            (field <= 7 ? std::string(" (") + fieldNames[field - 1] + ")" : std::string()));
}

LineKind parseDot(std::string_view statement, DotPoint& target, Zelk2Reading& reading) {
  checkParentheses(statement);
  Fields fields;
  if (!splitAtCommas(statement, fields)) splitAtBlanks(statement, fields);
  if (fields.count != 4 && fields.count != 7)
    failZelk2("a dot has 4 fields (x, y, z, radius) or 7 (x, y, z, radius, red, green, blue), "
              "not " + std::to_string(fields.count));
  std::array<double, 7> values{};
  for (std::size_t i = 0; i < fields.count; ++i) {
    if (skipBlanks(fields.text[i], 0) == fields.text[i].size())
      failZelk2(std::string("field ") + std::to_string(i + 1) + " (" + fieldNames[i] +
                ") is empty");
    values[i] = evaluateZelk2Field(fields.text[i], reading.names);
  }
  if (values[3] < 0) failZelk2("the radius is negative: " + showZelk2Number(values[3]));
  if (fields.count == 7) {
    for (std::size_t i = 4; i < 7; ++i)
      if (!(values[i] >= 0 && values[i] <= 1))
        failZelk2(std::string(fieldNames[i]) + " is " + showZelk2Number(values[i]) +
                  ", not within 0 to 1");
    reading.coloured = true;
    reading.colour = {values[4], values[5], values[6]};
  }
  target.x = values[0];
  target.y = values[1];
  target.z = values[2];
  target.radius = values[3];
  target.coloured = reading.coloured;
  target.colour = reading.colour;
  noteDotMade(target, reading);
  return LineKind::Dot;
}

/// True when `text` is one whole name.
bool isWholeName(std::string_view text) {
  return !text.empty() && isZelk2NameStart(text[0]) && zelk2NameEnd(text, 0) == text.size();
}

/// "mark NAME" names the dot made last; "from NAME" makes the next dot's
/// connector start at the dot so named, and gives the dots from there on
/// its colour until the next colour.
LineKind parseBranchStatement(const Fields& fields, Zelk2Reading& reading) {
  const std::string_view word = fields.text[0];
  if (fields.count < 2) failZelk2("\"" + std::string(word) + "\" needs a name: " + std::string(word) + " NAME");
  const std::string_view name = fields.text[1];
  if (!isWholeName(name))
    failZelk2("\"" + std::string(word) + "\" needs a name, not " + describeZelk2Text(name, 0));
  if (word == "mark") {
    if (!reading.madeDot) failZelk2("\"mark\" before any dot: there is no dot to name");
    setZelk2Mark(reading.marks, name, reading.lastDot, reading.lastDotStrand,
                 reading.lastApproach);
    return LineKind::Assignment;
  }
  const long found = findZelk2Mark(reading.marks, name);
  if (found < 0) failZelk2("no dot is marked " + showQuoted(name));
  reading.pendingFrom = found;
  reading.pendingFromLine = reading.lineNumber;
  const DotPoint& marked = reading.marks.dots[static_cast<std::size_t>(found)];
  reading.coloured = marked.coloured;
  reading.colour = marked.colour;
  return LineKind::Assignment;
}

}  // namespace

Zelk2LineForm classifyZelk2Line(std::string_view line) {
  if (skipBlanks(line, 0) == line.size()) return Zelk2LineForm::Blank;
  const std::string_view statement = withoutComment(line);
  if (skipBlanks(statement, 0) == statement.size()) return Zelk2LineForm::Comment;
  std::size_t after = 0;
  const std::string_view word = firstWord(statement, after);
  const std::size_t next = skipBlanks(statement, after);
  const bool assigned = next < statement.size() && statement[next] == '=';
  if (word == "for" && !assigned) return Zelk2LineForm::LoopStart;
  if (word == "end" && !assigned) {
    if (next < statement.size())
      failZelk2(describeUnexpectedZelk2Text(statement, next) + " after \"end\"");
    return Zelk2LineForm::LoopEnd;
  }
  return Zelk2LineForm::Statement;
}

std::string_view zelk2LoopName(std::string_view forLine) {
  std::size_t pos = 0;
  firstWord(forLine, pos);  // "for"
  const std::size_t start = skipBlanks(forLine, pos);
  if (start >= forLine.size() || !isZelk2NameStart(forLine[start])) return {};
  return forLine.substr(start, zelk2NameEnd(forLine, start) - start);
}

Zelk2LoopHeader parseZelk2LoopHeader(std::string_view line, const Zelk2Names& names) {
  const std::string_view text = withoutComment(line);
  Zelk2LoopHeader header;
  std::size_t pos = 0;
  firstWord(text, pos);  // "for"
  const std::size_t nameStart = skipBlanks(text, pos);
  pos = zelk2NameEnd(text, nameStart);
  const bool startsName = nameStart < text.size() && isZelk2NameStart(text[nameStart]);
  header.name = text.substr(nameStart, pos - nameStart);
  pos = skipBlanks(text, pos);
  if (!startsName || pos >= text.size() || text[pos] != '=')
    failZelk2("a loop starts \"for name = first to last\", with an optional \"step size\"");
  checkAssignableZelk2Name(header.name);
  ++pos;
  // "to" and "step" are no names, so each expression stops before them.
  header.first = evaluateZelk2Expression(text, pos, names);
  if (!wordAt(text, pos, "to")) {
    pos = skipBlanks(text, pos);
    failZelk2("\"to\" is missing in the loop" +
              (pos < text.size() ? ", found " + describeZelk2Text(text, pos) : std::string()));
  }
  header.last = evaluateZelk2Expression(text, pos, names);
  if (wordAt(text, pos, "step")) header.step = evaluateZelk2Expression(text, pos, names);
  pos = skipBlanks(text, pos);
  if (pos < text.size()) {
    if (text[pos] == ')') failZelk2("\")\" without \"(\"");
    failZelk2(describeUnexpectedZelk2Text(text, pos) + " after a complete expression");
  }
  return header;
}

double zelk2LoopCount(const Zelk2LoopHeader& header) {
  if (header.step == 0) failZelk2("the step of the loop of " + showQuoted(header.name) + " is 0");
  const double count = std::floor((header.last - header.first) / header.step + 1e-9) + 1;
  if (!std::isfinite(count))
    failZelk2("the loop of " + showQuoted(header.name) + " would run without end");
  // Past 2^53 runs the index can no longer count each run exactly.
  if (count > maxZelk2LoopRuns)
    failZelk2("the loop of " + showQuoted(header.name) + " would run more than 2^53 times");
  return count;
}

LineKind parseZelk2Line(std::string_view line, DotPoint& target, Zelk2Reading& reading) {
  if (skipBlanks(line, 0) == line.size()) {
    ++reading.blankLines;
    return LineKind::Blank;
  }
  const std::string_view statement = withoutComment(line);
  if (skipBlanks(statement, 0) == statement.size()) return LineKind::Comment;
  std::size_t after = 0;
  const std::string_view word = firstWord(statement, after);
  const std::size_t next = skipBlanks(statement, after);
  if (!word.empty() && next < statement.size() && statement[next] == '=') {
    checkAssignableZelk2Name(word);
    const double value = evaluateZelk2Field(statement.substr(next + 1), reading.names);
    assignZelk2Name(reading.names, word, value);
    return LineKind::Assignment;
  }
  if (word == "mark" || word == "from") {
    // Only a line of one or two words without commas, which no dot can be.
    Fields fields;
    if (!splitAtCommas(statement, fields)) {
      splitAtBlanks(statement, fields);
      if (fields.count <= 2 && fields.text[0] == word) return parseBranchStatement(fields, reading);
    }
  }
  return parseDot(statement, target, reading);
}

}  // namespace zelk
