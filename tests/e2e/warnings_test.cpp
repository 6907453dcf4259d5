// The built program's warnings where a line misreads: on the console where
// errors go, also under /^, and the scene and exit status as without them.
#include <gtest/gtest.h>

#include <string>

#include "e2e/e2e_support.h"

namespace zelk::testing {
namespace {

/// `twoDotFile` with text after the second radius, which reads the same.
const std::string misreadFile = "0 0 0 1\n1 0 0 1 x\n";

const std::string warningText =
    "\nZELK WARN: field 4 has \"x\" after its number, ignored\nin.zlk:2: 1 0 0 1 x\n";

/// The spinner of `twoDotConsole`, the warning shown as the main loop reads
/// line 2, before that line's frame; `quiet` leaves out what /^ silences.
std::string consoleWithWarning(const std::string& outputName, bool quiet) {
  std::string text;
  if (!quiet) text += bannerText() + "\n  Generating output file: " + outputName + "\n";
  text += frameBackslash;
  text += frameBar;
  text += frameBackslash;
  text += frameBackslash;
  if (!quiet) text += eraseFrame;
  text += warningText;
  text += frameBackslash;
  if (!quiet) text += std::string(eraseFrame) + "\n  Done. Thank you for using ZELK!\n";
  return text;
}

TEST(Warnings, GoWhereErrorsGoAndLeaveTheSceneAsItReads) {
  TempFolder folder;
  writeFile(folder / "in.zlk", misreadFile);

  const ChildRun piped = runChild(zelkBinary, folder.path, {"/iin.zlk", "/o/dev/stdout"});
  EXPECT_EQ(piped.status, 0);
  EXPECT_EQ(piped.output, twoDotScene());
  EXPECT_EQ(piped.errors, consoleWithWarning("/dev/stdout", false));

  for (bool quiet : {false, true}) {
    std::vector<std::string> arguments = {"/iin.zlk", "/oout.pov"};
    if (quiet) arguments.insert(arguments.begin(), "/^");
    const ProgramRun run = runZelk(folder.path, arguments);
    EXPECT_EQ(run.status, 0) << quiet;
    EXPECT_EQ(run.console, consoleWithWarning("out.pov", quiet)) << quiet;
    EXPECT_EQ(readFile(folder / "out.pov"), twoDotScene()) << quiet;
  }
}

}  // namespace
}  // namespace zelk::testing
