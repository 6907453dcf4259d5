// The dot file as the conversion reads it: a regular file in place, a pipe
// through an unnamed copy, and the check that notices a file changing under
// the run.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/input_source.h"
#include "support/program_run.h"

namespace zelk {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::readFile;
using testing::writeFile;

/// Reads the whole file from where it stands.
std::string readRest(std::FILE* file) {
  // Nothing is rewound here, before or after: the stream is left at its end, so a second call
  // needs a rewind first. A read error ends the loop just as the end of the file does and returns
  // what came before it.
  std::string text;
  char chunk[4096];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
  return text;
}

/// Sets TMPDIR (or removes it, for nullopt) for the life of the object.
struct TmpdirFor {
  // Stays nullopt if the variable was not set, so that the destructor removes it again instead of
  // leaving an empty one behind.
  std::optional<std::string> before;
  explicit TmpdirFor(const std::optional<std::string>& value) {
    // The text is copied because the setenv below may invalidate the pointer from getenv.
    if (const char* old = std::getenv("TMPDIR")) before = old;
    if (value) setenv("TMPDIR", value->c_str(), 1);
    else unsetenv("TMPDIR");
  }
  ~TmpdirFor() {
    if (before) setenv("TMPDIR", before->c_str(), 1);
    else unsetenv("TMPDIR");
  }
};

TEST(InputSource, RegularFileIsReadInPlace) {
  TempFolder folder;
  writeFile(folder / "in.zlk", "0 0 0 1\n");
  InputSource source;
  ASSERT_EQ(openInputSource((folder / "in.zlk").string(), source), 0);
  ASSERT_EQ(prepareForRereading(source).failure, PrepareFailure::None);
  EXPECT_TRUE(source.readInPlace);
  EXPECT_EQ(readRest(source.file), "0 0 0 1\n");
  // The file has just been read to its end, so an access time moved by reading must not count as a
  // change.
  EXPECT_FALSE(inputChangedSinceOpened(source));
}

TEST(InputSource, PipeIsCopiedAndReadsAlikeEveryTime) {
  TempFolder folder;
  TmpdirFor tmpdir(folder.path.string());
  std::string dots;
  for (int i = 0; i < 2000; ++i) dots += std::to_string(i) + " 0 0 1\n";  // under a pipe's buffer
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ASSERT_EQ(write(ends[1], dots.data(), dots.size()), static_cast<ssize_t>(dots.size()));
  // The copy reads until the end of the input, which a pipe reports only once its last write end
  // is closed.
  close(ends[1]);

  InputSource source;
  ASSERT_EQ(openInputSource("/dev/fd/" + std::to_string(ends[0]), source), 0);
  // Close this only after the open above: the pipe and the bytes waiting in it last as long as
  // some read end is open.
  close(ends[0]);
  ASSERT_EQ(prepareForRereading(source).failure, PrepareFailure::None);
  EXPECT_FALSE(source.readInPlace);
  EXPECT_EQ(readRest(source.file), dots);
  // A pipe cannot be rewound, so an equal second reading shows that the stream is now the copy.
  std::rewind(source.file);
  EXPECT_EQ(readRest(source.file), dots);
  EXPECT_FALSE(inputChangedSinceOpened(source));
  // The copy has no name in the folder for unnamed files.
  EXPECT_TRUE(fs::is_empty(folder.path));
}

TEST(InputSource, CopyFailsWhereNoUnnamedFileCanBeMade) {
  TempFolder folder;
  TmpdirFor tmpdir((folder / "absent").string());
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ASSERT_EQ(write(ends[1], "0 0 0 1\n", 8), 8);
  close(ends[1]);
  InputSource source;
  ASSERT_EQ(openInputSource("/dev/fd/" + std::to_string(ends[0]), source), 0);
  close(ends[0]);
  const PrepareResult result = prepareForRereading(source);
  EXPECT_EQ(result.failure, PrepareFailure::TemporaryFolder);
  // ENOENT comes from the absent folder; the pipe itself was opened without trouble.
  EXPECT_EQ(result.reason, ENOENT);
}

TEST(InputSource, InputThatCannotBeReadIsTheInputsFault) {
  // A folder opens for reading but gives no bytes: the copy fails on the
  // input's side, with the system's reason.
  TempFolder folder;
  // A usable folder for the copy leaves the input as the only side that can fail.
  TmpdirFor tmpdir(folder.path.string());
  fs::create_directory(folder / "adir");
  InputSource source;
  ASSERT_EQ(openInputSource((folder / "adir").string(), source), 0);
  const PrepareResult result = prepareForRereading(source);
  EXPECT_EQ(result.failure, PrepareFailure::ReadingInput);
  EXPECT_EQ(result.reason, EISDIR);
}

// The answer differs from call to call within one process, so the variable has to be looked up
// each time and not remembered. The inner blocks put the old value back before the next setting
// starts.
TEST(InputSource, FolderForUnnamedFilesFollowsTmpdir) {
  {
    TmpdirFor tmpdir(std::string("/var/tmp"));
    EXPECT_EQ(temporaryFolder(), "/var/tmp");
  }
  {
    TmpdirFor tmpdir(std::string(""));
    EXPECT_EQ(temporaryFolder(), "/tmp");
  }
  TmpdirFor tmpdir(std::nullopt);
  EXPECT_EQ(temporaryFolder(), "/tmp");
}

TEST(InputSource, ChangeOfSizeOrTimeIsNoticed) {
  struct Case {
    const char* name;
    void (*change)(const fs::path& path);
  };
  const std::vector<Case> cases = {
      {"a line appended", [](const fs::path& path) { writeFile(path, "0 0 0 1\n1 0 0 1\n"); }},
      {"cut short", [](const fs::path& path) { fs::resize_file(path, 3); }},
      {"same size, new time",
       [](const fs::path& path) {
         // The first entry is the access time, left alone by UTIME_OMIT; the second sets the
         // modification time. The size stays at 8 bytes, so only the time can give the change
         // away.
         const timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 123}};
         utimensat(AT_FDCWD, path.c_str(), times, 0);
       }},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    writeFile(folder / "in.zlk", "0 0 0 1\n");
    InputSource source;
    ASSERT_EQ(openInputSource((folder / "in.zlk").string(), source), 0);
    ASSERT_EQ(prepareForRereading(source).failure, PrepareFailure::None);
    // The change falls between preparing and checking, while the source is still open, as it would
    // during a run.
    c.change(folder / "in.zlk");
    EXPECT_TRUE(inputChangedSinceOpened(source)) << c.name;
  }
}

TEST(InputSource, RefusalCarriesTheSystemsReason) {
  TempFolder folder;
  writeFile(folder / "plain", "");
  InputSource missing;
  EXPECT_EQ(openInputSource((folder / "missing.zlk").string(), missing), ENOENT);
  InputSource throughFile;
  // Here a plain file stands where a folder is needed, which gives ENOTDIR and not ENOENT.
  EXPECT_EQ(openInputSource((folder / "plain" / "in.zlk").string(), throughFile), ENOTDIR);
}

}  // namespace
}  // namespace zelk
