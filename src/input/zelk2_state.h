#pragma once

#include <vector>

#include "core/dot_point.h"
#include "input/zelk2_marks.h"
#include "input/zelk2_names.h"

namespace zelk {

/// A loop of a ZELK 2 file that is running: where its lines start, so that
/// each run reads them again from the file (they are never stored), and how
/// far it has got.
struct Zelk2Loop {
  std::size_t name = 0;          ///< index of its variable in the names
  long long bodyPosition = 0;    ///< file position of the line after its "for"
  long long forPosition = 0;     ///< file position of its "for" line
  long long forLineNumber = 0;   ///< the number of its "for" line
  double count = 0;              ///< how many runs it makes, at least 1
  long long index = 0;           ///< the run under way, from 0
  double first = 0;
  double step = 1;
};

/// The loops may nest this deep.
inline constexpr std::size_t maxZelk2LoopNesting = 1000;

/// Everything the reading of a ZELK 2 file has in hand besides the file's
/// position: the names, the loops under way, the colour of the dot made last
/// and the number of the line read last; and for branches the marked dots,
/// the dot made last and a "from" waiting for its dot. A look-ahead copies
/// it and puts it back; every reading from the start of the file begins
/// with a fresh one.
struct Zelk2Reading {
  Zelk2Names names;
  std::vector<Zelk2Loop> loops;
  bool coloured = false;  ///< the dot made last had a colour
  DotColour colour;       ///< that colour
  long long lineNumber = 0;
  Zelk2Marks marks;
  bool madeDot = false;      ///< a dot has been made: "mark" has one to name
  DotPoint lastDot;          ///< the dot made last, when `madeDot`
  long long lastDotStrand = 0;  ///< the `blankLines` when it was made
  DotApproach lastApproach;  ///< how its chain reached the dot made last
  long long blankLines = 0;  ///< blank lines read so far: which strand a dot is in
  long pendingFrom = -1;     ///< the mark a "from" named, for the next dot
  long long pendingFromLine = 0;  ///< the number of that "from" line
  /// The dot made last is a junction's branch: its connector starts at
  /// `junctionStart`, a dot marked earlier, of strand `junctionStrand`.
  bool junction = false;
  DotPoint junctionStart;
  long long junctionStrand = 0;
  DotApproach junctionApproach;  ///< how its chain reached `junctionStart`
  long long junctionFromLine = 0;  ///< the number of the "from" line that made it
};

}  // namespace zelk
