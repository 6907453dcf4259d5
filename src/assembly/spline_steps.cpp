#include "assembly/spline_steps.h"

#include "assembly/spline_chain.h"
#include "core/run_error.h"
#include "input/line_reader.h"

namespace zelk {

namespace {

/// One line of the reading ahead: false, and the reading ended, at the end
/// of the file or at an error.
bool stepAhead(SplineReading& ahead, LineKind& kind) {
  if (ahead.ended) return false;
  try {
    if (readNextLine(ahead.run, ahead.state)) {
      kind = parseLineInto(ahead.run, ahead.state, ahead.dot);
      return true;
    }
  } catch (const RunError&) {
  } catch (const InputReadError&) {
  }
  ahead.ended = true;
  return false;
}

/// The next dot at another centre than `to`, the dot of the writing
/// reading's line `linesRead`, into `after`; false at the end of the file,
/// or at a blank line under /m, where the chain ends.
bool readNextPlace(SplineReading& ahead, long long linesRead, const DotPoint& to,
                   DotPoint& after) {
  LineKind kind = LineKind::Comment;
  // Up to the writing reading's line: every line is carried out, so that
  // the variables and loops ahead are those of the writing reading.
  while (ahead.state.linesRead < linesRead) {
    if (!stepAhead(ahead, kind)) return false;
  }
  for (;;) {
    if (!stepAhead(ahead, kind)) return false;
    if (kind == LineKind::Blank && ahead.run.options.multipleComposites) return false;
    if (kind == LineKind::Dot && !atOnePlace(ahead.dot, to)) {
      after = ahead.dot;
      return true;
    }
  }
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

SplineReading::SplineReading(const RunState& writing)
    : run{writing.options, silent, {}, nothing, unseen, {}, {}, {}, {}} {
  silent.discards = true;
  unseen.silent = true;
  run.input.file = writing.input.file;
  run.input.readLimit = writing.input.readLimit;
  run.input.sharesFile = true;
  run.language = writing.language;
  state.keepsDotLines = false;
}

bool prepareSplineSegment(RunState& run, AssemblyState& state,
                          std::unique_ptr<SplineReading>& ahead, SplineSegment& segment) {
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
  if (!ahead) ahead = std::make_unique<SplineReading>(run);
  if (readNextPlace(*ahead, state.linesRead, to, next)) {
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
