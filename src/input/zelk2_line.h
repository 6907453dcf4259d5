#pragma once

#include <string_view>

#include "core/dot_point.h"
#include "input/variable_table.h"
#include "input/zelk2_state.h"

namespace zelk {

/// What a line of a ZELK 2 file is, told by its look: blank (only blanks and
/// tabs: it ends a strand), a comment (nothing before its ";": it ends
/// nothing), the start or the end of a loop, or a statement (a dot or an
/// assignment). An "end" with text after it throws RunError.
enum class Zelk2LineForm { Blank, Comment, LoopStart, LoopEnd, Statement };
Zelk2LineForm classifyZelk2Line(std::string_view line);

/// The name a "for" line gives its loop, read without evaluating anything
/// (empty when it has none).
std::string_view zelk2LoopName(std::string_view forLine);

/// What a "for name = first to last [step size]" line says, evaluated.
struct Zelk2LoopHeader {
  std::string_view name;
  double first = 0;
  double last = 0;
  double step = 1;
};
Zelk2LoopHeader parseZelk2LoopHeader(std::string_view line, const Zelk2Names& names);

/// The most runs a loop may make: 2^53, beyond which its index (a double,
/// as the loop's name takes it) could no longer be exact.
inline constexpr double maxZelk2LoopRuns = 9007199254740992.0;

/// How many runs a loop makes: floor((last - first) / step + 1e-9) + 1, the
/// small allowance keeping a fractional step's last run ("0 to 0.3 step
/// 0.1" runs 4 times). Below 1 it makes none. Throws RunError for step 0,
/// for a count that is not a finite number and for one past
/// `maxZelk2LoopRuns`.
double zelk2LoopCount(const Zelk2LoopHeader& header);

/// Parses a line that is not a loop's start or end: a dot of four fields
/// (x, y, z, radius) or seven (with red, green and blue, 0 to 1), split by
/// commas outside parentheses or, in a line without such a comma, by blanks
/// and tabs; or "name = expression", carried out in `reading.names`. A dot
/// of four fields takes the colour of the dot made before it. Blank and
/// comment lines are returned as such (a blank line counted in
/// `reading.blankLines`). "mark NAME" names the dot made last and "from
/// NAME" makes the next dot a junction's branch (`reading.junction`), both
/// returned as assignments. Faults throw RunError.
LineKind parseZelk2Line(std::string_view line, DotPoint& target, Zelk2Reading& reading);

}  // namespace zelk
