// Every error found in a line of the dot file is followed by the line's
// location, whichever pass read the line.
#include <gtest/gtest.h>

#include <string>

#include "assembly/error_cases.h"

namespace zelk {
namespace {

using testing::convertText;
using testing::dotsRun;
using testing::expectEachEnding;
using testing::oops;

TEST(ErrorLocation, EveryParseErrorNamesItsLine) {
  const auto withMultiple = dotsRun(OutputDialect::PovRay, {&RunOptions::multipleComposites});
  expectEachEnding({
      {"first line", "1, 2, 3\n", dotsRun(), oops + "no expression present: []\ndots.zlk:1: 1, 2, 3\n"},
      // Found while looking for the first dot; every line counts.
      {"before the first dot", "; c\n\n  1, 2\n0 0 0 1\n", dotsRun(),
       oops + "no expression present: []\ndots.zlk:3:   1, 2\n"},
      {"in the main loop", "0 0 0 1\n1 0 0 1\n(1, 0, 0, 1\n", dotsRun(),
       oops + "unbalanced parentheses: [1]\ndots.zlk:3: (1, 0, 0, 1\n"},
      // Met by the look-ahead after the blank line, not by the main loop.
      {"in a look-ahead", "0 0 0 1\n\n; c\nA = 1 / 0\n1 0 0 1\n", dotsRun(),
       oops + "divide by zero: [ / 0]\ndots.zlk:4: A = 1 / 0\n"},
      // The look-ahead went back to line 3 and on again; under /m the
      // read-ahead read lines 3 and 4 once more.
      {"after a look-ahead", "0 0 0 1\n\n\n1 0 0 1\n1 2 3\n", dotsRun(),
       oops + "four numbers needed: [1 2 3]\ndots.zlk:5: 1 2 3\n"},
      {"after a read-ahead", "0 0 0 1\n\n\n1 0 0 1\n1 2 3\n", withMultiple,
       oops + "four numbers needed: [1 2 3]\ndots.zlk:5: 1 2 3\n"},
      {"after several breaks", "0 0 0 1\n\n1 0 0 1\n\n;\n\n2 0 0 1\n\n3 0 0 1\n1 2 3\n", dotsRun(),
       oops + "four numbers needed: [1 2 3]\ndots.zlk:10: 1 2 3\n"},
      {"after several breaks, /m", "0 0 0 1\n\n1 0 0 1\n\n;\n\n2 0 0 1\n\n3 0 0 1\n1 2 3\n",
       withMultiple, oops + "four numbers needed: [1 2 3]\ndots.zlk:10: 1 2 3\n"},
      // The line as the reader hands it out: cut at its NUL, without its line
      // end, control bytes shown as "?".
      {"NUL", std::string("0 0 0 1\n1, 2\0, 3, 4\n", 20), dotsRun(),
       oops + "no expression present: []\ndots.zlk:2: 1, 2\n"},
      {"control bytes", "0 0 0 1\n1 2\x1b[0m\t3\r\n", dotsRun(),
       oops + "four numbers needed: [1 2?[0m\t3]\ndots.zlk:2: 1 2?[0m\t3\n"},
      {"long line", "1, 2, 3" + std::string(300, ' ') + "\n", dotsRun(),
       oops + "no expression present: []\ndots.zlk:1: 1, 2, 3" + std::string(193, ' ') + "...\n"},
  });
}

// The text in brackets is made safe exactly as the location line is: it
// never clears the terminal or retitles its window, and a huge line does not
// flood it.
TEST(ErrorLocation, TheBracketedTextIsShownSafelyLikeTheLine) {
  const std::string threes(300, '3');
  const std::string shownThrees = std::string(196, '3') + "...";
  expectEachEnding({
      {"terminal codes", "0 0 0 1\n1 2\x1b]0;title\x07\x1b[2J 3\n", dotsRun(),
       oops + "four numbers needed: [1 2?]0;title??[2J 3]\ndots.zlk:2: 1 2?]0;title??[2J 3\n"},
      {"long line", "0 0 0 1\n1 2 " + threes + "\n", dotsRun(),
       oops + "four numbers needed: [1 2 " + shownThrees + "]\ndots.zlk:2: 1 2 " + shownThrees +
           "\n"},
      // A value too large to write: the bracket shows the dot line, whose
      // return before the line end's own is part of it.
      {"number out of range", "0 0 0 1\n1e200, 0, 0, 1 \r\r\n", dotsRun(),
       oops + "number out of range: [1e200, 0, 0, 1 ?]\ndots.zlk:2: 1e200, 0, 0, 1 ?\n"},
      {"delete", "0 0 0 1\n1 2\x7f 3\n", dotsRun(),
       oops + "four numbers needed: [1 2? 3]\ndots.zlk:2: 1 2? 3\n"},
  });
}

TEST(ErrorLocation, AValueThatCannotBeWrittenNamesTheLineBeingHandled) {
  const auto bounded = dotsRun(OutputDialect::PovRay, {&RunOptions::sphereBounds});
  expectEachEnding({
      // The message shows the dot line without its leading blanks, the
      // location the line as it is.
      {"dot line", "0 0 0 1\n \t1e200 0 0 1\n", dotsRun(),
       oops + "number out of range: [1e200 0 0 1]\ndots.zlk:2:  \t1e200 0 0 1\n"},
      // The strand's bounding sphere, 1e300 times the square root of 3 in
      // radius, is written at the strand break on line 3.
      {"strand break", "0 0 0 1e300\n0 0 0 1e300\n \n1 0 0 1\n", bounded,
       oops + "number out of range: [0 0 0 1e300]\ndots.zlk:3:  \n"},
      // After the main loop the last strand ends: the last dot line, not the
      // comment read after it.
      {"end of the scene", "0 0 0 1e300\n0 0 0 1e300\n; end\n", bounded,
       oops + "number out of range: [0 0 0 1e300]\ndots.zlk:2: 0 0 0 1e300\n"},
      // A long last dot line is kept only as far as the messages show it,
      // with and without its leading blanks, also across a look-ahead.
      {"end of the scene, long dot line",
       "0 0 0 1e300\n   0 0 0 1e300" + std::string(300, 'x') + "\n; end\n", bounded,
       oops + "number out of range: [0 0 0 1e300" + std::string(189, 'x') +
           "...]\ndots.zlk:2:    0 0 0 1e300" + std::string(186, 'x') + "...\n"},
      {"strand break, long dot line",
       "0 0 0 1e300\n0 0 0 1e300" + std::string(300, 'x') + "\n \n1 0 0 1\n", bounded,
       oops + "number out of range: [0 0 0 1e300" + std::string(189, 'x') + "...]\ndots.zlk:3:  \n"},
  });
  // The input is named as the run names it, "-" for standard input.
  RunOptions standardInput = dotsRun();
  standardInput.inputName = std::string(1, '-');
  expectEachEnding({{"standard input", "0 0 0 1\n1e200 0 0 1\n", standardInput,
                     oops + "number out of range: [1e200 0 0 1]\n-:2: 1e200 0 0 1\n"}});
}

}  // namespace
}  // namespace zelk
