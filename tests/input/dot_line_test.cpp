/*
 * Checks how parseDotLine sorts a line into dot, comment, blank or assignment, and what it stores
 * in the target and the variable table. The fixture resets the variables before every parse, so
 * the lines of a table cannot influence one another. Successful lines go through expectLines,
 * which compares kind and target; errorOf instead catches the RunError and hands back its message.
 * Lines without a comma and lines with one follow different field rules, so each form has its own
 * table.
 */
#include "input/dot_line.h"

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/run_error.h"

namespace {

using zelk::DotPoint;
using zelk::LineKind;
using zelk::parseDotLine;
using zelk::VariableTable;

/// A target that no line writes by accident.
constexpr DotPoint untouched{9.0, 9.0, 9.0, 9.0};

/// The four values in their order, for comparing and printing.
std::array<double, 4> valuesOf(const DotPoint& d) { return {d.x, d.y, d.z, d.radius}; }

const char* nameOf(LineKind kind) {
  switch (kind) {
    case LineKind::Dot: return "dot";
    case LineKind::Comment: return "comment";
    case LineKind::Blank: return "blank";
    case LineKind::Assignment: return "assignment";
  }
  // A new kind needs its own case above: two kinds that both ended here would compare equal in
  // expectLines.
  return "?";
}

struct LineCase {
  std::string line;
  LineKind kind;
  DotPoint dot;  ///< the target afterwards
};

/// Variables A = 0.25 and B = 7 stand ready.
class DotLineTest : public ::testing::Test {
 protected:
  // Runs before each test, and again by hand before each parsed line. The fill clears what an
  // earlier line assigned, such as Z, before A and B get their values back.
  void SetUp() override {
    variables.fill(0.0);
    variables[0] = 0.25;
    variables[1] = 7.0;
  }
  void expectLines(const std::vector<LineCase>& cases) {
    for (const LineCase& c : cases) {
      SetUp();
      // A field that still holds 9 afterwards shows that the line did not store it.
      DotPoint target = untouched;
      const LineKind kind = parseDotLine(c.line, target, variables);
      // STREQ compares the characters; EXPECT_EQ on two char pointers would compare addresses.
      EXPECT_STREQ(nameOf(kind), nameOf(c.kind)) << "'" << c.line << "'";
      EXPECT_EQ(valuesOf(target), valuesOf(c.dot)) << "'" << c.line << "'";
    }
  }
  /// The console text of the run error the line throws.
  std::string errorOf(const std::string& line) {
    SetUp();
    DotPoint target = untouched;
    try {
      parseDotLine(line, target, variables);
    } catch (const zelk::RunError& error) {
      return error.message;
    }
    // No expected message equals this text, so a line that parses without an error fails its
    // comparison.
    return "(no error)";
  }
  VariableTable variables{};
};

// Builds the complete message, line breaks included, so the tests also pin its frame. The
// bracketed text is the part of the line that the error shows.
std::string ooops(const std::string& message, const std::string& text) {
  return "\nZELK ERR: Ooops, " + message + ": [" + text + "]\n";
}

TEST_F(DotLineTest, CommentsAndBlankLines) {
  expectLines({
      {"", LineKind::Blank, untouched},
      {" \t ", LineKind::Blank, untouched},
      {"   ", LineKind::Blank, untouched},
      {";", LineKind::Comment, untouched},
      {"   ; anything", LineKind::Comment, untouched},
      {"\t;1, 2, 3, 4", LineKind::Comment, untouched},
      {";A = 1/0", LineKind::Comment, untouched},
  });
}

// Plain numbers: only a space ends each of the first three fields.
TEST_F(DotLineTest, WhitespaceForm) {
  // In "1\t2 3 4 5" the tab does not end the first field, so "1\t2" converts to 1 and the next
  // fields are 3, 4 and 5. Names are not looked up in this form: "B" gives 0 although B holds 7.
  // "1 2 3 " is complete because of its last space, and its empty fourth field reads as 0.
  expectLines({
      {"1 2 3 0.5", LineKind::Dot, {1, 2, 3, 0.5}},
      {"  1 2 3 0.5", LineKind::Dot, {1, 2, 3, 0.5}},
      {"\t 1 2 3 0.5", LineKind::Dot, {1, 2, 3, 0.5}},
      {"1   2 \t 3 0.5", LineKind::Dot, {1, 2, 3, 0.5}},
      {"1\t2 3 4 5", LineKind::Dot, {1, 3, 4, 5}},
      {"1 2 3 4 5", LineKind::Dot, {1, 2, 3, 4}},
      {"1 2 3 abc", LineKind::Dot, {1, 2, 3, 0}},
      {"1 2 3 ", LineKind::Dot, {1, 2, 3, 0}},
      {"1 2 3 \t", LineKind::Dot, {1, 2, 3, 0}},
      {"1 2 3 4 ; tip", LineKind::Dot, {1, 2, 3, 4}},
      {"1 2 3 4\r", LineKind::Dot, {1, 2, 3, 4}},
      {"-1.5 +2 .5e1 7e-1", LineKind::Dot, {-1.5, 2, 5, 0.7}},
      {"2.5e 2.5e+ 1e2x 1e-999", LineKind::Dot, {2.5, 2.5, 100, 0}},
      {"0x10 nan inf -infinity", LineKind::Dot, {0, 0, 0, 0}},
      {"x 2 3 4", LineKind::Dot, {0, 2, 3, 4}},
      {"B 2 3 4", LineKind::Dot, {0, 2, 3, 4}},
      // An upper-case letter starts an assignment only when "=" comes next.
      {"AB = 3 4 5", LineKind::Dot, {0, 0, 3, 4}},
  });
}

TEST_F(DotLineTest, CommaForm) {
  // A run of commas, with or without blanks between, separates only once. Fields are expressions
  // here, so "-B" gives -7 and a small letter reads the same variable as its capital. Text after a
  // complete value is ignored, which is why "1 2 3, 4, 5, 6" starts with 1 and not with three
  // fields.
  expectLines({
      {"1, 2, 3, 4", LineKind::Dot, {1, 2, 3, 4}},
      {"1,2,3,4", LineKind::Dot, {1, 2, 3, 4}},
      {"  1 ,\t2 , 3 , 4 ", LineKind::Dot, {1, 2, 3, 4}},
      {"1,,2,,3,,4", LineKind::Dot, {1, 2, 3, 4}},
      {"1, , ,2, 3, 4", LineKind::Dot, {1, 2, 3, 4}},
      {"1, 2, 3, 4, 5", LineKind::Dot, {1, 2, 3, 4}},
      {"1, 2, 3, 4 ; tip", LineKind::Dot, {1, 2, 3, 4}},
      {"1, 2, 3, 4;5", LineKind::Dot, {1, 2, 3, 4}},
      {"1, 2, 3, 4\r", LineKind::Dot, {1, 2, 3, 4}},
      {"1 + 1, 2 * 3, (1), -B", LineKind::Dot, {2, 6, 1, -7}},
      {"1, 2, 3, A", LineKind::Dot, {1, 2, 3, 0.25}},
      {"b, a, 2 ^ 3, 7 % 4", LineKind::Dot, {7, 0.25, 8, 3}},
      // A ";" ends only the fourth field; before it, it is field text.
      {"1;, 2, 3, 4", LineKind::Dot, {1, 2, 3, 4}},
      // One comma makes the whole line comma form.
      {"1 2 3, 4, 5, 6", LineKind::Dot, {1, 4, 5, 6}},
      {"1, 2, 3, 4 2.5e-3", LineKind::Dot, {1, 2, 3, 4}},
  });
}

// An assignment ends the line: the fields before it are stored, the rest is
// never looked at.
TEST_F(DotLineTest, Assignments) {
  expectLines({
      {"A = 2", LineKind::Assignment, untouched},
      {"A=2", LineKind::Assignment, untouched},
      {"  A = 2 3", LineKind::Assignment, untouched},
      {"A = 2, 1, 1, 1", LineKind::Assignment, untouched},
      {"a = 2, 1, 1, 1", LineKind::Assignment, untouched},
      {"1, B = 2, 3, 4", LineKind::Assignment, {1, 9, 9, 9}},
      {"1, 2, 3, D = 4", LineKind::Assignment, {1, 2, 3, 9}},
      {"1, 2, C = 3, 1/0", LineKind::Assignment, {1, 2, 9, 9}},
  });
  // Entries left out of a table are zero, so {2, 7} means A = 2, B = 7 and nothing else set. "C =
  // A = 5" assigns once: C takes the 0.25 of A, and A keeps its value.
  const std::vector<std::pair<std::string, VariableTable>> effects = {
      {"A = 2", {2, 7}},
      {"Z\t= 1 + 1", {0.25, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}},
      {"A = B * 2, 1, 1, 1", {14, 7}},
      {"1, B = A + 1, 3, 4", {0.25, 1.25}},
      {"C = A = 5", {0.25, 7, 0.25}},
  };
  for (const auto& [line, expected] : effects) {
    SetUp();
    DotPoint target = untouched;
    parseDotLine(line, target, variables);
    // Comparing the whole table also catches a write to the wrong variable.
    EXPECT_EQ(variables, expected) << line;
  }
}

TEST_F(DotLineTest, ExpressionErrorsShowTheirFieldText) {
  // Range errors show the whole field, as in "A = 1e999", while the others show only what is left
  // from the point of failure. For "4 / 0 ; x" that is " / 0 ": the 4 has been read, and the ";"
  // ends the field after the blank.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"1, 2, 3", ooops("no expression present", "")},
      {"1, 2", ooops("no expression present", "")},
      {",1, 2, 3", ooops("no expression present", "")},
      {"1, 2, 3, ;tip", ooops("no expression present", "")},
      {"1, $, 3, 4", ooops("no expression present", "$")},
      {"1, 2 +, 3, 4", ooops("some sort of syntax error", "")},
      {"1, 2, 3, (4", ooops("unbalanced parentheses", "4")},
      {"1, 2, 3, 4 / 0 ; x", ooops("divide by zero", " / 0 ")},
      {"1, 1e999, 3, 4", ooops("number out of range", "1e999")},
      {"1, 2, 3, 1e999 ", ooops("number out of range", "1e999 ")},
      {"A = 1e999", ooops("number out of range", "A = 1e999")},
      {"  A = (1", ooops("unbalanced parentheses", "1")},
      {"A =", ooops("some sort of syntax error", "")},
  };
  for (const auto& [line, message] : cases) EXPECT_EQ(errorOf(line), message) << "'" << line << "'";
}

