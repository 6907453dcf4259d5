#pragma once

#include <string>
#include <string_view>

#include "assembly/line_location.h"
#include "assembly/run_state.h"
#include "assembly/spinner.h"
#include "assembly/spline_chain.h"
#include "geometry/bounds.h"
#include "input/variable_table.h"
#include "scene_text/dot_role.h"

namespace zelk {

/// What scene assembly keeps while it writes: the bounds of the strand being
/// written and of everything so far, the spinner, and the line read last
/// with its number, for the messages of errors.
struct AssemblyState {
  BoundsBox strandBounds{};
  BoundsBox overallBounds{};
  Spinner spinner;
  bool hasBlankLines = false;
  bool hasColours = false;    ///< some dot of the file has a colour
  bool zeroAreaWarned = false;  ///< the run has warned of a mesh triangle of zero area
  bool coarseVoxelsWarned = false;  ///< the run has warned of a coarse voxel size under /u
  bool joinedStrandsWarned = false;  ///< the run has warned of strands that connectors join
  bool endOfInput = false;
  std::string_view line;      ///< the line read last (valid until the next read)
  long long lineNumber = 0;   ///< the number of `line` in the file, 0 before the first
  /// The lines handed out since the start of the file, as its loops make
  /// them: a line of a loop comes once per run, under the same `lineNumber`.
  long long linesRead = 0;
  std::string lastDotLine;    ///< the last dot line as read, as much as messages show
  long long lastDotLineNumber = 0;
  std::string blankLine;      ///< the blank line of the strand break being written, as shown
  /// The `linesRead` of the dot line that the last look-ahead found. A blank
  /// line before it is a strand break at once: the look-ahead has already
  /// read every line up to it, so no look-ahead of its own runs.
  long long dotLineAhead = 0;
  /// The reading writes the scene (it is no first pass), so its lines warn
  /// where they misread.
  bool warnsOfMisreadings = false;
  /// The reading keeps the text of its dot lines for its messages; a
  /// rehearsal, whose messages are never shown, does without.
  bool keepsDotLines = true;
  SplineChain chain;  ///< under /k: what the spline keeps of the chain
};

/// The line read last, for a message.
inline LineInFile currentLine(const AssemblyState& state) {
  return {state.lineNumber, state.line};
}

/// The last dot line, for a message.
inline LineInFile lastDotLine(const AssemblyState& state) {
  return {state.lastDotLineNumber, state.lastDotLine};
}

/// What the assembly knows of the file before it writes.
inline SceneFacts sceneFactsOf(const AssemblyState& state) {
  return SceneFacts{state.hasBlankLines, state.hasColours};
}

/// Reads the next line into `state.line` and counts it; false at the end of
/// the file. A ZELK 2 file's lines come as its loops make them; a fault in a
/// loop's start or end throws RunError with the line's location.
bool readNextLine(RunState& run, AssemblyState& state);

/// Goes back to the start of the file for a new reading, with no line read,
/// the variables at zero and, in a ZELK 2 file, no names.
void restartReading(RunState& run, AssemblyState& state);

/// Parses `state.line` into `target`, noting the text of a dot line. An error
/// in the line throws RunError with the line's location after its message;
/// a misreading warns, once per line and run, when `warnsOfMisreadings`.
LineKind parseLineInto(RunState& run, AssemblyState& state, DotPoint& target);

/// The pre-scan's look at the line just read from a ZELK 2 file: carries it
/// out (an assignment may set a later loop's bounds) and notes a blank line
/// and a dot with a colour. Returns the kind of the line, and its dot in
/// `dot` when asked.
LineKind noteZelk2Line(RunState& run, AssemblyState& state, DotPoint* dot = nullptr);

/// True when the blank line just read lies before the dot line that a
/// look-ahead has found: it is a strand break without a look-ahead.
inline bool isDotLineKnownAhead(const AssemblyState& state) {
  return state.linesRead < state.dotLineAhead;
}

/// Reads past blank, comment and assignment lines after a blank line. True
/// when a dot line follows; the reading position, the line count, the
/// variables and `nextDot` are then as they were before, and `dotLineAhead`
/// holds the number of the dot line found.
bool lookAheadForDot(RunState& run, AssemblyState& state);

/// Under /m: reads on to the first dot of the new strand, into `nextDot`,
/// turning the spinner when `drawFrames`.
void readAheadToDot(RunState& run, AssemblyState& state, bool drawFrames);

}  // namespace zelk
