// The scene file of the built program is replaced whole or not at all:
// interrupted runs, a changed input, a failing write and refused outputs
// leave the previous scene as it was and no hidden file behind; a finished
// run keeps the mode and owner of the file it replaces.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/e2e_support.h"

namespace zelk::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string previousScene = "yesterday's scene\n";
const std::string hiddenPrefix = ".out.pov.zelk-";

/// Waits up to 30 seconds for `ready`, checking every millisecond.
bool waitFor(const std::function<bool()>& ready) {
  const auto end = std::chrono::steady_clock::now() + 30s;
  while (!ready()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

/// The size of the hidden file the run writes, or -1 while there is none.
long long hiddenSize(const fs::path& folder) {
  const auto hidden = entriesStartingWith(folder, hiddenPrefix);
  if (hidden.size() != 1) return -1;
  std::error_code error;
  const auto size = fs::file_size(folder / hidden[0], error);
  return error ? -1 : static_cast<long long>(size);
}

/// `count` dot lines, a tapered connector every fourth.
std::string manyDots(int count) {
  std::string dots;
  for (int i = 0; i < count; ++i) dots += std::to_string(i) + " 0 0 " + (i % 4 ? "1\n" : "2\n");
  return dots;
}

/// A run held reading a FIFO that the test keeps open: the hidden scene file
/// exists by then, and nothing moves until the test writes or signals.
struct HeldRun {
  pid_t child = -1;
  int writer = -1;
};

HeldRun startHeldRun(const fs::path& folder, const ChildSetup& setup) {
  HeldRun held;
  if (mkfifo((folder / "dots.fifo").c_str(), 0600) != 0) return held;
  held.child = startChild(zelkBinary, folder, {"/idots.fifo", "/oout.pov"}, setup);
  // Non-blocking, so that a run that never opens the FIFO cannot hang the test.
  waitFor([&] {
    held.writer = open((folder / "dots.fifo").c_str(), O_WRONLY | O_NONBLOCK);
    return held.writer >= 0;
  });
  if (held.writer >= 0) fcntl(held.writer, F_SETFL, 0);
  return held;
}

TEST(SafeOutput, SignalWhileTheRunIsHeldEndsItByThatSignalAndLeavesNoTrace) {
  // Every signal whose default action ends the process and that comes from
  // outside: a user, a timer, a resource limit.
  for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU,
                           SIGVTALRM, SIGPROF}) {
    TempFolder folder;
    writeFile(folder / "out.pov", previousScene);
    ChildSetup setup;
    setup.outputTo = folder / "console.txt";
    HeldRun held = startHeldRun(folder.path, setup);
    ASSERT_GE(held.writer, 0) << strsignal(number);
    const std::string half = manyDots(100);
    ASSERT_EQ(write(held.writer, half.data(), half.size()), static_cast<ssize_t>(half.size()));
    ASSERT_TRUE(waitFor([&] { return hiddenSize(folder.path) >= 0; })) << strsignal(number);

    kill(held.child, number);
    const ChildRun run = awaitChild(held.child);
    close(held.writer);
    EXPECT_EQ(run.signal, number) << strsignal(number);
    EXPECT_EQ(readFile(folder / "out.pov"), previousScene) << strsignal(number);
    EXPECT_TRUE(entriesStartingWith(folder.path, ".").empty()) << strsignal(number);
  }
}

TEST(SafeOutput, IgnoredSignalsStayIgnored) {
  // A hangup ignored as nohup does it, and the two write signals, which the
  // run always ignores so that a failed write is an error it reports.
  struct Case {
    int number;
    bool ignoredAtStart;
  };
  for (const Case c : {Case{SIGHUP, true}, Case{SIGPIPE, false}, Case{SIGXFSZ, false}}) {
    TempFolder folder;
    writeFile(folder / "out.pov", previousScene);
    ChildSetup setup;
    if (c.ignoredAtStart) setup.ignoredSignals = {c.number};
    HeldRun held = startHeldRun(folder.path, setup);
    ASSERT_GE(held.writer, 0) << strsignal(c.number);
    ASSERT_TRUE(waitFor([&] { return hiddenSize(folder.path) >= 0; })) << strsignal(c.number);
    kill(held.child, c.number);
    const std::string dots(twoDotFile);
    ASSERT_EQ(write(held.writer, dots.data(), dots.size()), static_cast<ssize_t>(dots.size()));
    close(held.writer);
    const ChildRun run = awaitChild(held.child);
    EXPECT_EQ(run.signal, 0) << strsignal(c.number);
    EXPECT_EQ(run.status, 0) << strsignal(c.number);
    EXPECT_EQ(readFile(folder / "out.pov"), twoDotScene()) << strsignal(c.number);
  }
}

