// The misreadings a 1.0 line is noted for: the first of the order that
// applies, with the field and the text its warning shows.
#include <string>

#include <gtest/gtest.h>

#include "core/run_error.h"
#include "input/dot_line.h"

namespace zelk {
namespace {

// A line with the note it must give. Fields count from 1; field 0 goes with a lone assignment,
// with text after the fourth field and with lines that give no note. The text is empty where a
// kind's cases show none, such as a negative radius.
struct MisreadingCase {
  std::string line;
  Misreading kind;
  int field;
  std::string text;  ///< the text noted (the ignored text, name or number token)
};

TEST(Misreading, EachLineNotesTheFirstThatApplies) {
  using M = Misreading;
  const MisreadingCase cases[] = {
      // Plain numbers.
      {"1 O 0 1", M::FieldWithoutNumber, 2, ""},
      {"0 0 0 O.5", M::FieldWithoutNumber, 4, ""},
      {"nan inf 0 1", M::FieldWithoutNumber, 1, ""},
      {"1 2 3 ", M::FieldWithoutNumber, 4, ""},
      {"1 2 3 ; no radius", M::FieldWithoutNumber, 4, ""},
      {"1..5 0 0 1", M::TextAfterNumber, 1, ".5"},
      {"0x10 0 0 1", M::TextAfterNumber, 1, "x10"},
      {"2abc 0 0 1", M::TextAfterNumber, 1, "abc"},
      {"0 0 0 2.5e", M::TextAfterNumber, 4, "e"},
      {"0 0 0 1 red", M::TextAfterNumber, 4, "red"},
      {"0 0 0 1 red ; a comment", M::TextAfterNumber, 4, "red"},
      {"1 2 3 4 5", M::TextAfterNumber, 4, "5"},
      {"1;2 3 4 5", M::TextAfterNumber, 1, ";2"},
      // Tabular data: tabs between the numbers, a Unicode minus or another
      // character beyond ASCII before a number, a header line of names.
      {"1\t2 3 4 5", M::TabSeparated, 1, "2"},
      {"1 2 3\t4 5", M::TabSeparated, 3, "4"},
      {"1 2 3 4\t5", M::TabSeparated, 4, "5"},
      {"1 2 3 4 \t5", M::TextAfterNumber, 4, "5"},  // a space ended the radius's number
      {"1 0 0 \xE2\x88\x92" "1", M::NonAsciiSign, 4, "\xE2\x88\x92"},
      {"\xE2\x88\x92" ".5 0 0 1", M::NonAsciiSign, 1, "\xE2\x88\x92"},
      {"1 2\xE2\x80\x93" "3 0 1", M::NonAsciiSign, 2, "\xE2\x80\x93"},  // an en dash
      {"\xAD" "1 0 0 1", M::NonAsciiSign, 1, "\xAD"},  // no UTF-8: one byte
      {"\xE2\x88" "1 0 0 1", M::NonAsciiSign, 1, "\x88"},  // a cut sequence: its last byte
      {"1, 2 \xE2\x88\x92" "3, 0, 1", M::NonAsciiSign, 2, "\xE2\x88\x92"},
      {"1, 2\xE2\x88\x92" "3, 0, 1", M::NonAsciiSign, 2, "\xE2\x88\x92"},
      {"x1\xE2\x88\x92" "3, 0, 0, 1", M::NonAsciiSign, 1, "\xE2\x88\x92"},
      {"0 0 0 1 ; \xE2\x88\x92" "1", M::None, 0, ""},
      {"1 0 0 1 \xE2\x88\x92", M::TextAfterNumber, 4, "\xE2\x88\x92"},  // no number after it
      {"x,y,z,r", M::NamesOnly, 0, ""},
      {" x , y , z , radius ", M::NamesOnly, 0, ""},
      {"x,y,z,r,colour", M::NamesOnly, 0, ""},
      {"A, B, C, D", M::NamesOnly, 0, ""},
      {"x,y,z,0", M::None, 0, ""},
      {"x,y,z,-r", M::None, 0, ""},
      {"x,y,z,r*2", M::None, 0, ""},
      // Commas and assignments.
      {"1 2, 0, 0, 1", M::TextAfterExpression, 1, "2"},
      {"1, 4 $, 0, 1", M::TextAfterExpression, 2, "$"},
      {"1, 2, 3 ), 1", M::TextAfterExpression, 3, ")"},
      {"1, 2, 3, 2 = 5", M::TextAfterExpression, 4, "= 5"},
      {"A = 1 2", M::TextAfterExpression, 0, "2"},
      {"A = B = 3", M::TextAfterExpression, 0, "= 3"},
      {"1, B = 2 2, 3, 4", M::TextAfterExpression, 2, "2"},
      {"1, 2, 3, 4, 5", M::TextAfterFourthField, 0, "5"},
      {"1, 2, 3, 4, 5 ; five", M::TextAfterFourthField, 0, "5"},
      {"1, 2, 3, 4,,, x ,", M::TextAfterFourthField, 0, "x ,"},
      {"0 0 0 -1", M::NegativeRadius, 4, ""},
      {"0, 0, 0, -1e-300", M::NegativeRadius, 4, ""},
      {"x1, 0, 0, 1", M::LongName, 1, "x1"},
      {"1, Apple, 0, 1", M::LongName, 2, "Apple"},
      {"1, Bee = 3, 0, 1", M::LongName, 2, "Bee"},
      {"2.5e-3, 0, 0, 1", M::NumberWithText, 1, "2.5e"},
      {"1, 1..5, 0, 1", M::NumberWithText, 2, "1..5"},
      {"1, 2, 0x10, 1", M::NumberWithText, 3, "0x10"},
      {"2^0.5, 0, 0, 1", M::InexactPower, 1, ""},
      {"1, 2^-1, 0, 1", M::InexactPower, 2, ""},
      {"1, 2, 2^2.5, 1", M::InexactPower, 3, ""},
      // Where several apply, the first of the order counts, whatever the field.
      {"sin(T), cos(T), 0, 0.5", M::TextAfterExpression, 1, "(T)"},
      {"0x10 O 0 1", M::FieldWithoutNumber, 2, ""},
      {"1, 2, 3, -1, 5", M::TextAfterFourthField, 0, "5"},
      {"x1, 2.5e, 0, -1", M::NegativeRadius, 4, ""},
      {"2^0.5, 1..5, 0, 1", M::NumberWithText, 2, "1..5"},
      {"Ab, 2^0.5, 0, 1", M::LongName, 1, "Ab"},
      // Read exactly as written.
      {"  1.5 -2 3e2 0.25", M::None, 0, ""},
      {"1   2 \t 3 0.5 \t ", M::None, 0, ""},
      {"0 0 0 1 ; tip", M::None, 0, ""},
      {"0 0 0 1;tip", M::None, 0, ""},
      {"1e3 5. .5 1E-2", M::None, 0, ""},
      {"0 0 0 -0", M::None, 0, ""},
      {"1, 2, 3, 4 ; tip", M::None, 0, ""},
      {"1,,2,,3,,4", M::None, 0, ""},
      {"1, 2, 3, 4, ", M::None, 0, ""},
      {"1, 2, 3, 4, ; tip", M::None, 0, ""},
      {"(2 + 3) * 4, -2 ^ 2, 7 % 2.5, .5 ", M::None, 0, ""},
      {"2^3, 2^0, 0^0, 2^1e3", M::None, 0, ""},
      {"A, b, -C, 1", M::None, 0, ""},
      {"A = 2", M::None, 0, ""},
      {"B = -1 ; set B", M::None, 0, ""},
      {"A = 5, 1, 2, 3", M::None, 0, ""},
      {"; x1 2^0.5 $", M::None, 0, ""},
      {" \t ", M::None, 0, ""},
  };
  for (const MisreadingCase& c : cases) {
    VariableTable variables{};
    DotPoint target;
    MisreadingFound found;
    parseDotLine(c.line, target, variables, found);
    EXPECT_EQ(found.kind, c.kind) << c.line;
    EXPECT_EQ(found.field, c.field) << c.line;
    EXPECT_EQ(found.text, c.text) << c.line;
  }
}

// A line that stops the run has noted what explains it by then: the
// warning comes before the error.
TEST(Misreading, ALineThatFailsHasNotedWhy) {
  using M = Misreading;
  const MisreadingCase cases[] = {
      {"1\t2\t3\t4", M::TabSeparated, 1, ""},
      {"1 2\t3\t4", M::TabSeparated, 2, ""},
      {"1 2 3\t", M::None, 0, ""},  // nothing after the tab: only a field too few
      {"1 2 3", M::None, 0, ""},
      {"\xE2\x88\x92" "1, 2, 3, 4", M::NonAsciiSign, 1, "\xE2\x88\x92"},
      {"1, 2, 3, 4 * \xE2\x88\x92" "1", M::NonAsciiSign, 4, "\xE2\x88\x92"},
      {"A = \xEF\xBC\x8D" "2", M::NonAsciiSign, 0, "\xEF\xBC\x8D"},
      {"1 2 \xE2\x88\x92" "3", M::NonAsciiSign, 3, "\xE2\x88\x92"},
      {"\xE2\x88\x92" "1\t2\t3\t4", M::TabSeparated, 1, ""},  // the first of the order
      {"1, 2, 3, (4", M::None, 0, ""},
  };
  for (const MisreadingCase& c : cases) {
    VariableTable variables{};
    DotPoint target;
    MisreadingFound found;
    EXPECT_THROW(parseDotLine(c.line, target, variables, found), RunError) << c.line;
    EXPECT_EQ(found.kind, c.kind) << c.line;
    EXPECT_EQ(found.field, c.field) << c.line;
    EXPECT_EQ(found.text, c.text) << c.line;
  }
  // Names whose values are not all 0 are a dot made of variables.
  VariableTable variables{};
  variables[0] = 1;
  DotPoint target;
  MisreadingFound found;
  parseDotLine("A, B, C, D", target, variables, found);
  EXPECT_EQ(found.kind, M::None);
}

TEST(Misreading, NotesWhatTheMessageNeeds) {
  VariableTable variables{};
  DotPoint target;
  // The details beyond kind, field and text. The number taken from a longer token is in read:
  // "2.5" out of 2.5e-3, "1." out of 1..5. A bracket directly after a name sets afterName, and
  // belowOne is true for the exponents 0.5 and -3 but not for 1.5.
  struct Detail {
    std::string line;
    std::string read;
    bool afterName;
    bool belowOne;
  };
  const Detail details[] = {
      {"2.5e-3, 0, 0, 1", "2.5", false, false},
      {"1..5, 0, 0, 1", "1.", false, false},
      {"sin(30), 0, 0, 1", "", true, false},
      {"x1 (2), 0, 0, 1", "", false, false},  // a blank between: no call
      {"2(3), 0, 0, 1", "", false, false},    // a number before it
      {"2^0.5, 0, 0, 1", "", false, true},
      {"2^-3, 0, 0, 1", "", false, true},
      {"2^1.5, 0, 0, 1", "", false, false},
  };
  for (const Detail& d : details) {
    MisreadingFound found;
    parseDotLine(d.line, target, variables, found);
    EXPECT_EQ(found.read, d.read) << d.line;
    EXPECT_EQ(found.afterName, d.afterName) << d.line;
    EXPECT_EQ(found.belowOne, d.belowOne) << d.line;
  }
}

}  // namespace
}  // namespace zelk
