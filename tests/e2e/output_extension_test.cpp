// The output name's extension from the built program: "/o x.glb" alone
// writes glTF, and a language option that disagrees with the name is
// obeyed with one warning.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace zelk::testing {
namespace {

TEST(OutputExtensionRun, TheExtensionChoosesTheMeshLanguage) {
  TempFolder folder;
  writeFile(folder / "dots.zlk", std::string(twoDotFile));
  struct Case {
    std::string name;
    std::vector<std::string> options;  ///< the same language chosen by its option
  };
  // Mixed-case names such as x.STL and x.Glb check that the extension is matched whatever its
  // letter case. An empty option list means the name must lead to the same output as a run without
  // any language option.
  const std::vector<Case> cases = {
      {"x.obj", {"/w"}}, {"x.STL", {"/l"}}, {"x.Glb", {"/g"}}, {"x.ply", {"/y"}}, {"x.3mf", {"/3mf"}},
      {"x.pov", {}},
      {"x.inc", {}},     {"x.txt", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramRun byName = runZelk(folder.path, {"/q", "/i", "dots.zlk", "/o", c.name});
    ASSERT_EQ(byName.status, 0) << byName.console;
    // Under /q a clean run prints nothing, so an empty console also proves that no warning was
    // given about the name.
    EXPECT_EQ(byName.console, "");
    // Each pass overwrites by-option.out, so the comparison has to happen before the next case
    // runs.
    std::vector<std::string> arguments = {"/q", "/i", "dots.zlk", "/o", "by-option.out"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    ASSERT_EQ(runZelk(folder.path, arguments).status, 0);
    EXPECT_EQ(readFile(folder / c.name), readFile(folder / "by-option.out"));
  }
  // Equal pairs alone would also pass if both runs wrote the same wrong language, so two results
  // are checked against known content.
  EXPECT_TRUE(readFile(folder / "x.Glb").starts_with("glTF"));
  EXPECT_EQ(readFile(folder / "x.pov"), twoDotScene());
}

TEST(OutputExtensionRun, ALanguageOptionWinsAndWarnsOnceOfTheName) {
  TempFolder folder;
  writeFile(folder / "dots.zlk", std::string(twoDotFile));
  const ProgramRun run = runZelk(folder.path, {"/l", "/i", "dots.zlk", "/o", "x.glb"});
  ASSERT_EQ(run.status, 0) << run.console;
  const std::string warning =
      "\nZELK WARN: the output name \"x.glb\" has the extension of binary glTF, but binary STL "
      "is written\n";
  // Comparing the whole console, not searching it, is what proves the warning comes once, between
  // the banner and the progress line.
  const std::string console = withoutSpinner(run.console);
  EXPECT_EQ(console, bannerText() + warning + "\n  Generating output file: x.glb\n" +
                         "\n  Done. Thank you for using ZELK!\n");
  ASSERT_EQ(runZelk(folder.path, {"/q", "/l", "/i", "dots.zlk", "/o", "x.stl"}).status, 0);
  // The bytes under the .glb name equal those of a run whose name and option agree.
  EXPECT_EQ(readFile(folder / "x.glb"), readFile(folder / "x.stl"));
  // Warnings show under /q, and where errors go.
  const ProgramRun quiet = runZelk(folder.path, {"/q", "/w", "/i", "dots.zlk", "/o", "x.ply"});
  EXPECT_EQ(quiet.console,
            "\nZELK WARN: the output name \"x.ply\" has the extension of binary PLY, but Wavefront "
            "OBJ is written\n");
}

}  // namespace
}  // namespace zelk::testing
