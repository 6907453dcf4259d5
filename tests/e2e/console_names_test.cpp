// File names and option text reach the console only in the safe form, whole:
// a name made to retitle the terminal and turn it red (ESC, OSC, BEL, CSI as
// C1 bytes) shows as "?" wherever a message names it, and a long name is not
// cut.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/e2e_support.h"

namespace zelk::testing {
namespace {

/// ESC ] 2 ; title BEL (a new window title), ESC [ 31 m (red), CSI as UTF-8
/// and as a lone byte; then a long tail, so that a 200-byte cut would show.
const std::string tail(220, 'n');
const std::string evil = "ev\x1B]2;PWNED\x07\x1B[31m\xC2\x9B\x9Bil" + tail;
const std::string evilShown = "ev?]2;PWNED??[31m???il" + tail;

bool holdsTerminalControls(const std::string& text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0x1B || byte == 0x07 || (byte >= 0x80 && byte <= 0x9F)) return true;
  }
  return false;
}

TEST(ConsoleNames, EveryMessageShowsANameSafelyAndWhole) {
  struct Case {
    const char* what;
    std::function<void(const TempFolder&)> prepare;
    std::vector<std::string> arguments;
    std::string expected;  ///< a part of the console text
  };
  const auto dots = [](const std::string& text) {
    return [text](const TempFolder& folder) { writeFile(folder / evil, text); };
  };
  const std::vector<Case> cases = {
      {"location line of an error", dots("1 2 3 x\n"), {"/i" + evil, "/oout.pov"},
       "\n" + evilShown + ":1: 1 2 3 x\n"},
      {"location line of a warning", dots("1 2 3 4 5\n2 2 2 1\n"), {"/i" + evil, "/oout.pov"},
       "\n" + evilShown + ":1: 1 2 3 4 5\n"},
      {"Generating", dots("0 0 0 1\n"), {"/iin.zlk", "/o" + evil},
       "\n  Generating output file: " + evilShown + "\n"},
      {"input not opened", nullptr, {"/i" + evil},
       "ZELK ERR: unable to open input file\n" + evilShown + ": No such file or directory\n"},
      {"output not opened", nullptr, {"/iin.zlk", "/o" + evil + "/x.pov"},
       "ZELK ERR: unable to open output file\n" + evilShown + "/x.pov: No such file or directory\n"},
      {"read failure",
       [](const TempFolder& folder) { std::filesystem::create_directory(folder / evil); },
       {"/i" + evil, "/oout.pov"},
       "\nError reading input file\n" + evilShown + ": Is a directory\nProgram aborting\n"},
      {"write failure",
       [](const TempFolder& folder) { std::filesystem::create_symlink("/dev/full", folder / evil); },
       {"/iin.zlk", "/o" + evil},
       "\nZELK ERR: unable to write output file\n" + evilShown + ": No space left on device\n"},
      {"endless device",
       [](const TempFolder& folder) { std::filesystem::create_symlink("/dev/zero", folder / evil); },
       {"/i" + evil}, "\nZELK ERR: the input is a device that does not end: " + evilShown + "\n"},
      {"invalid option", nullptr, {"/" + evil}, "ZELK ERR: Invalid option: /" + evilShown + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    writeFile(folder / "in.zlk", "0 0 0 1\n1 0 0 1\n");
    if (c.prepare) c.prepare(folder);
    const ProgramRun run = runZelk(folder.path, c.arguments);
    EXPECT_NE(run.console.find(c.expected), std::string::npos) << run.console;
    EXPECT_FALSE(holdsTerminalControls(run.console)) << run.console;
  }
}

}  // namespace
}  // namespace zelk::testing
