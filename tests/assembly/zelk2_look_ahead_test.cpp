// The reading state of a ZELK 2 file around the assembly's look-ahead and in
// its pre-scan.

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "assembly/assembly_steps.h"

namespace zelk::testing {
namespace {

/// A run reading `text` as a ZELK 2 file from its start.
struct Zelk2Run {
  RunOptions options;
  Console console;
  SceneText output;
  Warnings warnings;
  RunState run{options, console, {}, output, warnings};
  AssemblyState state;
  explicit Zelk2Run(const std::string& text) {
    run.input.file = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), run.input.file);
    run.language = DotLanguage::Zelk2;
    restartReading(run, state);
  }
  ~Zelk2Run() { std::fclose(run.input.file); }
  Zelk2Run(const Zelk2Run&) = delete;
  Zelk2Run& operator=(const Zelk2Run&) = delete;

  LineKind next(DotPoint& dot) {
    EXPECT_TRUE(readNextLine(run, state));
    return parseLineInto(run, state, dot);
  }
};

TEST(Zelk2LookAhead, PutsTheColourNamesAndLoopsBack) {
  Zelk2Run reading(";zelk 2\nfor i = 1 to 2\n  i 0 0 1 1 0 0\n\n  g = i / 2\n  i 9 9 1 0 g 0\nend\n");
  DotPoint dot;
  ASSERT_EQ(reading.next(dot), LineKind::Comment);
  ASSERT_EQ(reading.next(dot), LineKind::Dot);  // red, run 1
  reading.run.nextDot = dot;
  ASSERT_EQ(reading.next(dot), LineKind::Blank);
  const long long linesRead = reading.state.linesRead;
  ASSERT_TRUE(lookAheadForDot(reading.run, reading.state));
  // The look-ahead made the green dot; all is as before it.
  EXPECT_EQ(reading.state.linesRead, linesRead);
  EXPECT_EQ(reading.state.lineNumber, 4);
  EXPECT_TRUE(reading.run.zelk2.coloured);
  EXPECT_EQ(reading.run.zelk2.colour.red, 1);
  EXPECT_EQ(findZelk2Name(reading.run.zelk2.names, "g"), -1);
  EXPECT_EQ(reading.state.dotLineAhead, linesRead + 2);  // counted as made, not by number
  ASSERT_EQ(reading.next(dot), LineKind::Assignment);
  ASSERT_EQ(reading.next(dot), LineKind::Dot);
  EXPECT_EQ(dot.colour.green, 0.5);
  EXPECT_EQ(reading.state.lineNumber, 6);
  // Run 2 reads the body again, under its lines' numbers.
  ASSERT_EQ(reading.next(dot), LineKind::Dot);
  EXPECT_EQ(reading.state.lineNumber, 3);
  EXPECT_EQ(dot.x, 2);
  EXPECT_EQ(dot.colour.red, 1);
}

TEST(Zelk2LookAhead, ThePreScanCountsTheBlankLinesAndColoursTheLoopsMake) {
  struct Case {
    std::string text;
    bool blankLines;
    bool colours;
  };
  const Case cases[] = {
      {";zelk 2\n0 0 0 1\nfor i = 0 to 1\n\nend\n1 1 1 1 0 0 1\n", true, true},
      {";zelk 2\n0 0 0 1\nfor i = 1 to 0\n\nend\n1 1 1 1\n", false, false},
      {";zelk 2\n\nfor i = 0 to 1\ni 0 0 1\nend\n", false, false},
  };
  for (const Case& c : cases) {
    Zelk2Run reading(c.text);
    DotPoint dot;
    while (reading.next(dot) != LineKind::Dot) {
    }
    while (readNextLine(reading.run, reading.state)) noteZelk2Line(reading.run, reading.state);
    EXPECT_EQ(reading.state.hasBlankLines, c.blankLines) << c.text;
    EXPECT_EQ(reading.state.hasColours, c.colours) << c.text;
  }
}

}  // namespace
}  // namespace zelk::testing
