// The scene file is replaced whole or not at all: where the hidden file is
// made and under which name, which mode and owner the new file gets, what a
// link, a device or a failed write leads to, and what an abandoned run
// leaves behind.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "app/scene_destination.h"
#include "support/program_run.h"

namespace zelk {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::entriesStartingWith;
using testing::readFile;
using testing::writeFile;

mode_t modeOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

/// Writes `text` through the destination's file.
void put(SceneDestination& destination, const std::string& text) {
  ASSERT_NE(destination.file, nullptr);
  ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), destination.file), text.size());
}

/// Sets the umask for the life of the object.
struct UmaskFor {
  mode_t before;
  explicit UmaskFor(mode_t mask) : before(umask(mask)) {}
  ~UmaskFor() { umask(before); }
};

TEST(HiddenNamePattern, IsAHiddenNameThatFitsTheFolder) {
  struct Case {
    std::string entry;
    std::size_t longest;
    std::string pattern;
  };
  const std::string longName(300, 'n');
  // 242 bytes of the name, then ".zelk-XXXXXX": 255 in all with the dot.
  const std::string cutName = std::string(1, '.').append(242, 'n').append(".zelk-XXXXXX");
  // A two-byte letter that would straddle the cut stays whole or goes whole.
  const std::string letters = std::string(241, 'a') + "\xC3\xA9" + "tail";
  const std::vector<Case> cases = {
      {"out.pov", 255, ".out.pov.zelk-XXXXXX"},
      {".hidden", 255, "..hidden.zelk-XXXXXX"},
      {longName, 255, cutName},
      {std::string(242, 'n'), 255, cutName},
      {std::string(243, 'n'), 255, cutName},
      {letters, 255, std::string(1, '.').append(241, 'a').append(".zelk-XXXXXX")},
      // A folder that takes shorter names than 255 bytes.
      {"scene-file.pov", 20, ".scene-f.zelk-XXXXXX"},
  };
  for (const Case& c : cases) {
    const std::string pattern = hiddenNamePattern(c.entry, c.longest);
    EXPECT_EQ(pattern, c.pattern) << c.entry.substr(0, 40);
    EXPECT_LE(pattern.size(), c.longest);
  }
}

TEST(SceneDestination, ExistingFileIsReplacedOnlyWhenCommittedAndKeepsItsMode) {
  TempFolder folder;
  const fs::path target = folder / "out.pov";
  writeFile(target, "yesterday's scene\n");
  ASSERT_EQ(chmod(target.c_str(), 0604), 0);

  SceneDestination destination;
  ASSERT_EQ(openSceneDestination(target.string(), destination), 0);
  EXPECT_EQ(destination.route, SceneRoute::Replace);
  put(destination, "today's scene\n");
  ASSERT_EQ(std::fflush(destination.file), 0);
  // While the run goes on, the old scene is whole and the new one hidden.
  EXPECT_EQ(readFile(target), "yesterday's scene\n");
  const auto hidden = entriesStartingWith(folder.path, ".out.pov.zelk-");
  ASSERT_EQ(hidden.size(), 1u);
  EXPECT_EQ(readFile(folder / hidden[0]), "today's scene\n");
  EXPECT_EQ(modeOf(folder / hidden[0]), 0604u);

  ASSERT_EQ(0, commitSceneDestination(destination));
  EXPECT_EQ(readFile(target), "today's scene\n");
  EXPECT_EQ(modeOf(target), 0604u);
  EXPECT_TRUE(entriesStartingWith(folder.path, ".").empty());
}

TEST(SceneDestination, NewFileGetsWhatTheUmaskAllows) {
  for (const mode_t mask : {mode_t{022}, mode_t{027}, mode_t{0}, mode_t{077}}) {
    TempFolder folder;
    UmaskFor setting(mask);
    SceneDestination destination;
    ASSERT_EQ(openSceneDestination((folder / "new.pov").string(), destination), 0);
    put(destination, "scene");
    ASSERT_EQ(0, commitSceneDestination(destination));
    EXPECT_EQ(modeOf(folder / "new.pov"), 0666u & ~mask) << std::oct << mask;
  }
}

