#pragma once

#include "core/dot_point.h"

namespace zelk {

/// What the reading keeps of a chain for its spline (/k): a few dots, never
/// more, whatever the length of the chain. A chain is an unbranched run of
/// dots: a junction's branch starts one of its own at its marked dot. A segment's spline needs the dot
/// before it and the one after it at other centres; the dot after is read
/// ahead when the segment is written (see prepareSplineSegment), the dot
/// before is kept here. A closed chain (/c) needs, for its first segment,
/// the chain's last dots, which the pre-scan notes.
struct SplineChain {
  bool hasBefore = false;
  DotPoint before;  ///< the first dot of the chain's last segment of some length
  bool hasSecond = false;
  DotPoint second;  ///< the second dot of the chain's first segment of some length

  // Noted by the pre-scan of a closed chain, from every dot of the file.
  bool hasLast = false;
  DotPoint last;  ///< the file's last dot
  bool hasLastSegmentStart = false;
  DotPoint lastSegmentStart;  ///< the first dot of the file's last segment of some length
  DotPoint firstPlace;        ///< the first dot
  DotPoint otherPlace;        ///< the first dot at another centre than the first
  int places = 0;             ///< the centres the file's dots are at, counted up to 3
};

/// The pre-scan's note of the next dot of a closed chain.
inline void noteChainDot(SplineChain& chain, const DotPoint& dot) {
  if (chain.places == 0) {
    chain.firstPlace = dot;
    chain.places = 1;
  } else if (chain.places == 1 && !atOnePlace(dot, chain.firstPlace)) {
    chain.otherPlace = dot;
    chain.places = 2;
  } else if (chain.places == 2 && !atOnePlace(dot, chain.firstPlace) &&
             !atOnePlace(dot, chain.otherPlace)) {
    chain.places = 3;
  }
  if (chain.hasLast && !atOnePlace(dot, chain.last)) {
    chain.lastSegmentStart = chain.last;
    chain.hasLastSegmentStart = true;
  }
  chain.last = dot;
  chain.hasLast = true;
}

/// The pre-scan's note of a junction, before its dot: the chain that goes
/// on from there starts at the marked dot `start`, which its own chain
/// reached from `approach` (when `reached`).
inline void noteChainJunction(SplineChain& chain, const DotPoint& start, bool reached,
                              const DotPoint& approach) {
  chain.last = start;
  chain.hasLast = true;
  chain.hasLastSegmentStart = reached;
  if (reached) chain.lastSegmentStart = approach;
}

/// A strand break under /m: the next dot starts a new chain, open at its
/// start.
inline void startNewChain(SplineChain& chain) {
  chain.hasBefore = false;
  chain.hasSecond = false;
}

}  // namespace zelk