// A plain-number line short of fields, or with a number no double holds,
// shows the line without its leading blanks and tabs.
TEST_F(DotLineTest, WhitespaceErrorsShowTheLine) {
  const std::string four = "four numbers needed";
  const std::string range = "number out of range";
  // "1 2 3\t4" has only three fields, since a tab does not end the third. The long line keeps "1 2
  // 1" and 195 zeros, 5 + 195 = 200 bytes, and then "..." marks the cut.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"1 2 3", ooops(four, "1 2 3")},
      {" \t 1 2", ooops(four, "1 2")},
      {"1 ", ooops(four, "1 ")},
      {"1\t2\t3\t4", ooops(four, "1\t2\t3\t4")},
      {"1 2 3\t4", ooops(four, "1 2 3\t4")},
      {"abc", ooops(four, "abc")},
      {"a = 2", ooops(four, "a = 2")},
      {"\r", ooops(four, "?")},  // a control byte shows as "?"
      {"1e999 2 3 4", ooops(range, "1e999 2 3 4")},
      {"  1 2 3 -1e999", ooops(range, "1 2 3 -1e999")},
      // A long line shows its first 200 bytes.
      {"1 2 1" + std::string(400, '0') + " 4", ooops(range, "1 2 1" + std::string(195, '0') + "...")},
  };
  for (const auto& [line, message] : cases) EXPECT_EQ(errorOf(line), message) << "'" << line << "'";
}