TEST(SceneDestination, AbandonedRunLeavesTheFolderAsItWas) {
  TempFolder folder;
  writeFile(folder / "old.pov", "kept");
  {
    SceneDestination replacing;
    ASSERT_EQ(openSceneDestination((folder / "old.pov").string(), replacing), 0);
    put(replacing, "half a scene");
    abandonSceneDestination(replacing);
    abandonSceneDestination(replacing);  // a second time does nothing
    SceneDestination creating;
    ASSERT_EQ(openSceneDestination((folder / "new.pov").string(), creating), 0);
    put(creating, "half a scene");
    // Left to its end without a commit, as when an error unwinds the run.
  }
  EXPECT_EQ(readFile(folder / "old.pov"), "kept");
  EXPECT_FALSE(fs::exists(folder / "new.pov"));
  EXPECT_TRUE(entriesStartingWith(folder.path, ".").empty());
}

TEST(SceneDestination, LinkStaysAndTheFileItLeadsToIsReplaced) {
  TempFolder folder;
  fs::create_directories(folder / "scenes");
  writeFile(folder / "scenes" / "real.pov", "old");
  fs::create_symlink("scenes/real.pov", folder / "link.pov");
  fs::create_symlink("link.pov", folder / "link2.pov");         // a chain of two
  fs::create_symlink("scenes/absent.pov", folder / "dangling.pov");

  SceneDestination destination;
  ASSERT_EQ(openSceneDestination((folder / "link2.pov").string(), destination), 0);
  EXPECT_EQ(destination.target, (folder / "scenes" / "real.pov").string());
  put(destination, "new");
  // The hidden file is beside the real file, so the rename stays on its filesystem.
  EXPECT_EQ(entriesStartingWith(folder / "scenes", ".real.pov.zelk-").size(), 1u);
  EXPECT_TRUE(entriesStartingWith(folder.path, ".").empty());
  ASSERT_EQ(0, commitSceneDestination(destination));
  EXPECT_TRUE(fs::is_symlink(folder / "link.pov"));
  EXPECT_TRUE(fs::is_symlink(folder / "link2.pov"));
  EXPECT_EQ(readFile(folder / "scenes" / "real.pov"), "new");

  // A link to nothing yet: the file appears where it points.
  SceneDestination creating;
  ASSERT_EQ(openSceneDestination((folder / "dangling.pov").string(), creating), 0);
  put(creating, "fresh");
  ASSERT_EQ(0, commitSceneDestination(creating));
  EXPECT_TRUE(fs::is_symlink(folder / "dangling.pov"));
  EXPECT_EQ(readFile(folder / "scenes" / "absent.pov"), "fresh");
}

TEST(SceneDestination, DevicesAndFifosAreWrittenDirectly) {
  TempFolder folder;
  SceneDestination device;
  ASSERT_EQ(openSceneDestination("/dev/null", device), 0);
  EXPECT_EQ(device.route, SceneRoute::Direct);
  put(device, "gone");
  EXPECT_EQ(0, commitSceneDestination(device));

  const fs::path fifo = folder / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  SceneDestination piped;
  ASSERT_EQ(openSceneDestination(fifo.string(), piped), 0);
  EXPECT_EQ(piped.route, SceneRoute::Direct);
  put(piped, "through");
  ASSERT_EQ(0, commitSceneDestination(piped));
  char text[16] = {};
  EXPECT_EQ(read(reader, text, sizeof text), 7);
  EXPECT_EQ(std::string(text), "through");
  close(reader);

  // A link of /dev/fd to a pipe leads to no name: it is written directly too.
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  SceneDestination descriptor;
  ASSERT_EQ(openSceneDestination("/dev/fd/" + std::to_string(ends[1]), descriptor), 0);
  EXPECT_EQ(descriptor.route, SceneRoute::Direct);
  put(descriptor, "piped");
  ASSERT_EQ(0, commitSceneDestination(descriptor));
  close(ends[1]);
  char received[16] = {};
  EXPECT_EQ(read(ends[0], received, sizeof received), 5);
  EXPECT_EQ(std::string(received), "piped");
  close(ends[0]);
  EXPECT_TRUE(entriesStartingWith(folder.path, ".").empty());
}

