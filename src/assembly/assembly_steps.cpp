#include "assembly/assembly_steps.h"

#include "assembly/misreading_warning.h"
#include "assembly/run_warnings.h"
#include "assembly/swc_reading.h"
#include "core/run_error.h"
#include "input/dot_line.h"
#include "input/zelk2_line.h"
#include "input/zelk2_reading.h"

namespace zelk {

namespace {

/// The next line of a ZELK 2 file, as its loops make it, one step at a
/// time, each a tick of the progress spinner. Kept out of line so that the
/// 1.0 files' path through readNextLine stays as short as it was.
[[gnu::noinline]] bool readNextZelk2Line(RunState& run, AssemblyState& state) {
  bool more = false;
  try {
    for (;;) {
      tickProgress(run.ticker);
      const Zelk2Step step = stepZelk2Reading(run.zelk2, run.input, state.line);
      if (step == Zelk2Step::LoopLine) continue;
      more = step == Zelk2Step::Line;
      break;
    }
  } catch (RunError& error) {
    state.lineNumber = run.zelk2.lineNumber;
    error.message += describeLineLocation(run.options.inputName, currentLine(state));
    throw;
  }
  if (!more) {
    state.line = {};
    return false;
  }
  state.lineNumber = run.zelk2.lineNumber;
  ++state.linesRead;
  return true;
}

/// Under /m a branch may not start at a dot of another strand: /m keeps
/// the strands apart. The fault is the "from" line's, read again to be
/// shown (the run ends here, so the reading may move).
void checkJunctionStrand(RunState& run) {
  if (!run.options.multipleComposites || run.zelk2.junctionStrand == run.zelk2.blankLines) return;
  const long long fromLine = run.zelk2.junctionFromLine;
  const std::string text = lineReadAgain(run, fromLine);
  throw RunError{"\nZELK ERR: \"from\" names a dot of another strand, which /m keeps apart\n" +
                 describeLineLocation(run.options.inputName, {fromLine, text})};
}

}  // namespace

bool readNextLine(RunState& run, AssemblyState& state) {
  if (run.language == DotLanguage::Zelk2) return readNextZelk2Line(run, state);
  if (!readLine(run.input, state.line)) {
    state.line = {};
    return false;
  }
  ++state.lineNumber;
  ++state.linesRead;
  return true;
}

void restartReading(RunState& run, AssemblyState& state) {
  seekToLine(run.input, 0);
  state.lineNumber = 0;
  state.linesRead = 0;
  state.dotLineAhead = 0;
  run.variables = VariableTable{};
  run.zelk2 = Zelk2Reading{};
}

LineKind parseLineInto(RunState& run, AssemblyState& state, DotPoint& target) {
  LineKind kind;
  MisreadingFound found;
  try {
    // A ZELK 2 file is strict: it misreads nothing, so it notes nothing.
    kind = run.language == DotLanguage::Zelk2 ? parseZelk2Line(state.line, target, run.zelk2)
                                              : parseDotLine(state.line, target, run.variables, found);
  } catch (RunError& error) {
    if (run.language == DotLanguage::Zelk2) addZelk2LoopsToMessage(error.message, run.zelk2);
    // What explains the error is said first: the run ends at this line, in
    // whichever reading meets it, so the warning cannot come twice.
    if (explainsLineError(found.kind) && !run.warnings.silent &&
        state.lineNumber > run.warnings.linesChecked) {
      run.warnings.linesChecked = state.lineNumber;
      warnAt(run, describeMisreading(found), currentLine(state));
    }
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
  if (kind == LineKind::Dot && run.zelk2.junction) [[unlikely]]
    checkJunctionStrand(run);
  if (kind == LineKind::Dot && state.keepsDotLines) {
    state.lastDotLine.assign(partShownInMessages(state.line));
    state.lastDotLineNumber = state.lineNumber;
  }
  return kind;
}

LineKind noteZelk2Line(RunState& run, AssemblyState& state, DotPoint* dot) {
  DotPoint read;
  const LineKind kind = parseLineInto(run, state, read);
  if (kind == LineKind::Blank) state.hasBlankLines = true;
  if (kind == LineKind::Dot && read.coloured) state.hasColours = true;
  if (dot != nullptr) *dot = read;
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
  Zelk2Reading savedZelk2 = run.zelk2;  // names, loops and colour: empty in a 1.0 file
  long long savedLinesRead = state.linesRead;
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
  state.dotLineAhead = state.linesRead;
  seekToLine(run.input, position);
  state.lineNumber = savedLineNumber;
  state.linesRead = savedLinesRead;
  run.variables = savedVariables;
  run.zelk2 = std::move(savedZelk2);
  run.nextDot = savedNextDot;
  state.lastDotLine = savedDotLine;
  state.lastDotLineNumber = savedDotLineNumber;
  return true;
}

}  // namespace zelk
