#include "assembly/assembly_steps.h"

#include "assembly/misreading_warning.h"
#include "assembly/run_warnings.h"
#include "core/run_error.h"
#include "input/dot_line.h"

namespace zelk {

bool readNextLine(RunState& run, AssemblyState& state) {
  if (!readLine(run.input, state.line)) {
    state.line = {};
    return false;
  }
  ++state.lineNumber;
  return true;
}

LineKind parseLineInto(RunState& run, AssemblyState& state, DotPoint& target) {
  LineKind kind;
  MisreadingFound found;
  try {
    kind = parseDotLine(state.line, target, run.variables, found);
  } catch (RunError& error) {
    error.message += describeLineLocation(run.options.inputName, currentLine(state));
    throw;
  }
  // A line warns the first time a reading that writes reaches it: a line
  // read again after a look-ahead has had its turn.
  if (state.warnsOfMisreadings && !run.warnings.silent &&
      state.lineNumber > run.warnings.linesChecked) {
    run.warnings.linesChecked = state.lineNumber;
    if (found.kind != Misreading::None) [[unlikely]] warnAt(run, describeMisreading(found), currentLine(state));
  }
  if (kind == LineKind::Dot) {
    state.lastDotLine.assign(state.line);
    state.lastDotLineNumber = state.lineNumber;
  }
  return kind;
}

void readAheadToDot(RunState& run, AssemblyState& state, bool drawFrames) {
  for (;;) {
    if (!readNextLine(run, state)) {  // the file changed under us
      state.endOfInput = true;
      return;
    }
    LineKind kind = parseLineInto(run, state, run.nextDot);
    if (drawFrames) {
      drawSpinner(run.console, state.spinner);
      advanceSpinner(state.spinner);
    }
    if (kind == LineKind::Dot) return;
  }
}

bool lookAheadForDot(RunState& run, AssemblyState& state) {
  VariableTable savedVariables = run.variables;
  DotPoint savedNextDot = run.nextDot;
  std::string savedDotLine = state.lastDotLine;
  long long savedDotLineNumber = state.lastDotLineNumber;
  long long savedLineNumber = state.lineNumber;
  long long position = nextLinePosition(run.input);
  for (;;) {
    if (!readNextLine(run, state)) return false;
    LineKind kind = parseLineInto(run, state, run.nextDot);
    drawSpinner(run.console, state.spinner);
    advanceSpinner(state.spinner);
    if (kind == LineKind::Dot) break;
  }
  state.dotLineAhead = state.lineNumber;
  seekToLine(run.input, position);
  state.lineNumber = savedLineNumber;
  run.variables = savedVariables;
  run.nextDot = savedNextDot;
  state.lastDotLine = savedDotLine;
  state.lastDotLineNumber = savedDotLineNumber;
  return true;
}

}  // namespace zelk