/// Starts a conversion of 100,000 dots over the previous scene and stops it
/// (SIGSTOP) once its hidden file has grown: the conversion is then in full
/// swing. Returns the stopped child, or -1 when the run ended first.
pid_t stopLargeConversion(const fs::path& folder) {
  writeFile(folder / "in.zlk", manyDots(100000));
  writeFile(folder / "out.pov", previousScene);
  ChildSetup setup;
  setup.outputTo = folder / "console.txt";
  const pid_t child = startChild(zelkBinary, folder, {"/iin.zlk", "/oout.pov"}, setup);
  if (child < 0) return -1;
  const bool growing = waitFor([&] { return hiddenSize(folder) > 0; });
  kill(child, SIGSTOP);
  if (!growing || hiddenSize(folder) < 0) {
    kill(child, SIGCONT);
    awaitChild(child);
    return -1;
  }
  return child;
}

TEST(SafeOutput, InterruptedLargeConversionLeavesThePreviousScene) {
  TempFolder folder;
  const pid_t child = stopLargeConversion(folder.path);
  ASSERT_GT(child, 0) << "the conversion ended before it could be interrupted";
  kill(child, SIGINT);
  kill(child, SIGCONT);
  const ChildRun run = awaitChild(child);
  EXPECT_EQ(run.signal, SIGINT);
  EXPECT_EQ(readFile(folder / "out.pov"), previousScene);
  EXPECT_TRUE(entriesStartingWith(folder.path, ".").empty());
}

TEST(SafeOutput, InputChangedDuringTheRunStopsItBeforeTheReplacement) {
  TempFolder folder;
  const pid_t child = stopLargeConversion(folder.path);
  ASSERT_GT(child, 0) << "the conversion ended before the input could change";
  {
    std::FILE* input = std::fopen((folder / "in.zlk").c_str(), "a");
    ASSERT_NE(input, nullptr);
    std::fputs("; one more line\n", input);
    std::fclose(input);
  }
  kill(child, SIGCONT);
  const ChildRun run = awaitChild(child);
  EXPECT_EQ(run.status, 1);
  const std::string console = readFile(folder / "console.txt");
  EXPECT_TRUE(console.ends_with("\nZELK ERR: input file changed while being read\n"))
      << console.substr(console.size() > 200 ? console.size() - 200 : 0);
  EXPECT_EQ(readFile(folder / "out.pov"), previousScene);
  EXPECT_TRUE(entriesStartingWith(folder.path, ".").empty());
}

TEST(SafeOutput, WriteErrorInTheHiddenFileLeavesThePreviousScene) {
  // A file size limit makes the writes fail as a full disk would: once in
  // the middle of a large scene, once at the close of a small one.
  for (const int dots : {3000, 2}) {
    TempFolder folder;
    writeFile(folder / "in.zlk", manyDots(dots));
    writeFile(folder / "out.pov", previousScene);
    ChildSetup setup;
    setup.fileSizeLimit = 1024;
    const ChildRun run = runChild(zelkBinary, folder.path, {"/iin.zlk", "/oout.pov"}, setup);
    EXPECT_EQ(run.signal, 0) << dots;
    EXPECT_EQ(run.status, 1) << dots;
    EXPECT_TRUE(run.output.ends_with("\nZELK ERR: unable to write output file\n"
                                     "out.pov: File too large\n")) << dots;
    EXPECT_EQ(readFile(folder / "out.pov"), previousScene) << dots;
    EXPECT_TRUE(entriesStartingWith(folder.path, ".").empty()) << dots;
  }
}

TEST(SafeOutput, RenameThatFailsSaysWhyAndLeavesNoHiddenFile) {
  // While the run is held, the scene file becomes a folder with a file in
  // it: the rename at the end cannot put the scene there.
  TempFolder folder;
  writeFile(folder / "out.pov", previousScene);
  ChildSetup setup;
  setup.outputTo = folder / "console.txt";
  HeldRun held = startHeldRun(folder.path, setup);
  ASSERT_GE(held.writer, 0);
  ASSERT_TRUE(waitFor([&] { return hiddenSize(folder.path) >= 0; }));
  fs::remove(folder / "out.pov");
  fs::create_directory(folder / "out.pov");
  writeFile(folder / "out.pov" / "kept", "kept");
  const std::string dots(twoDotFile);
  ASSERT_EQ(write(held.writer, dots.data(), dots.size()), static_cast<ssize_t>(dots.size()));
  close(held.writer);
  const ChildRun run = awaitChild(held.child);
  EXPECT_EQ(run.status, 1);
  const std::string console = readFile(folder / "console.txt");
  EXPECT_TRUE(
      console.ends_with("\nZELK ERR: unable to write output file\nout.pov: Is a directory\n"))
      << console;
  EXPECT_EQ(readFile(folder / "out.pov" / "kept"), "kept");
  EXPECT_TRUE(entriesStartingWith(folder.path, ".").empty());
}

mode_t modeOf(const fs::path& path) {
  struct stat status {};
  stat(path.c_str(), &status);
  return status.st_mode & 07777;
}

