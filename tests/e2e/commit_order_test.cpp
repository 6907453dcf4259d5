// The real commit of a scene, watched from outside by strace: the hidden
// file is flushed to the disk (fsync or fdatasync, success) before it is
// renamed over the target, so that a crash of the machine leaves the old
// scene or the whole new one, never a name on missing bytes. The unit tests
// of the commit inject their own calls; this one sees the system's.

#include <gtest/gtest.h>

#include <cstddef>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace zelk::testing {
namespace {

/// Why strace cannot watch a run here, or "" where it can.
std::string straceMissing(const std::filesystem::path& folder) {
  const ProgramRun found = runProgram("sh", folder, {"-c", "command -v strace"});
  if (found.status != 0) return "strace is not installed";
  const ProgramRun tried =
      runProgram("sh", folder, {"-c", "strace -o /dev/null -e trace=none true 2>&1"});
  if (tried.status != 0)
    return "strace cannot trace here (ptrace not permitted?): " + tried.console;
  return "";
}

/// Where each call of interest stands among the traced lines, -1 where it
/// is missing.
struct CommitCalls {
  std::ptrdiff_t created = -1, flushed = -1, renamed = -1;
  std::string hidden;
};

/// Finds, in an strace log, the hidden file created beside `target`, the
/// first successful flush of its descriptor and its rename over `target`.
CommitCalls commitCallsIn(const std::string& log, const std::string& target) {
  static const std::regex created(
      R"re(openat\(\d+, "(\.[^"/]*\.zelk-[A-Za-z0-9]{6})", )re"
      R"re(O_RDWR\|O_CREAT\|O_EXCL[^)]*\) = (\d+))re");
  static const std::regex flushed(R"re((?:fsync|fdatasync)\((\d+)\)\s*= 0)re");
  static const std::regex renamed(
      R"re(rename(?:at2?)?\((?:\d+, )?"([^"]*)", (?:\d+, )?"([^"]*)"[^)]*\)\s*= 0)re");
  CommitCalls calls;
  std::string descriptor;
  std::istringstream lines(log);
  std::string line;
  for (std::ptrdiff_t at = 0; std::getline(lines, line); ++at) {
    std::smatch match;
    if (calls.created < 0 && std::regex_search(line, match, created)) {
      calls.created = at;
      calls.hidden = match[1];
      descriptor = match[2];
    } else if (calls.created >= 0 && calls.flushed < 0 && std::regex_search(line, match, flushed) &&
               match[1] == descriptor) {
      calls.flushed = at;
    } else if (calls.created >= 0 && std::regex_search(line, match, renamed) &&
               match[1] == calls.hidden && match[2] == target) {
      calls.renamed = at;
    }
  }
  return calls;
}

TEST(CommitOrder, TheSceneIsOnTheDiskBeforeItsNameIs) {
  TempFolder folder;
  const std::string missing = straceMissing(folder.path);
  if (!missing.empty()) GTEST_SKIP() << missing;
  writeFile(folder / "dots.zlk", std::string(twoDotFile));
  struct Case {
    std::string name;
    std::vector<std::string> options;
    std::string target;
    bool replaces;  ///< an older file of that name is there
  };
  const std::vector<Case> cases = {
      {"a new POV-Ray scene", {}, "new.pov", false},
      {"a POV-Ray scene over an older one", {}, "old.pov", true},
      {"an OBJ mesh over an older one", {"/w"}, "old.obj", true},
      {"a glTF mesh over an older one", {"/g"}, "old.glb", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.replaces) writeFile(folder / c.target, "yesterday's scene\n");
    std::vector<std::string> arguments = {"-f", "-o", "trace.log", "-e",
                                          "trace=openat,fsync,fdatasync,rename,renameat,renameat2",
                                          zelkBinary};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.insert(arguments.end(), {"/idots.zlk", "/o" + c.target});
    // LeakSanitizer cannot work under ptrace; the other tests look for leaks.
    const ProgramRun run =
        runProgram("strace", folder.path, arguments, "ASAN_OPTIONS=detect_leaks=0");
    ASSERT_EQ(run.status, 0) << run.console;
    const std::string log = readFile(folder / "trace.log");
    const CommitCalls calls = commitCallsIn(log, c.target);
    EXPECT_GE(calls.created, 0) << "no hidden file created:\n" << log;
    EXPECT_GE(calls.renamed, 0) << "no rename over " << c.target << ":\n" << log;
    EXPECT_GT(calls.flushed, calls.created) << "the hidden file is never flushed:\n" << log;
    EXPECT_LT(calls.flushed, calls.renamed) << "the rename comes before the flush:\n" << log;
    EXPECT_NE(readFile(folder / c.target), "yesterday's scene\n");
  }
}

}  // namespace
}  // namespace zelk::testing
