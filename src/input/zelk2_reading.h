#pragma once

#include <string>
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

/// Where in its loops the reading stands, as an error message adds it:
/// ", in the loop of k at k = 6", innermost first, each name with the value
/// its loop gave it for the run under way; empty outside every loop. At
/// most `maxNamedZelk2Loops` loops are named, then how many more.
std::string describeZelk2Loops(const Zelk2Reading& reading);
inline constexpr std::size_t maxNamedZelk2Loops = 5;

/// Adds describeZelk2Loops to the message of an error (before its final
/// line feed).
void addZelk2LoopsToMessage(std::string& message, const Zelk2Reading& reading);

/// What one step of the reading did.
enum class Zelk2Step { Line, LoopLine, EndOfFile };

/// One step of readZelk2Line: reads one line of the file and hands it out
/// (`Line`), or carries out a "for" or "end" line (`LoopLine`; a loop that
/// makes no run is read past at once), or finds the end of the file. For
/// callers that must bound the work a file makes, such as the fuzzers: an
/// empty loop of a billion runs makes no line, only steps.
Zelk2Step stepZelk2Reading(Zelk2Reading& reading, LineReader& reader, std::string_view& line);

}  // namespace zelk
