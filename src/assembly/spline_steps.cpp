#include "assembly/spline_steps.h"

#include <string>
#include <utility>

#include "assembly/spline_chain.h"

namespace zelk {

namespace {

/// Reads on from the line after `to`'s to the next dot at another centre
/// than `to`, into `after`; false at the end of the file, or at a blank line
/// under /m, where the chain ends. Everything the reading holds is put back
/// as it was, so the lines read are read again in their turn.
bool readNextPlace(RunState& run, AssemblyState& state, const DotPoint& to, DotPoint& after) {
  VariableTable savedVariables = run.variables;
  Zelk2Reading savedZelk2 = run.zelk2;  // names, loops and colour: empty in a 1.0 file
  const long long savedLinesRead = state.linesRead;
  const long long savedLineNumber = state.lineNumber;
  std::string savedDotLine = state.lastDotLine;
  const long long savedDotLineNumber = state.lastDotLineNumber;
  const long long position = nextLinePosition(run.input);
  bool found = false;
  while (readNextLine(run, state)) {
    const LineKind kind = parseLineInto(run, state, after);
    if (kind == LineKind::Blank && run.options.multipleComposites) break;
    if (kind == LineKind::Dot && !atOnePlace(after, to)) {
      found = true;
      break;
    }
  }
  seekToLine(run.input, position);
  state.line = {};
  state.lineNumber = savedLineNumber;
  state.linesRead = savedLinesRead;
  run.variables = savedVariables;
  run.zelk2 = std::move(savedZelk2);
  state.lastDotLine = std::move(savedDotLine);
  state.lastDotLineNumber = savedDotLineNumber;
  return found;
}

/// The dot before the first segment of a closed chain: the start of the
/// segment that ends at the first dot's centre.
const DotPoint* beforeClosedStart(const SplineChain& chain) {
  if (!chain.hasLast) return nullptr;
  if (!atOnePlace(chain.last, chain.firstPlace)) return &chain.last;
  return chain.hasLastSegmentStart ? &chain.lastSegmentStart : nullptr;
}

/// Notes that the segment from `from` to `to` has been made.
void noteSegment(SplineChain& chain, const DotPoint& from, const DotPoint& to) {
  chain.before = from;
  chain.hasBefore = true;
  if (!chain.hasSecond) {
    chain.second = to;
    chain.hasSecond = true;
  }
}

}  // namespace

bool prepareSplineSegment(RunState& run, AssemblyState& state, SplineSegment& segment) {
  SplineChain& chain = state.chain;
  const DotPoint& from = run.currentDot;
  const DotPoint& to = run.nextDot;
  if (atOnePlace(from, to)) return false;
  const bool closed = run.options.closeLoop;
  if (closed && chain.places < 3) {
    noteSegment(chain, from, to);
    return false;
  }
  const DotPoint* before = chain.hasBefore ? &chain.before : nullptr;
  if (closed && before == nullptr) before = beforeClosedStart(chain);
  DotPoint next;
  const DotPoint* after = nullptr;
  if (readNextPlace(run, state, to, next)) {
    after = &next;
  } else if (closed) {
    // The chain goes on through its first dot.
    if (!atOnePlace(to, run.firstDot)) {
      after = &run.firstDot;
    } else if (chain.hasSecond) {
      after = &chain.second;
    }
  }
  const bool straight = before == nullptr && after == nullptr;
  if (!straight) segment = makeSplineSegment(before, from, to, after);
  noteSegment(chain, from, to);
  return !straight;
}

bool prepareClosingSpline(RunState& run, AssemblyState& state, SplineSegment& segment) {
  SplineChain& chain = state.chain;
  if (chain.places < 3 || !chain.hasBefore || !chain.hasSecond) return false;
  segment = makeSplineSegment(&chain.before, run.currentDot, run.firstDot, &chain.second);
  return true;
}

}  // namespace zelk
