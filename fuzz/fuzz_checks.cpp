/*
 * Runs conversions and dry readings of fuzz input, and holds the plain text checks applied to
 * their results. Both runners load the dots through one shared temporary file, so each call
 * replaces what the last one left and two readings cannot overlap. A RunError is caught as an
 * ordinary result, while a broken check prints its text and aborts the process.
 */
#include "fuzz_checks.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "assembly/scene_assembly.h"
#include "core/run_error.h"
#include "input/dot_language.h"
#include "input/zelk2_line.h"
#include "input/zelk2_reading.h"

namespace zelk::fuzz {

namespace {

/// The dot file, in one temporary file kept for the whole fuzzing run.
std::FILE* dotFile() {
  static std::FILE* file = std::tmpfile();
  return file;
}

/// The dot file holding `dots` alone, read from its start.
std::FILE* loadDotFile(const std::string& dots) {
  std::FILE* input = dotFile();
  if (!input || ::ftruncate(::fileno(input), 0) != 0) reportFinding("no temporary file", "");
  // Truncating does not move the file position, so without this rewind a shorter input would start
  // after a gap of zero bytes.
  std::rewind(input);
  std::fwrite(dots.data(), 1, dots.size(), input);
  std::fflush(input);
  std::rewind(input);
  return input;
}

}  // namespace

Outcome convertOnce(const std::string& dots, const RunOptions& options) {
  std::FILE* input = loadDotFile(dots);
  Outcome outcome;
  Console console;
  SceneText output;
  try {
    convertDots(options, console, input, output);
  } catch (const RunError& error) {
    say(console, error.message);
    outcome.failed = true;
  }
  // Reached after a RunError too, so the text written before the error is kept for comparison.
  outcome.scene = std::move(output.buffer);
  outcome.console = std::move(console.buffer);
  return outcome;
}

bool takesMoreStepsThan(const std::string& dots, long long limit) {
  std::FILE* input = loadDotFile(dots);
  LineReader reader;
  reader.file = input;
  if (detectDotLanguage(reader) != DotLanguage::Zelk2) return false;
  Zelk2Reading reading;
  std::string_view line;
  DotPoint dot;
  try {
    for (long long steps = 0;; ++steps) {
      // With a limit of 2, steps 0, 1 and 2 run, and a file not ended by then gives true.
      if (steps > limit) return true;
      const Zelk2Step step = stepZelk2Reading(reading, reader, line);
      if (step == Zelk2Step::EndOfFile) return false;
      if (step == Zelk2Step::Line) parseZelk2Line(line, dot, reading);
    }
  } catch (const RunError&) {
  }
  return false;
}

void reportFinding(std::string_view what, std::string_view detail) {
  std::fprintf(stderr, "\n==== ZELK FUZZ FINDING: %.*s\n%.*s\n", static_cast<int>(what.size()),
               what.data(), static_cast<int>(detail.size()), detail.data());
  std::abort();
}

bool holdsNonFiniteText(std::string_view text) {
  for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
    // Setting bit 0x20 lowers ASCII capitals: 'N', 0x4E, becomes 'n', 0x6E.
    char a = static_cast<char>(text[i] | 0x20);
    char b = static_cast<char>(text[i + 1] | 0x20);
    char c = static_cast<char>(text[i + 2] | 0x20);
    if ((a == 'n' && b == 'a' && c == 'n') || (a == 'i' && b == 'n' && c == 'f')) return true;
  }
  return false;
}

bool bracesBalance(std::string_view text) {
  long depth = 0;
  for (char c : text) {
    if (c == '{') ++depth;
    // "}{" fails here at depth -1, though its counts match.
    if (c == '}' && --depth < 0) return false;
  }
  return depth == 0;
}

std::string bitsOf(double value) {
  char bytes[sizeof value];
  // Unlike ==, bytes tell -0.0 from 0.0.
  std::memcpy(bytes, &value, sizeof value);
  return std::string(bytes, sizeof bytes);
}

}  // namespace zelk::fuzz
