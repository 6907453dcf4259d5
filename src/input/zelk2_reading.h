#pragma once

#include <string_view>

#include "input/line_reader.h"
#include "input/zelk2_state.h"

namespace zelk {

/// Hands out the next line of a ZELK 2 file as its loops make it: the lines
/// of a loop's body come once for each run, read again from the file each
/// time, and the "for" and "end" lines themselves are carried out here and
/// never handed out. `reading.lineNumber` is then the number in the file of
/// the line handed out, inside a loop the number of its body's line. False
/// at the end of the file. A fault throws RunError, with `line` and
/// `reading.lineNumber` at the line to blame (a loop still open at the end
/// of the file blames its "for" line).
bool readZelk2Line(Zelk2Reading& reading, LineReader& reader, std::string_view& line);

}  // namespace zelk