TEST_F(DotLineTest, LinesOfAnyLength) {
  // The first 1 and 5000 additions make 5001, so a sum cut short anywhere would show in the
  // radius.
  std::string sum = "1";
  for (int i = 0; i < 5000; ++i) sum += " + 1";
  const std::string padding(300, ' ');
  expectLines({
      {"1, 2, 3, " + sum, LineKind::Dot, {1, 2, 3, 5001}},
      {padding + "1" + padding + "2 3 " + std::string(200, '0') + "4", LineKind::Dot, {1, 2, 3, 4}},
      {"A = " + sum, LineKind::Assignment, untouched},
  });
  // A number of millions of digits is read whole in either form.
  const std::string one = "0." + std::string(2999999, '0') + "1e3000000";
  // The digit 1 stands at decimal place 3000000 and the exponent moves it back by as many places,
  // giving exactly 1. A miscount by one place would give 0.1 or 10, and stopping before the last
  // digit would give 0.
  expectLines({
      {one + " 2 3 4", LineKind::Dot, {1, 2, 3, 4}},
      {"1 2 3 " + one, LineKind::Dot, {1, 2, 3, 1}},
      {"1, " + one + " + 1, 3, 4", LineKind::Dot, {1, 2, 3, 4}},
      {"A = " + one, LineKind::Assignment, untouched},
  });
}

}  // namespace
