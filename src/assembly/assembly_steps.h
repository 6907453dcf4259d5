#pragma once

#include <string>
#include <string_view>

#include "assembly/run_state.h"
#include "assembly/spinner.h"
#include "geometry/bounds.h"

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

/// The connector from `currentDot` to `nextDot`, straight or tapered as the
/// radii and options say; nothing under /so.
void writeConnector(RunState& run);

/// "   composite {\n", or under /so the strand's object and union.
void openStrand(RunState& run);

/// Handles a blank line in the main loop. Looks ahead for another dot line;
/// without one it sets `endOfInput` and returns false. Otherwise it returns
/// to the line after the blank line, leaving no trace but spinner frames,
/// writes the strand break for the dialect, and returns true.
bool handleBlankLine(RunState& run, AssemblyState& state);

/// With /c, joins the last dot back to the first unless they share x, y, z.
void closeTheLoop(RunState& run, AssemblyState& state);

}  // namespace zelk
