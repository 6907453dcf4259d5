#include "input/zelk2_reading.h"

#include <string>

#include "core/run_error.h"
#include "input/zelk2_expression.h"
#include "input/zelk2_line.h"

namespace zelk {

namespace {

/// A "for" line of the file: where it starts and its number.
struct ForLine {
  long long position = 0;
  long long number = 0;
};

/// The file ended with `open` loops still open, the innermost at
/// `innermost`, the outermost at `outermost` with the name `outerName`:
/// blames the innermost "for" line and names the outermost in the message.
[[noreturn]] void reportOpenLoops(Zelk2Reading& reading, LineReader& reader,
                                  std::string_view& line, ForLine innermost, long long open,
                                  ForLine outermost, const std::string& outerName) {
  seekToLine(reader, innermost.position);
  if (!readLine(reader, line)) line = {};
  reading.lineNumber = innermost.number;
  if (open < 2) failZelk2("the loop has no \"end\": the file ends before it");
  const std::string outer = "of " + outerName + " (line " + std::to_string(outermost.number) + ")";
  if (open == 2)
    failZelk2("the loop has no \"end\", nor has the loop " + outer +
              " around it: the file ends before them");
  failZelk2("the loop has no \"end\", nor have the " + std::to_string(open - 1) +
            " loops around it, the outermost that " + outer + ": the file ends before them");
}

/// The file ended inside the running loops: the innermost is the last.
[[noreturn]] void reportOpenLoop(Zelk2Reading& reading, LineReader& reader,
                                 std::string_view& line) {
  const Zelk2Loop& inner = reading.loops.back();
  const Zelk2Loop& outer = reading.loops.front();
  reportOpenLoops(reading, reader, line, {inner.forPosition, inner.forLineNumber},
                  static_cast<long long>(reading.loops.size()),
                  {outer.forPosition, outer.forLineNumber}, reading.names.names[outer.name]);
}

/// The file ended inside a loop that makes no run, `depth` loops deep
/// from it: reads its lines once more to find the innermost "for" still
/// open (the last to open the deepest level), so that nothing but two
/// positions is kept for it.
[[noreturn]] void reportOpenSkippedLoop(Zelk2Reading& reading, LineReader& reader,
                                        std::string_view& line, ForLine skipped, long long depth) {
  seekToLine(reader, skipped.position);
  ForLine innermost = skipped;
  long long level = 0;
  for (long long number = skipped.number;; ++number) {
    const long long position = nextLinePosition(reader);
    if (!readLine(reader, line)) break;
    // Every line here was classified once already, without a fault.
    switch (classifyZelk2Line(line)) {
      case Zelk2LineForm::LoopStart:
        if (++level == depth) innermost = {position, number};
        break;
      case Zelk2LineForm::LoopEnd: --level; break;
      case Zelk2LineForm::Blank:
      case Zelk2LineForm::Comment:
      case Zelk2LineForm::Statement: break;
    }
  }
  const long long open = static_cast<long long>(reading.loops.size()) + depth;
  if (!reading.loops.empty()) {
    const Zelk2Loop& outer = reading.loops.front();
    reportOpenLoops(reading, reader, line, innermost, open,
                    {outer.forPosition, outer.forLineNumber}, reading.names.names[outer.name]);
  }
  seekToLine(reader, skipped.position);
  std::string name;
  if (readLine(reader, line)) name = zelk2LoopName(line);
  reportOpenLoops(reading, reader, line, innermost, open, skipped, name);
}

/// Reads past the lines of a loop that makes no run, up to its own "end",
/// with the loops inside it.
void skipLoop(Zelk2Reading& reading, LineReader& reader, std::string_view& line,
              long long forPosition) {
  const ForLine skipped{forPosition, reading.lineNumber};
  long long depth = 1;
  while (depth > 0) {
    if (!readLine(reader, line)) reportOpenSkippedLoop(reading, reader, line, skipped, depth);
    ++reading.lineNumber;
    const Zelk2LineForm form = classifyZelk2Line(line);
    if (form == Zelk2LineForm::LoopStart) ++depth;
    if (form == Zelk2LineForm::LoopEnd) --depth;
  }
}

/// The value a loop gave its name for the run under way.
double loopValue(const Zelk2Loop& loop) {
  return loop.index == 0 ? loop.first : loop.first + static_cast<double>(loop.index) * loop.step;
}

void startLoop(Zelk2Reading& reading, LineReader& reader, std::string_view& line,
               long long forPosition) {
  Zelk2LoopHeader header;
  double count = 0;
  try {
    header = parseZelk2LoopHeader(line, reading.names);
    count = zelk2LoopCount(header);
  } catch (RunError& error) {
    addZelk2LoopsToMessage(error.message, reading);
    throw;
  }
  if (count < 1) {
    skipLoop(reading, reader, line, forPosition);
    return;
  }
  if (reading.loops.size() >= maxZelk2LoopNesting) {
    RunError error{"\nZELK ERR: loops are nested more than " + std::to_string(maxZelk2LoopNesting) +
                   " deep\n"};
    addZelk2LoopsToMessage(error.message, reading);
    throw error;
  }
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

std::string describeZelk2Loops(const Zelk2Reading& reading) {
  std::string text;
  std::size_t named = 0;
  for (auto loop = reading.loops.rbegin(); loop != reading.loops.rend(); ++loop, ++named) {
    if (named == maxNamedZelk2Loops) {
      const std::size_t more = reading.loops.size() - named;
      text += ", in " + std::to_string(more) + (more == 1 ? " more loop" : " more loops");
      break;
    }
    const std::string& name = reading.names.names[loop->name];
    text += ", in the loop of " + name + " at " + name + " = " + showZelk2Number(loopValue(*loop));
  }
  return text;
}

void addZelk2LoopsToMessage(std::string& message, const Zelk2Reading& reading) {
  if (reading.loops.empty()) return;
  const std::size_t end = !message.empty() && message.back() == '\n' ? message.size() - 1 : message.size();
  message.insert(end, describeZelk2Loops(reading));
}

Zelk2Step stepZelk2Reading(Zelk2Reading& reading, LineReader& reader, std::string_view& line) {
  const long long position = nextLinePosition(reader);
  if (!readLine(reader, line)) {
    line = {};
    if (reading.loops.empty()) return Zelk2Step::EndOfFile;
    reportOpenLoop(reading, reader, line);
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
