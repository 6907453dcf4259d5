#pragma once

#include "assembly/assembly_steps.h"
#include "geometry/smooth_spline.h"

namespace zelk {

// The spline of /k in the stream of dots: between the reading and the
// connectors. Each segment from `currentDot` to the dot just read into
// `nextDot` is sampled there, and its samples are written as dots of their
// own before that dot. Every reading of the file (a rehearsal, the pass
// that writes) meets the same dots in the same order, so it makes the same
// samples.

/// The spline of the segment from `run.currentDot` to the dot just read
/// into `run.nextDot`, into `segment`. Reads on past that dot's line to the
/// next dot at another centre (past blank lines too, unless /m cuts the
/// chain there) and puts the reading back as it was, as a look-ahead does;
/// the line just read is then no longer in hand (see lastDotLine). False
/// when the segment is straight: no length, two dots alone in an open
/// chain, or a closed chain of two centres.
bool prepareSplineSegment(RunState& run, AssemblyState& state, SplineSegment& segment);

/// Under /c, the spline of the segment that closes the chain, from
/// `run.currentDot` (the last dot) to the first dot; false when it is
/// straight.
bool prepareClosingSpline(RunState& run, AssemblyState& state, SplineSegment& segment);

}  // namespace zelk