TEST(SceneDestination, RefusalsCarryTheSystemsReason) {
  TempFolder folder;
  writeFile(folder / "plain", "a file");
  fs::create_directory(folder / "folder");
  fs::create_symlink("loop2", folder / "loop1");
  fs::create_symlink("loop1", folder / "loop2");
  struct Case {
    std::string name;
    int failure;
  };
  const std::vector<Case> cases = {
      {(folder / "missing" / "out.pov").string(), ENOENT},
      {(folder / "plain" / "out.pov").string(), ENOTDIR},
      {(folder / "folder").string(), EISDIR},
      {(folder / "folder").string() + "/", EISDIR},
      {(folder / "loop1").string(), ELOOP},
      {(folder / std::string(300, 'x')).string(), ENAMETOOLONG},
  };
  for (const Case& c : cases) {
    SceneDestination destination;
    EXPECT_EQ(openSceneDestination(c.name, destination), c.failure) << c.name.substr(0, 80);
    EXPECT_EQ(destination.file, nullptr);
  }
  EXPECT_EQ(readFile(folder / "plain"), "a file");
  EXPECT_TRUE(entriesStartingWith(folder.path, ".").empty());
  EXPECT_TRUE(entriesStartingWith(folder / "folder", ".").empty());
}

TEST(SceneDestination, WriteThatFailsAtCloseLeavesTheTargetUntouched) {
  // A file size limit makes the hidden file's writes fail with EFBIG, as a
  // full disk would; the tail of the scene still sits in the buffer of the
  // file, so it is the close that fails.
  TempFolder folder;
  writeFile(folder / "out.pov", "yesterday's scene\n");
  const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  SceneDestination destination;
  ASSERT_EQ(openSceneDestination((folder / "out.pov").string(), destination), 0);
  rlimit small = before;
  small.rlim_cur = 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  put(destination, std::string(3000, 's'));
  const int failure = commitSceneDestination(destination);
  setrlimit(RLIMIT_FSIZE, &before);
  signal(SIGXFSZ, previousHandler);
  EXPECT_EQ(failure, EFBIG);
  EXPECT_EQ(readFile(folder / "out.pov"), "yesterday's scene\n");
  EXPECT_TRUE(entriesStartingWith(folder.path, ".").empty());
}

TEST(SceneDestination, StandardOutputIsKnownByItsFileNotItsName) {
  TempFolder folder;
  writeFile(folder / "out.pov", "");
  writeFile(folder / "other.pov", "");
  EXPECT_TRUE(namesStandardOutput("-"));
  // Descriptor 1 on out.pov for a moment: its every name means standard output.
  std::fflush(stdout);
  const int saved = dup(1);
  ASSERT_GE(saved, 0);
  const int file = open((folder / "out.pov").c_str(), O_WRONLY);
  ASSERT_GE(file, 0);
  dup2(file, 1);
  close(file);
  const bool byName = namesStandardOutput((folder / "out.pov").string());
  const bool byDevice = namesStandardOutput("/dev/stdout");
  const bool other = namesStandardOutput((folder / "other.pov").string());
  const bool missing = namesStandardOutput((folder / "missing.pov").string());
  dup2(saved, 1);
  close(saved);
  EXPECT_TRUE(byName);
  EXPECT_TRUE(byDevice);
  EXPECT_FALSE(other);
  EXPECT_FALSE(missing);
}

