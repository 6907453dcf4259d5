// A read error met in any reading of the dot file names the input as given
// and the system's reason, whichever pass met it.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "assembly/scene_assembly.h"
#include "core/run_error.h"

namespace zelk {
namespace {

/// A stream over `bytes` whose reads fail in every reading from the
/// `failingReading`-th on (a reading starts at a seek to the start), once
/// half the bytes have been given.
struct FailingReadings {
  std::string bytes;
  int failingReading;
  int reading = 1;
  std::size_t position = 0;
};

ssize_t readFailing(void* cookie, char* buffer, std::size_t size) {
  auto* source = static_cast<FailingReadings*>(cookie);
  if (source->reading >= source->failingReading && source->position >= source->bytes.size() / 2) {
    errno = EIO;
    return -1;
  }
  const std::size_t count = std::min(size, source->bytes.size() - source->position);
  std::memcpy(buffer, source->bytes.data() + source->position, count);
  source->position += count;
  return static_cast<ssize_t>(count);
}

int seekFailing(void* cookie, off64_t* offset, int whence) {
  auto* source = static_cast<FailingReadings*>(cookie);
  if (whence == SEEK_CUR) *offset += static_cast<off64_t>(source->position);
  else if (whence != SEEK_SET) return -1;
  source->position = static_cast<std::size_t>(*offset);
  if (*offset == 0) ++source->reading;
  return 0;
}

TEST(ReadError, NamesTheInputAndTheReasonInEveryPass) {
  // Enough lines for several buffer loads, so that each pass reads afresh.
  std::string dots;
  for (int i = 0; i < 20000; ++i) dots += std::to_string(i) + " 0 0 1\n" + (i % 7 ? "" : "\n");
  const std::string expected = "\nError reading input file\nmy dots.zlk: Input/output error\nProgram aborting\n";
  struct Case {
    const char* name;
    OutputDialect dialect;
    int failingReading;
  };
  // POV-Ray 3.7 rehearses its scene in a reading of its own, between the
  // first reading and the one that writes.
  const std::vector<Case> cases = {
      {"first reading", OutputDialect::PovRay, 1},
      {"writing reading", OutputDialect::PovRay, 2},
      {"rehearsal", OutputDialect::PovRay37, 2},
      {"writing reading after a rehearsal", OutputDialect::PovRay37, 3},
  };
  for (const Case& c : cases) {
    FailingReadings source{dots, c.failingReading};
    cookie_io_functions_t functions{};
    functions.read = readFailing;
    functions.seek = seekFailing;
    std::FILE* input = fopencookie(&source, "r", functions);
    ASSERT_NE(input, nullptr);
    RunOptions options;
    options.quiet = true;
    options.dialect = c.dialect;
    options.inputName = "my dots.zlk";
    Console console;
    SceneText output;
    try {
      convertDots(options, console, input, output);
      ADD_FAILURE() << c.name << ": the read error went unnoticed";
    } catch (const RunError& error) {
      EXPECT_EQ(error.message, expected) << c.name;
    }
    std::fclose(input);
  }
}

}  // namespace
}  // namespace zelk
