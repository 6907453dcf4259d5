#pragma once

#include <string>
#include <string_view>

#include "assembly/run_state.h"
#include "assembly/spinner.h"
#include "geometry/bounds.h"
#include "input/variable_table.h"

namespace zelk {

/// What scene assembly keeps while it writes: the bounds of the strand being
/// written and of everything so far, the spinner, and the line read last.
struct AssemblyState {
  BoundsBox strandBounds{};
  BoundsBox overallBounds{};
  Spinner spinner;
  bool hasBlankLines = false;
  bool endOfInput = false;
  std::string_view line;      ///< the line read last (valid until the next read)
  std::string lastDotLine;    ///< the last dot line as read, for messages
};

/// Reads the next line into `state.line`; false at the end of the file.
bool readNextLine(RunState& run, AssemblyState& state);

/// Parses `state.line` into `target`, noting the text of a dot line.
LineKind parseLineInto(RunState& run, AssemblyState& state, DotPoint& target);

/// Reads past blank, comment and assignment lines after a blank line. True
/// when a dot line follows; the reading position, the variables and
/// `nextDot` are then as they were before.
bool lookAheadForDot(RunState& run, AssemblyState& state);

/// Under /m: reads on to the first dot of the new strand, into `nextDot`,
/// turning the spinner when `drawFrames`.
void readAheadToDot(RunState& run, AssemblyState& state, bool drawFrames);

}  // namespace zelk
