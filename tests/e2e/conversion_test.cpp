// Whole runs of the program: the console bytes and the scene of a successful
// conversion, and what a run that stops leaves behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace zelk::testing {
namespace {

const std::string bannerAndGenerating = bannerText() + "\n  Generating output file: out.pov\n";

std::string joined(std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (std::string_view piece : pieces) text += piece;
  return text;
}

TEST(ConversionRun, SuccessfulRunWritesTheConsoleAndTheScene) {
  TempFolder folder;
  writeFile(folder / "in.zlk", std::string(twoDotFile));
  const ProgramRun run = runZelk(folder.path, {"/iin.zlk", "/oout.pov"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.console, twoDotConsole("out.pov"));
  EXPECT_EQ(readFile(folder / "out.pov"), twoDotScene());
  EXPECT_EQ(readFile(folder / "in.zlk"), twoDotFile);
}

TEST(ConversionRun, SpinnerTurnsOverCommentsAndLongerFiles) {
  TempFolder folder;
  // A comment between the two dots shows a frame of its own in the
  // pre-scan and in the main loop, where the frame does not advance; the
  // dots are joined as before.
  writeFile(folder / "in.zlk", "0 0 0 1\n; between\n1 0 0 1\n");
  const ProgramRun commented = runZelk(folder.path, {"/iin.zlk", "/oout.pov"});
  EXPECT_EQ(commented.status, 0);
  EXPECT_EQ(commented.console,
            bannerAndGenerating +
                joined({frameBackslash, frameBar,                         // pass 1
                        frameBackslash, frameBar,                         // pre-scan
                        frameBackslash, eraseFrame,                       // pass 2, first dot
                        frameBackslash, frameBackslash, eraseFrame}) +    // comment, dot
                "\n  Done. Thank you for using ZELK!\n");
  EXPECT_EQ(readFile(folder / "out.pov"), twoDotScene());

  // Five dots: the frames turn backslash, bar, slash, hyphen and start over.
  writeFile(folder / "in.zlk", "0 0 0 1\n1 0 0 1\n2 0 0 1\n3 0 0 1\n4 0 0 1\n");
  const ProgramRun longer = runZelk(folder.path, {"/iin.zlk", "/oout.pov", "/^"});
  EXPECT_EQ(longer.status, 0);
  EXPECT_EQ(longer.console,
            joined({frameBackslash, frameBar,                                  // pass 1
                    frameBackslash, frameBar, frameSlash, frameHyphen,         // pre-scan
                    frameBackslash,                                            // pass 2
                    frameBackslash, frameBar, frameSlash, frameHyphen}));      // main loop
}

struct SameFileCase {
  const char* name;
  std::vector<std::string> arguments;
  bool symbolicLink;  ///< link.pov is made to point at in.zlk
  bool hardLink;      ///< twin.zlk is made a second name of in.zlk
};

TEST(ConversionRun, InputAndOutputNamingOneFileAreRefused) {
  const std::vector<SameFileCase> cases = {
      {"same name", {"/iin.zlk", "/oin.zlk"}, false, false},
      {"dot slash", {"/i./in.zlk", "/oin.zlk"}, false, false},
      {"folder and back", {"/iin.zlk", "/osub/../in.zlk"}, false, false},
      {"symbolic link", {"/iin.zlk", "/olink.pov"}, true, false},
      {"link as input", {"/ilink.pov", "/oin.zlk"}, true, false},
      {"hard link", {"/iin.zlk", "/otwin.zlk"}, false, true},
  };
  for (const SameFileCase& c : cases) {
    TempFolder folder;
    writeFile(folder / "in.zlk", std::string(twoDotFile));
    std::filesystem::create_directory(folder / "sub");
    if (c.symbolicLink) std::filesystem::create_symlink("in.zlk", folder / "link.pov");
    if (c.hardLink) std::filesystem::create_hard_link(folder / "in.zlk", folder / "twin.zlk");
    const ProgramRun run = runZelk(folder.path, c.arguments);
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_EQ(run.console, bannerText() + "ZELK ERR: input and output are the same file\n") << c.name;
    EXPECT_EQ(readFile(folder / "in.zlk"), twoDotFile) << c.name;
  }
}

TEST(ConversionRun, FullDeviceEndsWithTheWriteErrorAndNoClosingLine) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // A small scene fails when the file is closed, a large one while it is
  // being written.
  std::string manyDots;
  for (int i = 0; i < 3000; ++i) manyDots += std::to_string(i) + " 0 0 1\n";
  for (const std::string& dots : {std::string(twoDotFile), manyDots}) {
    TempFolder folder;
    writeFile(folder / "in.zlk", dots);
    const ProgramRun run = runZelk(folder.path, {"/iin.zlk", "/o/dev/full"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.console.starts_with(bannerText() + "\n  Generating output file: /dev/full\n"));
    EXPECT_TRUE(run.console.ends_with("\nZELK ERR: unable to write output file\n"
                                       "/dev/full: No space left on device\n")) << run.console;
    EXPECT_EQ(run.console.find("Done"), std::string::npos);
    EXPECT_EQ(readFile(folder / "in.zlk"), dots);
  }
}

struct StoppedRunCase {
  const char* name;
  std::vector<std::string> options;
  std::string goodLines;      ///< the lines before the failing one
  std::string failingLine;
  std::string message;        ///< the error, or the start of it
  bool messageIsPrefix;
};

// The good lines convert first, into the scene file the failing run would
// replace: that scene must come out of the failing run byte for byte.
TEST(ConversionRun, StoppedRunLeavesThePreviousSceneUntouched) {
  const std::vector<StoppedRunCase> cases = {
      {"missing field", {}, std::string(twoDotFile), "1, 2, 3\n",
       "\nZELK ERR: Ooops, no expression present: []\n", false},
      {"divide by zero in a strand", {"/bs"}, "0 0 0 1\n1 0 0 1\n\n5 0 0 1\n6 0 0 2\n",
       "A = 1 / 0\n", "\nZELK ERR: Ooops, divide by zero: [ / 0]\n", false},
      {"too long to write", {}, "0 0 0 1\n1e150 0 0 1\n", "-1e155 0 0 1\n",
       "\nZELK ERR: Ooops, number out of range: [", true},
      {"overflow in a field", {"/s", "/c1"}, "0 0 0 1\n1 0 0 2\n", "1e300 * 1e300, 0, 0, 1\n",
       "\nZELK ERR: Ooops, number out of range: [", true},
      {"Vivid", {"/v"}, "0 0 0 1\n1 0 0 1\n2 0 0 3\n", "1 2 3\n",
       "\nZELK ERR: Ooops, four numbers needed: [", true},
      {"PolyRay tapered", {"/x"}, "0 0 0 1\n1 0 0 2\n", "(1, 0, 0, 1\n",
       "\nZELK ERR: Ooops, unbalanced parentheses: [1]\n", false},
  };
  for (const StoppedRunCase& c : cases) {
    TempFolder folder;
    std::vector<std::string> arguments = {"/iin.zlk", "/oout.pov"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());

    writeFile(folder / "in.zlk", c.goodLines);
    const ProgramRun cut = runZelk(folder.path, arguments);
    ASSERT_EQ(cut.status, 0) << c.name << cut.console;
    const std::string previous = readFile(folder / "out.pov");
    ASSERT_FALSE(previous.empty()) << c.name;

    // Lines after the failing one are never reached.
    const std::string input = c.goodLines + c.failingLine + "7 0 0 1\n";
    writeFile(folder / "in.zlk", input);
    const ProgramRun run = runZelk(folder.path, arguments);
    EXPECT_EQ(run.status, 1) << c.name;
    const std::string console = withoutSpinner(run.console);
    // The message is followed by where the failing line is.
    const std::string location =
        "in.zlk:" + std::to_string(std::count(c.goodLines.begin(), c.goodLines.end(), '\n') + 1) +
        ": " + c.failingLine.substr(0, c.failingLine.size() - 1) + "\n";
    if (c.messageIsPrefix)
      EXPECT_TRUE(console.starts_with(bannerAndGenerating + c.message)) << c.name << console;
    else
      EXPECT_EQ(console, bannerAndGenerating + c.message + location) << c.name;
    EXPECT_TRUE(console.ends_with("]\n" + location)) << c.name << console;
    EXPECT_EQ(readFile(folder / "out.pov"), previous) << c.name;
    EXPECT_TRUE(entriesStartingWith(folder.path, ".").empty()) << c.name;
    EXPECT_EQ(readFile(folder / "in.zlk"), input) << c.name;
  }
}

TEST(ConversionRun, ErrorBeforeTheFirstDotCreatesNoScene) {
  TempFolder folder;
  writeFile(folder / "in.zlk", "; a comment\n1, 2\n0 0 0 1\n");
  const ProgramRun run = runZelk(folder.path, {"/iin.zlk", "/oout.pov"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(withoutSpinner(run.console),
            bannerAndGenerating + "\nZELK ERR: Ooops, no expression present: []\nin.zlk:2: 1, 2\n");
  EXPECT_FALSE(std::filesystem::exists(folder / "out.pov"));
  EXPECT_TRUE(entriesStartingWith(folder.path, ".").empty());
}

}  // namespace
}  // namespace zelk::testing