namespace commit_calls {

/// What the commit asked of the system, in order: "flush <size>" (the size
/// of the file flushed to the disk, so that a flush before the last write
/// shows) and "rename".
std::vector<std::string> events;
int renameFailure = 0;  ///< the errno the rename fails with, or 0
int flushFailure = 0;   ///< the errno the flush to the disk fails with, or 0

int watchedFlush(int descriptor) {
  struct stat status {};
  fstat(descriptor, &status);
  events.push_back("flush " + std::to_string(status.st_size));
  if (flushFailure) {
    errno = flushFailure;
    return -1;
  }
  return fsync(descriptor);
}

int watchedRename(int fromFolder, const char* from, int toFolder, const char* to) {
  events.push_back("rename");
  if (renameFailure) {
    errno = renameFailure;
    return -1;
  }
  return renameat(fromFolder, from, toFolder, to);
}

const SceneCommitCalls watched{watchedFlush, watchedRename};

/// Starts watching afresh, with the failures given.
void watch(int renameWith, int flushWith) {
  events.clear();
  renameFailure = renameWith;
  flushFailure = flushWith;
}

}  // namespace commit_calls

TEST(SceneCommit, WholeSceneIsOnTheDiskBeforeItsName) {
  // Replacing a file and making a new one alike: the scene, all of it,
  // still in the buffer of the file until the commit, is flushed to the
  // disk, and only then renamed.
  for (const bool existing : {true, false}) {
    TempFolder folder;
    if (existing) writeFile(folder / "out.pov", "yesterday's scene\n");
    SceneDestination destination;
    ASSERT_EQ(openSceneDestination((folder / "out.pov").string(), destination), 0);
    put(destination, "today's scene\n");
    commit_calls::watch(0, 0);
    ASSERT_EQ(commitSceneDestination(destination, commit_calls::watched), 0);
    EXPECT_EQ(commit_calls::events, (std::vector<std::string>{"flush 14", "rename"})) << existing;
    EXPECT_EQ(readFile(folder / "out.pov"), "today's scene\n");
    EXPECT_TRUE(entriesStartingWith(folder.path, ".").empty());
  }
}

TEST(SceneCommit, FlushToTheDiskThatFailsKeepsThePreviousScene) {
  struct Case {
    int failure;
    int expected;  ///< what the commit returns
  };
  // A file system that keeps nothing to flush says EINVAL: nothing is lost.
  for (const Case c : {Case{EIO, EIO}, Case{ENOSPC, ENOSPC}, Case{EINVAL, 0}}) {
    TempFolder folder;
    writeFile(folder / "out.pov", "yesterday's scene\n");
    SceneDestination destination;
    ASSERT_EQ(openSceneDestination((folder / "out.pov").string(), destination), 0);
    put(destination, "today's scene\n");
    commit_calls::watch(0, c.failure);
    EXPECT_EQ(commitSceneDestination(destination, commit_calls::watched), c.expected) << c.failure;
    EXPECT_EQ(readFile(folder / "out.pov"), c.expected ? "yesterday's scene\n" : "today's scene\n")
        << c.failure;
    EXPECT_TRUE(entriesStartingWith(folder.path, ".").empty()) << c.failure;
  }
}