TEST(SafeOutput, ReplacementKeepsModeOwnerAndLinks) {
  TempFolder folder;
  writeFile(folder / "in.zlk", std::string(twoDotFile));
  writeFile(folder / "out.pov", previousScene);
  chmod((folder / "out.pov").c_str(), 0604);
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown((folder / "out.pov").c_str(), 65534, 65534), 0);
  }
  fs::create_directory(folder / "scenes");
  writeFile(folder / "scenes" / "real.pov", previousScene);
  fs::create_symlink("scenes/real.pov", folder / "link.pov");

  ChildSetup setup;
  setup.umask = 027;
  for (const char* name : {"/oout.pov", "/onew.pov", "/olink.pov"}) {
    const ChildRun run = runChild(zelkBinary, folder.path, {"/^", "/iin.zlk", name}, setup);
    EXPECT_EQ(run.status, 0) << name;
  }
  EXPECT_EQ(readFile(folder / "out.pov"), twoDotScene());
  EXPECT_EQ(modeOf(folder / "out.pov"), 0604u);
  if (root) {
    struct stat status {};
    stat((folder / "out.pov").c_str(), &status);
    EXPECT_EQ(status.st_uid, 65534u);
    EXPECT_EQ(status.st_gid, 65534u);
  }
  EXPECT_EQ(modeOf(folder / "new.pov"), 0640u);
  EXPECT_TRUE(fs::is_symlink(folder / "link.pov"));
  EXPECT_EQ(readFile(folder / "scenes" / "real.pov"), twoDotScene());
  EXPECT_TRUE(entriesStartingWith(folder.path, ".").empty());
  EXPECT_TRUE(entriesStartingWith(folder / "scenes", ".").empty());
}

TEST(SafeOutput, OutputTheUserMayNotWriteIsRefusedWithItsReason) {
  TempFolder folder;
  fs::permissions(folder.path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
  writeFile(folder / "in.zlk", std::string(twoDotFile));
  writeFile(folder / "locked.pov", previousScene);
  writeFile(folder / "open.pov", previousScene);
  ChildSetup setup;
  setup.unprivileged = true;
  if (runChild(zelkBinary, folder.path, {"/^", "/iin.zlk", "/o-"}, setup).status != 0)
    GTEST_SKIP() << "the program cannot be run as an unprivileged user here";
  const bool root = geteuid() == 0;
  // The run's user may write open.pov but not create a file in the folder,
  // and may not write locked.pov.
  if (root) {
    ASSERT_EQ(chown((folder / "open.pov").c_str(), 65534, 65534), 0);
  } else {
    chmod((folder / "locked.pov").c_str(), 0444);
  }
  if (!root) chmod(folder.path.c_str(), 0555);
  // A file that may not be written is named as given; a folder that takes
  // no hidden file is named as the folder.
  struct Case {
    std::string name;
    std::string refused;
    std::string file;
  };
  const std::vector<Case> cases = {
      {"locked.pov", "locked.pov", "locked.pov"},
      {"open.pov", ".", "open.pov"},
      {(folder / "open.pov").string(), folder.path.string(), "open.pov"},
  };
  for (const Case& c : cases) {
    const ChildRun run = runChild(zelkBinary, folder.path, {"/iin.zlk", "/o" + c.name}, setup);
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_EQ(run.output, bannerText() + "ZELK ERR: unable to open output file\n" + c.refused +
                              ": Permission denied\n" + helpScreenText())
        << c.name;
    EXPECT_EQ(readFile(folder / c.file), previousScene) << c.name;
  }
  chmod(folder.path.c_str(), 0755);
  EXPECT_TRUE(entriesStartingWith(folder.path, ".").empty());
}

TEST(SafeOutput, LongestPathTheSystemTakesIsReplaced) {
  // 4,095 bytes through folders of 200 bytes, ending in a 255-byte name:
  // the hidden file beside it needs no longer path, and no longer name.
  TempFolder folder;
  writeFile(folder / "in.zlk", std::string(twoDotFile));
  const std::size_t length = 4095;
  const std::string name(255, 'z');
  std::string path = folder.path.string();
  for (char letter = 'a'; path.size() + 1 + name.size() < length; ++letter) {
    std::size_t left = length - name.size() - 1 - path.size();  // folders with their slashes
    std::size_t part = std::min<std::size_t>(left, 201);
    if (left - part == 1) --part;  // no slash without a name after it
    path.append("/").append(part - 1, letter);
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0) << path.size();
  }
  const std::string target = path + "/" + name;
  ASSERT_EQ(target.size(), length);
  std::string outputOption = "/o";
  outputOption += target;
  for (const bool existing : {false, true}) {
    if (existing) writeFile(target, previousScene);
    const ChildRun run = runChild(zelkBinary, folder.path, {"/^", "/iin.zlk", outputOption});
    EXPECT_EQ(run.status, 0) << run.output.substr(0, 300);
    EXPECT_EQ(readFile(target), twoDotScene()) << existing;
    EXPECT_TRUE(entriesStartingWith(path, ".").empty()) << existing;
  }
}

}  // namespace
}  // namespace zelk::testing
