// The run's watch over its input, with the fault injected: a stream over the
// dot file that changes the file between two readings (when the conversion
// goes back to the start for its second pass). A change is reported as such,
// also where it makes the conversion fail, and a file that grows is read no
// further than it was long when it was opened.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/watched_conversion.h"
#include "core/run_error.h"
#include "support/program_run.h"

namespace zelk {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::writeFile;

/// A stream over the open dot file that calls `change` with the file's path
/// when it is sent back to the start, and notes how far it was read.
struct ChangingInput {
  int descriptor = -1;
  std::string path;
  void (*change)(const std::string& path) = nullptr;
  off64_t position = 0;
  int rewinds = 0;
  long long furthestRead = 0;
};

ssize_t readChanging(void* cookie, char* buffer, std::size_t size) {
  auto* input = static_cast<ChangingInput*>(cookie);
  const ssize_t got = pread(input->descriptor, buffer, size, input->position);
  if (got > 0) input->position += got;
  input->furthestRead = std::max<long long>(input->furthestRead, input->position);
  return got;
}

int seekChanging(void* cookie, off64_t* offset, int whence) {
  auto* input = static_cast<ChangingInput*>(cookie);
  if (whence == SEEK_CUR) *offset += input->position;
  else if (whence != SEEK_SET) return -1;
  input->position = *offset;
  // The first pass reads the file once to its end; going back to the start
  // begins the next reading.
  if (input->position == 0 && ++input->rewinds == 1 && input->change) input->change(input->path);
  return 0;
}

/// `count` dot lines "i 0 0 1", enough for several buffer loads, so that
/// going back to the start is a real seek.
std::string dotLines(int count) {
  std::string dots;
  for (int i = 0; i < count; ++i) dots += std::to_string(i) + " 0 0 1\n";
  return dots;
}

/// What a watched conversion of `dots` gave when `change` ran between the
/// first and the second reading.
struct WatchedRun {
  bool failed = false;
  std::string message;
  long long furthestRead = 0;
  std::string scene;
};

WatchedRun convertChanging(const std::string& dots, void (*change)(const std::string& path)) {
  TempFolder folder;
  const fs::path path = folder / "in.zlk";
  writeFile(path, dots);
  InputSource source;
  EXPECT_EQ(openInputSource(path.string(), source), 0);
  EXPECT_EQ(prepareForRereading(source).failure, PrepareFailure::None);
  ChangingInput changing{source.descriptor, path.string(), change};
  cookie_io_functions_t functions{};
  functions.read = readChanging;
  functions.seek = seekChanging;
  std::FILE* const inPlace = source.file;
  source.file = fopencookie(&changing, "r", functions);
  std::setvbuf(source.file, nullptr, _IONBF, 0);  // every read reaches the file as asked

  WatchedRun run;
  RunOptions options;
  options.quiet = true;
  options.inputName = "in.zlk";
  Console console;
  SceneText output;
  try {
    convertWatchedInput(options, console, source, output);
  } catch (const RunError& error) {
    run.failed = true;
    run.message = error.message;
  }
  std::fclose(source.file);
  source.file = inPlace;
  run.furthestRead = changing.furthestRead;
  run.scene = output.buffer;
  return run;
}

const std::string changedText = "\nZELK ERR: input file changed while being read\n";

TEST(WatchedInput, ChangeBetweenTwoReadingsIsReportedAsSuch) {
  const std::string dots = dotLines(20000);
  struct Case {
    const char* name;
    void (*change)(const std::string& path);
  };
  const std::vector<Case> cases = {
      // The second reading ends in "10000 0", a line short of numbers, that
      // the first reading never saw.
      {"cut in the middle of a dot line",
       [](const std::string& path) { fs::resize_file(path, dotLines(10000).size() + 7); }},
      {"cut at a line end", [](const std::string& path) { fs::resize_file(path, dotLines(5000).size()); }},
      {"lines appended",
       [](const std::string& path) {
         const int file = open(path.c_str(), O_WRONLY | O_APPEND);
         const std::string more = dotLines(100000);
         EXPECT_EQ(write(file, more.data(), more.size()), static_cast<ssize_t>(more.size()));
         close(file);
       }},
  };
  for (const Case& c : cases) {
    const WatchedRun run = convertChanging(dots, c.change);
    EXPECT_TRUE(run.failed) << c.name;
    EXPECT_EQ(run.message, changedText) << c.name;
    // No reading went past the size the file had when it was opened.
    EXPECT_LE(run.furthestRead, static_cast<long long>(dots.size())) << c.name;
  }
}

TEST(WatchedInput, UnchangedInputConvertsAsUsual) {
  const WatchedRun run = convertChanging(dotLines(20000), nullptr);
  EXPECT_FALSE(run.failed) << run.message;
  EXPECT_NE(run.scene.find("translate < 19999.000000"), std::string::npos);
}

}  // namespace
}  // namespace zelk
