// Work that could run for ages never runs in silence, and input that never
// ends is refused: the banner and the "Generating" line are out before the
// reading starts, the spinner turns through loops that make no dot and
// while a slow pipe is copied, and a character device that is no terminal
// (/dev/zero) stops the run at once.
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "e2e/e2e_support.h"

namespace zelk::testing {
namespace {

std::size_t framesIn(const std::string& text) {
  std::size_t frames = 0;
  for (std::string_view frame : {frameBackslash, frameBar, frameSlash, frameHyphen})
    for (std::size_t at = text.find(frame); at != std::string::npos; at = text.find(frame, at + 1))
      ++frames;
  return frames;
}

TEST(EndlessInput, ALoopWithoutDotsShowsTheBannerAndTurnsTheSpinner) {
  TempFolder folder;
  // 1e15 runs of nothing: years of work, yet fewer than 2^53.
  writeFile(folder / "dots.zlk", ";zelk 2\nfor i = 1 to 1e15\nend\n0 0 0 1\n");
  const std::filesystem::path console = folder / "console.txt";
  ChildSetup setup;
  setup.outputTo = console;
  const pid_t child = startChild(zelkBinary, folder.path, {"/idots.zlk", "/oout.pov"}, setup);
  ASSERT_GT(child, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  kill(child, SIGINT);
  bool timedOut = false;
  const ChildRun run = awaitChildWithin(child, std::chrono::seconds(5), timedOut);
  ASSERT_FALSE(timedOut);
  EXPECT_EQ(run.signal, SIGINT);
  const std::string text = readFile(console);
  const std::string opening = bannerText() + "\n  Generating output file: out.pov\n";
  ASSERT_TRUE(text.starts_with(opening)) << text;
  // A frame at least every quarter second: some five in 1.5 s, three on a
  // busy machine.
  EXPECT_GE(framesIn(text.substr(opening.size())), 3u) << text;
  EXPECT_FALSE(std::filesystem::exists(folder / "out.pov"));
}

TEST(EndlessInput, QuietShowsNoFramesThroughASilentLoop) {
  TempFolder folder;
  writeFile(folder / "dots.zlk", ";zelk 2\nfor i = 1 to 1e15\nend\n0 0 0 1\n");
  const std::filesystem::path console = folder / "console.txt";
  ChildSetup setup;
  setup.outputTo = console;
  const pid_t child = startChild(zelkBinary, folder.path, {"/q", "/idots.zlk", "/oout.pov"}, setup);
  ASSERT_GT(child, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  kill(child, SIGINT);
  bool timedOut = false;
  awaitChildWithin(child, std::chrono::seconds(5), timedOut);
  ASSERT_FALSE(timedOut);
  EXPECT_EQ(readFile(console), "");
}

TEST(EndlessInput, ADeviceThatDoesNotEndIsRefused) {
  struct Case {
    const char* what;
    std::string input;      ///< the /i name
    std::string inputFrom;  ///< standard input
    std::string ending;
  };
  const Case cases[] = {
      {"/dev/zero", "/dev/zero", "", "\nZELK ERR: the input is a device that does not end: /dev/zero\n"},
      {"standard input on /dev/zero", "-", "/dev/zero",
       "\nZELK ERR: the input is a device that does not end: -\n"},
      {"/dev/urandom", "/dev/urandom", "",
       "\nZELK ERR: the input is a device that does not end: /dev/urandom\n"},
      // The null device ends at once: a file without dots.
      {"/dev/null", "/dev/null", "", "\n     No data found!\n\n  Done. Thank you for using ZELK!\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const std::filesystem::path console = folder / "console.txt";
    ChildSetup setup;
    setup.outputTo = console;
    setup.inputFrom = c.inputFrom;
    const pid_t child = startChild(zelkBinary, folder.path, {"/i" + c.input, "/oout.pov"}, setup);
    ASSERT_GT(child, 0);
    bool timedOut = false;
    const ChildRun run = awaitChildWithin(child, std::chrono::seconds(5), timedOut);
    ASSERT_FALSE(timedOut) << "the device was read without end";
    const std::string text = readFile(console);
    EXPECT_TRUE(text.ends_with(c.ending)) << text;
    if (c.ending.starts_with("\nZELK ERR")) {
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(text, bannerText() + c.ending);
      EXPECT_FALSE(std::filesystem::exists(folder / "out.pov"));
    }
  }
}

TEST(EndlessInput, ASlowPipeTurnsTheSpinnerWhileItIsCopied) {
  TempFolder folder;
  writeFile(folder / "dots.zlk", "0 0 0 1\n1 0 0 1\n");
  const ProgramRun fromFile = runZelk(folder.path, {"/idots.zlk", "/oa.pov"});
  const ProgramRun slow = runProgram(
      "/bin/sh", folder.path,
      {"-c", "{ echo '0 0 0 1'; sleep 1; echo '1 0 0 1'; } | \"$0\" /i - /ob.pov", zelkBinary});
  ASSERT_EQ(fromFile.status, 0);
  ASSERT_EQ(slow.status, 0) << slow.console;
  std::string shown = withoutSpinner(fromFile.console);
  shown.replace(shown.find("a.pov"), 5, "b.pov");
  EXPECT_EQ(withoutSpinner(slow.console), shown);
  EXPECT_GE(framesIn(slow.console), framesIn(fromFile.console) + 3) << slow.console;
  EXPECT_EQ(readFile(folder / "b.pov"), readFile(folder / "a.pov"));
}

TEST(EndlessInput, AControlCharacterInANameStopsTheRunBeforeAnythingIsOpened) {
  TempFolder folder;
  writeFile(folder / "ZELK.ZLK", std::string(twoDotFile));
  const ProgramRun texture = runZelk(folder.path, {"/w", "/t", "m\nv 9 9 9", "/oout.obj"});
  EXPECT_EQ(texture.status, 1);
  EXPECT_EQ(texture.console, "\nZELK ERR: the texture name (/t) cannot hold control characters\n");
  const ProgramRun object = runZelk(folder.path, {"/n\x1B[2J", "/t\t", "/oout.obj"});
  EXPECT_EQ(object.status, 1);
  EXPECT_EQ(object.console, "\nZELK ERR: the object name (/n) cannot hold control characters\n");
  EXPECT_FALSE(std::filesystem::exists(folder / "out.obj"));
}

}  // namespace
}  // namespace zelk::testing
