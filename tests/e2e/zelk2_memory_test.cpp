// A ZELK 2 loop re-reads its lines: a million dots from a three-line loop
// take no more memory than a few.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "e2e/e2e_support.h"

namespace zelk::testing {
namespace {

/// Runs the built program on `input`, the scene going to /dev/null, and
/// returns its peak resident memory in kilobytes, or -1 when it failed.
long peakKilobytes(const std::string& input) {
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);  // the console goes there when the scene goes to a device
    }
    execl(zelkBinary.c_str(), zelkBinary.c_str(), "/^", "/s", ("/i" + input).c_str(), "/o/dev/null",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (child < 0 || wait4(child, &status, 0, &usage) != child) return -1;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return usage.ru_maxrss;
}

TEST(Zelk2Memory, AMillionDotLoopStaysInConstantMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's shadow memory and quarantine hide the program's own";
#endif
  TempFolder folder;
  const std::string loop = ";zelk 2\nfor i = 1 to 1000000\n  i * 1e-3, sin(i), 0, 0.5\n\nend\n";
  writeFile(folder / "million.zlk", loop);
  writeFile(folder / "ten.zlk", ";zelk 2\nfor i = 1 to 10\n  i * 1e-3, sin(i), 0, 0.5\n\nend\n");
  const long million = peakKilobytes((folder / "million.zlk").string());
  const long ten = peakKilobytes((folder / "ten.zlk").string());
  ASSERT_GT(million, 0);
  ASSERT_GT(ten, 0);
  EXPECT_LT(million, 16 * 1024) << "peak " << million << " KB";
  // Constant: no more than a little above the run of ten dots.
  EXPECT_LT(million, ten + 1024) << "peak " << million << " KB against " << ten << " KB";
}

}  // namespace
}  // namespace zelk::testing
