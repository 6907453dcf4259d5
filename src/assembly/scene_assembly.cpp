#include "assembly/scene_assembly.h"

#include <algorithm>

#include "app/run_error.h"
#include "assembly/assembly_steps.h"
#include "scene/dot_writer.h"
#include "scene/file_header.h"
#include "scene/prelude.h"
#include "scene/primitives.h"

namespace zelk {

namespace {

/// Pass 1: finds the first dot line. False when the file has none.
bool findFirstDot(RunState& run, AssemblyState& state) {
  bool stateA = true;
  for (;;) {
    say(run.console, stateA ? "\r\\\r" : "\r/\r");
    if (!readNextLine(run, state)) return false;
    LineKind kind = parseLineInto(run, state, run.currentDot);
    say(run.console, stateA ? "\r|\r" : "\r-\r");
    stateA = !stateA;
    if (kind == LineKind::Dot) return true;
  }
}

/// True for a line of nothing but white space.
bool isWhiteSpaceOnly(std::string_view line) {
  return line.find_first_not_of(" \t\n\v\f\r") == std::string_view::npos;
}

/// The pre-scan: does a blank line follow the first dot line?
void scanForBlankLines(RunState& run, AssemblyState& state) {
  state.spinner.step = 1;
  while (readNextLine(run, state)) {
    drawSpinner(run.console, state.spinner);
    advanceSpinner(state.spinner);
    if (!state.hasBlankLines && isWhiteSpaceOnly(state.line)) state.hasBlankLines = true;
  }
}

/// Pass 2: reads again from the start, with the variables from zero, up to
/// the first dot line.
void rereadToFirstDot(RunState& run, AssemblyState& state) {
  seekToLine(run.input, 0);
  run.variables = VariableTable{};
  state.spinner.step = 1;
  for (;;) {
    if (!readNextLine(run, state)) return;  // the file changed under us
    LineKind kind = parseLineInto(run, state, run.currentDot);
    drawSpinner(run.console, state.spinner);
    advanceSpinner(state.spinner);
    if (kind == LineKind::Dot) return;
  }
}

void startScene(RunState& run, AssemblyState& state) {
  const RunOptions& options = run.options;
  run.firstDot = run.currentDot;
  run.nextDot = run.currentDot;
  startBounds(state.strandBounds, run.currentDot);
  state.overallBounds = state.strandBounds;
  emitFileHeader(run.output, options.dialect);
  if (!options.noDeclarations) emitPrelude(run.output, options.dialect);
  switch (options.dialect) {
    case OutputDialect::PovRay:
      writeText(run.output, "#declare ");
      writeText(run.output, options.objectName);
      writeText(run.output, state.hasBlankLines ? " = composite {\n" : " = \n");
      openStrand(run);
      if (!options.connectorsOnly) emitDot(run.output, options, run.currentDot, !options.spheresOnly, true);
      break;
    case OutputDialect::Vivid:
    case OutputDialect::PolyRay:
      if (!options.connectorsOnly) emitDot(run.output, options, run.currentDot, true, true);
      break;
  }
}

/// One dot line of the main loop: its connector and its sphere.
void writeSegment(RunState& run) {
  writeConnector(run);
  if (!run.options.connectorsOnly)
    emitDot(run.output, run.options, run.nextDot, !run.options.spheresOnly, false);
}

void endScene(RunState& run, AssemblyState& state) {
  const RunOptions& options = run.options;
  if (options.closeLoop) closeTheLoop(run, state);
  if (options.dialect != OutputDialect::PovRay) return;
  if (options.spheresOnly) {
    writeText(run.output, "      }\n");
    emitTextureMixedIndent(run.output, options.preTextureTransforms, options.textureName);
  }
  emitBoundingVolume(run.output, options, true, state.strandBounds);
  writeText(run.output, "   }\n\n");
  if (state.hasBlankLines) {
    emitBoundingVolume(run.output, options, false, state.overallBounds);
    writeText(run.output, "}\n");
  }
}

/// Runs one step of writing; a number that cannot be written drops the text
/// of the step and stops the run with the line it came from.
template <typename Step>
void writeGuarded(RunState& run, AssemblyState& state, Step step) {
  std::size_t mark = run.output.buffer.size();
  try {
    step();
  } catch (const NumberOutOfRange&) {
    run.output.buffer.resize(mark);
    // The line is shown as the parser holds it, without its leading blanks.
    std::string_view line = state.lastDotLine;
    line.remove_prefix(std::min(line.size(), line.find_first_not_of(" \t")));
    throw RunError{"\nZELK ERR: Ooops, number out of range: [" + std::string(line) + "]\n"};
  }
  if (!flushSceneTextIfFull(run.output))
    throw RunError{"\nZELK ERR: unable to write output file\n"};
}

}  // namespace

void assembleScene(RunState& run) {
  AssemblyState state;
  const RunOptions& options = run.options;
  if (!findFirstDot(run, state)) {
    if (!options.quiet) say(run.console, "\n     No data found!\n");
    return;
  }
  scanForBlankLines(run, state);
  rereadToFirstDot(run, state);
  writeGuarded(run, state, [&] { startScene(run, state); });
  if (!options.quiet) say(run.console, "\r  ");
  state.spinner.step = 1;

  while (!state.endOfInput) {
    LineKind kind = LineKind::Comment;
    for (;;) {
      if (!readNextLine(run, state)) {
        state.endOfInput = true;
        break;
      }
      kind = parseLineInto(run, state, run.nextDot);
      drawSpinner(run.console, state.spinner);
      if (kind == LineKind::Dot || kind == LineKind::Blank) break;
    }
    if (state.endOfInput) break;
    advanceSpinner(state.spinner);
    if (kind == LineKind::Blank) {
      bool strandBreak = false;
      writeGuarded(run, state, [&] { strandBreak = handleBlankLine(run, state); });
      if (!strandBreak) break;
    } else {
      extendBounds(state.strandBounds, run.nextDot);
      mergeBounds(state.overallBounds, state.strandBounds);
      writeGuarded(run, state, [&] { writeSegment(run); });
    }
    if (!options.quiet) say(run.console, "\r  ");
    run.currentDot = run.nextDot;
  }
  writeGuarded(run, state, [&] { endScene(run, state); });
}

}  // namespace zelk
