/*
 * Loads an SWC file in two passes over the same input, and on a fault goes through it once more to
 * recover the text of the line to blame.
 */
#include "assembly/swc_reading.h"

#include "assembly/line_location.h"
#include "core/run_error.h"

namespace zelk {

void readSwcInput(RunState& run, AssemblyState& state, SwcTree& tree) {
  std::size_t count = 0;
  seekToLine(run.input, 0);
  std::string_view line;
  while (readLine(run.input, line)) {
    if (isSwcNodeLine(line)) ++count;
    drawSpinner(run.console, state.spinner);
    advanceSpinner(state.spinner);
  }
  reserveSwcTree(tree, count);
  seekToLine(run.input, 0);
  long long lineNumber = 0;
  try {
    while (readLine(run.input, line)) {
      // Every line advances the number, node or not, so a fault's number matches the count from 1
      // that lineReadAgain makes.
      readSwcLine(tree, line, ++lineNumber);
      drawSpinner(run.console, state.spinner);
      advanceSpinner(state.spinner);
    }
    finishSwcTree(tree);
  } catch (const SwcFault& fault) {
    const std::string text = lineReadAgain(run, fault.lineNumber);
    throw RunError{"\nZELK ERR: " + fault.message + "\n" +
                   describeLineLocation(run.options.inputName, {fault.lineNumber, text})};
  }
}

std::string lineReadAgain(RunState& run, long long lineNumber) {
  seekToLine(run.input, 0);
  std::string_view line;
  for (long long number = 1; readLine(run.input, line); ++number)
    if (number == lineNumber) return std::string(partShownInMessages(line));
  // Reached when the input ends before that line, or when the number is below 1.
  return {};
}

}  // namespace zelk
