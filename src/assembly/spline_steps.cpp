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

/// What the reading ahead found after a segment.
enum class PlaceAhead {
  Found,       ///< the next dot of the chain at another centre
  ChainEnds,   ///< a dot that is a junction's branch, or a blank line under /m
  FileEnds,    ///< the end of the file (or an error)
};

/// The next dot at another centre than `to`, the dot of the writing
/// reading's line `linesRead`, into `after`. The chain ends at a blank
/// line under /m, and before a dot whose connector starts at a junction:
/// that dot begins a chain of its own, even at `to`'s centre.
PlaceAhead readNextPlace(SplineReading& ahead, long long linesRead, const DotPoint& to,
                         DotPoint& after) {
  LineKind kind = LineKind::Comment;
  // Up to the writing reading's line: every line is carried out, so that
  // the variables and loops ahead are those of the writing reading.
  while (ahead.state.linesRead < linesRead) {
    if (!stepAhead(ahead, kind)) return PlaceAhead::FileEnds;
  }
  for (;;) {
    if (!stepAhead(ahead, kind)) return PlaceAhead::FileEnds;
    if (kind == LineKind::Blank && ahead.run.options.multipleComposites)
      return PlaceAhead::ChainEnds;
    if (kind != LineKind::Dot) continue;
    if (ahead.run.zelk2.junction) [[unlikely]]
      return PlaceAhead::ChainEnds;
    if (!atOnePlace(ahead.dot, to)) {
      after = ahead.dot;
      return PlaceAhead::Found;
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
  run.ticker.console = writing.ticker.console;  // a long run ahead still shows it works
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
  const PlaceAhead found = readNextPlace(*ahead, state.linesRead, to, next);
  if (found == PlaceAhead::Found) {
    after = &next;
  } else if (closed && found == PlaceAhead::FileEnds) {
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

void startSplineBranch(const RunState& run, SplineChain& chain) {
  const DotApproach& approach = run.zelk2.junctionApproach;
  chain.hasBefore = approach.known && (!run.options.multipleComposites ||
                                       approach.strand == run.zelk2.junctionStrand);
  if (chain.hasBefore) chain.before = approach.dot;
}

bool prepareClosingSpline(RunState& run, AssemblyState& state, SplineSegment& segment) {
  SplineChain& chain = state.chain;
  if (chain.places < 3 || !chain.hasBefore || !chain.hasSecond) return false;
  segment = makeSplineSegment(&chain.before, run.currentDot, run.firstDot, &chain.second);
  return true;
}

}  // namespace zelk
