#include "assembly/assembly_steps.h"

#include "geometry/segment_geometry.h"
#include "input/dot_line.h"
#include "scene/dot_writer.h"
#include "scene/primitives.h"
#include "scene/straight_connector.h"
#include "scene/tapered_connector.h"

namespace zelk {

bool readNextLine(RunState& run, AssemblyState& state) {
  return readLine(run.input, state.line);
}

LineKind parseLineInto(RunState& run, AssemblyState& state, DotPoint& target) {
  LineKind kind = parseDotLine(state.line, target, run.variables);
  if (kind == LineKind::Dot) state.lastDotLine.assign(state.line);
  return kind;
}

void writeConnector(RunState& run) {
  const RunOptions& options = run.options;
  if (options.spheresOnly) return;
  SegmentGeometry geometry = computeSegmentGeometry(run.currentDot, run.nextDot);
  if (run.currentDot.radius == run.nextDot.radius || options.cylindersOnly)
    emitStraightConnector(run.output, options, run.currentDot, run.nextDot, geometry);
  else
    emitTaperedConnector(run.output, options, run.currentDot, run.nextDot, geometry);
}

void openStrand(RunState& run) {
  writeText(run.output, run.options.spheresOnly ? "   object {\n      union {\n" : "   composite {\n");
}

namespace {

/// Under /m: reads on to the first dot of the new strand, into `nextDot`.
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

/// Reads past blank, comment and assignment lines after a blank line. True
/// when a dot line follows; the reading position, the variables and
/// `nextDot` are then as they were before.
bool lookAheadForDot(RunState& run, AssemblyState& state) {
  VariableTable savedVariables = run.variables;
  DotPoint savedNextDot = run.nextDot;
  std::string savedDotLine = state.lastDotLine;
  long long position = nextLinePosition(run.input);
  for (;;) {
    if (!readNextLine(run, state)) return false;
    LineKind kind = parseLineInto(run, state, run.nextDot);
    drawSpinner(run.console, state.spinner);
    advanceSpinner(state.spinner);
    if (kind == LineKind::Dot) break;
  }
  seekToLine(run.input, position);
  run.variables = savedVariables;
  run.nextDot = savedNextDot;
  state.lastDotLine = savedDotLine;
  return true;
}

void breakPovRayStrand(RunState& run, AssemblyState& state) {
  const RunOptions& options = run.options;
  if (options.spheresOnly) {
    writeText(run.output, "      }\n");
    emitTextureIndented6(run.output, options.preTextureTransforms, options.textureName);
  }
  emitBoundingVolume(run.output, options, true, state.strandBounds);
  writeText(run.output, "   }\n\n");
  if (options.multipleComposites) {
    readAheadToDot(run, state, true);
    openStrand(run);
    // The new strand's first dot is written even under /co.
    bool wrapped = options.useSpherePrimitives ? !options.spheresOnly : true;
    emitDot(run.output, options, run.nextDot, wrapped, false);
  } else {
    openStrand(run);
  }
  startBounds(state.strandBounds, run.nextDot);
  mergeBounds(state.overallBounds, state.strandBounds);
}

}  // namespace

bool handleBlankLine(RunState& run, AssemblyState& state) {
  if (!lookAheadForDot(run, state)) {
    state.endOfInput = true;
    return false;
  }
  const RunOptions& options = run.options;
  switch (options.dialect) {
    case OutputDialect::PovRay:
      breakPovRayStrand(run, state);
      break;
    case OutputDialect::Vivid:
    case OutputDialect::PolyRay:
      if (!options.multipleComposites) break;
      readAheadToDot(run, state, options.dialect == OutputDialect::PolyRay);
      if (!options.connectorsOnly) emitDot(run.output, options, run.nextDot, true, false);
      break;
  }
  return true;
}

void closeTheLoop(RunState& run, AssemblyState& state) {
  if (run.currentDot.x == run.firstDot.x && run.currentDot.y == run.firstDot.y &&
      run.currentDot.z == run.firstDot.z)
    return;
  run.nextDot = run.firstDot;
  extendBounds(state.strandBounds, run.nextDot);
  mergeBounds(state.overallBounds, state.strandBounds);
  writeConnector(run);
}

}  // namespace zelk
