/*
 * Hands out the lines of a ZELK 2 file in the order they are run, repeating loop bodies by moving
 * the reader back rather than storing them. stepZelk2Reading reads one line and deals with loop
 * starts and ends itself; `reading.loops` is the stack of open loops, innermost last.
 * readZelk2Line repeats that until a line for the caller comes. The line number follows each jump,
 * so that messages can name the right line.
 */
#include "input/zelk2_reading.h"

#include <string>

#include "input/zelk2_expression.h"
#include "input/zelk2_line.h"

namespace zelk {

namespace {

/// The file ended inside the loop `loop`: blames its "for" line.
[[noreturn]] void reportOpenLoop(Zelk2Reading& reading, LineReader& reader,
                                 std::string_view& line, long long forPosition,
                                 long long forLineNumber) {
  seekToLine(reader, forPosition);
  if (!readLine(reader, line)) line = {};
  reading.lineNumber = forLineNumber;
  failZelk2("the loop has no \"end\": the file ends before it");
}

/// Reads past the lines of a loop that makes no run, up to its own "end",
/// with the loops inside it.
void skipLoop(Zelk2Reading& reading, LineReader& reader, std::string_view& line,
              long long forPosition) {
  const long long forLineNumber = reading.lineNumber;
  long long depth = 1;
  while (depth > 0) {
    if (!readLine(reader, line)) reportOpenLoop(reading, reader, line, forPosition, forLineNumber);
    ++reading.lineNumber;
    // Only the form counts here: headers inside are not evaluated and nothing is assigned, but an
    // "end" with text after it still throws.
    const Zelk2LineForm form = classifyZelk2Line(line);
    if (form == Zelk2LineForm::LoopStart) ++depth;
    if (form == Zelk2LineForm::LoopEnd) --depth;
  }
}

void startLoop(Zelk2Reading& reading, LineReader& reader, std::string_view& line,
               long long forPosition) {
  const Zelk2LoopHeader header = parseZelk2LoopHeader(line, reading.names);
  const double count = zelk2LoopCount(header);
  // Comes before the nesting check and the assignment: a loop of no runs takes no place on the
  // stack and leaves its name as it was.
  if (count < 1) {
    skipLoop(reading, reader, line, forPosition);
    return;
  }
  if (reading.loops.size() >= maxZelk2LoopNesting)
    failZelk2("loops are nested more than " + std::to_string(maxZelk2LoopNesting) + " deep");
  Zelk2Loop loop;
  loop.name = assignZelk2Name(reading.names, header.name, header.first);
  loop.bodyPosition = nextLinePosition(reader);
  loop.forPosition = forPosition;
  loop.forLineNumber = reading.lineNumber;
  loop.count = count;
  loop.first = header.first;
  loop.step = header.step;
  reading.loops.push_back(loop);
}

/// An "end": the loop runs again from its first line, or is done.
void endLoopRun(Zelk2Reading& reading, LineReader& reader) {
  if (reading.loops.empty()) failZelk2("\"end\" without a \"for\" before it");
  Zelk2Loop& loop = reading.loops.back();
  if (static_cast<double>(loop.index + 1) >= loop.count) {
    reading.loops.pop_back();
    return;
  }
  ++loop.index;
  // Computed from the first value, so rounding does not add up over the runs, and an assignment to
  // the name in the body does not shift the next run.
  reading.names.values[loop.name] = loop.first + static_cast<double>(loop.index) * loop.step;
  seekToLine(reader, loop.bodyPosition);
  // The next step adds 1, which gives the number of the body's first line.
  reading.lineNumber = loop.forLineNumber;
}

}  // namespace

Zelk2Step stepZelk2Reading(Zelk2Reading& reading, LineReader& reader, std::string_view& line) {
  // Must be taken before readLine moves on; it is where the "for" is found again when its "end" is
  // missing.
  const long long position = nextLinePosition(reader);
  if (!readLine(reader, line)) {
    line = {};
    if (reading.loops.empty()) return Zelk2Step::EndOfFile;
    const Zelk2Loop& open = reading.loops.back();
    reportOpenLoop(reading, reader, line, open.forPosition, open.forLineNumber);
  }
  ++reading.lineNumber;
  switch (classifyZelk2Line(line)) {
    case Zelk2LineForm::LoopStart: startLoop(reading, reader, line, position); return Zelk2Step::LoopLine;
    case Zelk2LineForm::LoopEnd: endLoopRun(reading, reader); return Zelk2Step::LoopLine;
    case Zelk2LineForm::Blank:
    case Zelk2LineForm::Comment:
    case Zelk2LineForm::Statement: return Zelk2Step::Line;
  }
  return Zelk2Step::Line;
}

bool readZelk2Line(Zelk2Reading& reading, LineReader& reader, std::string_view& line) {
  for (;;) {
    switch (stepZelk2Reading(reading, reader, line)) {
      case Zelk2Step::Line: return true;
      case Zelk2Step::EndOfFile: return false;
      case Zelk2Step::LoopLine: break;
    }
  }
}

}  // namespace zelk
