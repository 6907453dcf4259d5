#pragma once

#include <memory>

#include "assembly/assembly_steps.h"
#include "core/console.h"
#include "core/warnings.h"
#include "geometry/smooth_spline.h"
#include "scene_text/scene_text.h"

namespace zelk {

// The spline of /k in the stream of dots: between the reading and the
// connectors. Each segment from `currentDot` to the dot just read into
// `nextDot` is sampled there, and its samples are written as dots of their
// own before that dot. The dot after the segment comes from a second
// reading of the same file that runs ahead of the writing one, with its own
// buffer, variables and loops; both read every line in the same order from
// the start, so the one ahead meets the same dots, and every pass (a
// rehearsal, the pass that writes) makes the same samples.

/// The reading that runs ahead: silent, it keeps no text of its lines, and
/// an error ends it (the writing reading meets the error in its turn and
/// reports it).
struct SplineReading {
  explicit SplineReading(const RunState& writing);
  SplineReading(const SplineReading&) = delete;
  SplineReading& operator=(const SplineReading&) = delete;

  Console silent;
  SceneText nothing;
  Warnings unseen;
  RunState run;
  AssemblyState state;
  bool ended = false;  ///< the end of the file, or an error, has been met
  DotPoint dot;        ///< the last dot it read
};

/// The spline of the segment from `run.currentDot` to the dot just read
/// into `run.nextDot`, into `segment`. The next dot at another centre comes
/// from `ahead` (made at the first need), past blank lines too unless /m
/// cuts the chain there; a dot whose connector starts at a junction ends
/// the chain before it. False when the segment is straight: no length, two
/// dots alone in an open chain, or a closed chain of two centres.
bool prepareSplineSegment(RunState& run, AssemblyState& state,
                          std::unique_ptr<SplineReading>& ahead, SplineSegment& segment);

/// A junction: the dot just read starts a chain of its own at the marked
/// dot (now `run.currentDot`). Its spline's dot before the marked one is
/// the dot the marked dot's own chain came from, so that every branch of a
/// fork leaves it alike, as the spline of the way in and of the branch's
/// own dots would; where there is none (the first dot, or under /m a dot
/// of another strand) the end is mirrored, as at the start of a chain.
void startSplineBranch(const RunState& run, SplineChain& chain);

/// Under /c, the spline of the segment that closes the chain, from
/// `run.currentDot` (the last dot) to the first dot; false when it is
/// straight.
bool prepareClosingSpline(RunState& run, AssemblyState& state, SplineSegment& segment);

}  // namespace zelk