TEST(SceneCommit, TargetThatTakesNoRenameGetsTheSceneCopiedInPlace) {
  // As over a file mounted on its own (a container's bind mount): EBUSY or
  // EXDEV after the whole conversion. The file stays the same file, with
  // its mode, and holds exactly the new scene, whether the old one was
  // longer or shorter; the copy is flushed to the disk too.
  struct Case {
    int failure;
    std::string previous;
  };
  const std::string scene = "today's scene\n" + std::string(100000, 's') + "\n";
  const std::vector<Case> cases = {
      {EBUSY, "yesterday's scene\n"},
      {EXDEV, "yesterday's scene\n"},
      {EBUSY, std::string(300000, 'y')},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const fs::path target = folder / "out.pov";
    writeFile(target, c.previous);
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    struct stat before {};
    ASSERT_EQ(stat(target.c_str(), &before), 0);
    SceneDestination destination;
    ASSERT_EQ(openSceneDestination(target.string(), destination), 0);
    put(destination, scene);
    commit_calls::watch(c.failure, 0);
    EXPECT_EQ(commitSceneDestination(destination, commit_calls::watched), 0) << c.failure;
    const std::string size = std::to_string(scene.size());
    EXPECT_EQ(commit_calls::events,
              (std::vector<std::string>{"flush " + size, "rename", "flush " + size}))
        << c.failure;
    EXPECT_TRUE(readFile(target) == scene) << c.failure;
    struct stat after {};
    ASSERT_EQ(stat(target.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << c.failure;
    EXPECT_EQ(modeOf(target), 0640u) << c.failure;
    EXPECT_TRUE(entriesStartingWith(folder.path, ".").empty()) << c.failure;
  }
}

TEST(SceneCommit, OtherRenameFailuresKeepThePreviousSceneAndSayWhy) {
  for (const int failure : {EACCES, ENOSPC, EIO, EROFS}) {
    TempFolder folder;
    writeFile(folder / "out.pov", "yesterday's scene\n");
    SceneDestination destination;
    ASSERT_EQ(openSceneDestination((folder / "out.pov").string(), destination), 0);
    put(destination, "today's scene\n");
    commit_calls::watch(failure, 0);
    EXPECT_EQ(commitSceneDestination(destination, commit_calls::watched), failure);
    EXPECT_EQ(commit_calls::events, (std::vector<std::string>{"flush 14", "rename"})) << failure;
    EXPECT_EQ(readFile(folder / "out.pov"), "yesterday's scene\n") << failure;
    EXPECT_TRUE(entriesStartingWith(folder.path, ".").empty()) << failure;
  }
}

/// A path of exactly `length` bytes under `base` that ends in an entry of
/// `lastPart` bytes: folders of at most 200 bytes each are made on the way.
fs::path pathOfLength(const fs::path& base, std::size_t length, std::size_t lastPart) {
  std::string path = base.string();
  std::size_t left = length - path.size() - 1 - lastPart;  // the folders, each with its slash
  for (char letter = 'a'; left > 0; ++letter) {
    // Never leave a single byte, which would be a slash without a name.
    std::size_t part = std::min<std::size_t>(left, 201);
    if (left - part == 1) --part;
    path += "/" + std::string(part - 1, letter);
    left -= part;
    EXPECT_EQ(mkdir(path.c_str(), 0755), 0) << path.size();
  }
  path += "/" + std::string(lastPart, 'z');
  EXPECT_EQ(path.size(), length);
  return path;
}

TEST(SceneDestination, PathAsLongAsTheSystemTakesIsWrittenAndReplaced) {
  // Up to 4,095 bytes (the system's limit, less the closing NUL), and a last
  // part up to 255 bytes, which the hidden name beside it must not exceed.
  struct Case {
    std::size_t length;  ///< 0: as short as the temporary folder allows
    std::size_t lastPart;
  };
  const std::vector<Case> cases = {{4083, 8},  {4088, 40}, {4095, 12}, {4095, 255},
                                   {0, 250},   {0, 252},   {0, 254},   {0, 255}};
  for (const Case& c : cases) {
    for (const bool existing : {false, true}) {
      TempFolder folder;
      const fs::path target = c.length ? pathOfLength(folder.path, c.length, c.lastPart)
                                       : folder / std::string(c.lastPart, 'z');
      if (existing) writeFile(target, "yesterday's scene\n");
      SceneDestination destination;
      ASSERT_EQ(openSceneDestination(target.string(), destination), 0)
          << c.length << " " << c.lastPart << " " << existing;
      put(destination, "today's scene\n");
      ASSERT_EQ(commitSceneDestination(destination), 0) << c.length << " " << c.lastPart;
      EXPECT_EQ(readFile(target), "today's scene\n") << c.length << " " << c.lastPart;
      EXPECT_TRUE(entriesStartingWith(target.parent_path(), ".").empty()) << c.length;
    }
  }
}

}  // namespace
}  // namespace zelk
