/*
 * Feeds warnAt and finishWarnings from a RunState built by hand, with no dot file behind it, and
 * compares the console text in full. Up to twenty warnings appear with their line, and
 * finishWarnings then adds one closing count of the rest. A silent run must leave the text empty
 * and the count at 0.
 */
#include "assembly/run_warnings.h"

#include <string>

#include <gtest/gtest.h>

namespace zelk {
namespace {

/// A run with its console in memory, for the warnings alone.
struct WarningRun {
  Console console;
  SceneText output;
  Warnings warnings;
  // Declared last, since members are initialised in order of declaration and this one takes the
  // three above.
  RunState run{{}, console, {}, output, warnings, {}, {}, {}, {}};
};

std::string warningText(const std::string& message, long long line) {
  return "\nZELK WARN: " + message + "\ndots.zlk:" + std::to_string(line) + ": 1 2 3 x\n";
}

TEST(RunWarnings, ShowsMessageAndLocationEvenWhenQuiet) {
  WarningRun w;
  w.run.options.inputName = "dots.zlk";
  w.run.options.quiet = true;
  warnAt(w.run, "field 4 has no number, read as 0", {7, "1 2 3 x"});
  finishWarnings(w.run);
  EXPECT_EQ(w.console.buffer, warningText("field 4 has no number, read as 0", 7));
}

TEST(RunWarnings, ShowsTwentyThenCountsTheRest) {
  struct Case {
    int given;
    std::string closing;
  };
  // 20 is the largest number without a closing line, 21 leaves 1 over and 23 leaves 3, which needs
  // the plural.
  const Case cases[] = {
      {20, ""},
      {21, "\nZELK WARN: 1 more warning\n"},
      {23, "\nZELK WARN: 3 more warnings\n"},
  };
  for (const Case& c : cases) {
    WarningRun w;
    w.run.options.inputName = "dots.zlk";
    std::string expected;
    for (int line = 1; line <= c.given; ++line) {
      const std::string message = std::to_string(line) + " w";
      warnAt(w.run, message, {line, "1 2 3 x"});
      if (line <= 20) expected += warningText(message, line);
    }
    finishWarnings(w.run);
    EXPECT_EQ(w.console.buffer, expected + c.closing) << c.given;
  }
}

TEST(RunWarnings, SilentRunShowsAndCountsNothing) {
  WarningRun w;
  w.warnings.silent = true;
  for (int line = 1; line <= 25; ++line) warnAt(w.run, "w", {line, "x"});
  finishWarnings(w.run);
  EXPECT_EQ(w.console.buffer, "");
  EXPECT_EQ(w.warnings.notShown, 0);
}

}  // namespace
}  // namespace zelk
