// The built program with pipes and standard descriptors: /i - and /o -, the
// console on standard error while the scene goes to standard output,
// closed pipes, and closed descriptors at the start.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace zelk::testing {
namespace {

namespace fs = std::filesystem;

/// A dot file of `count` dot lines larger than any pipe's buffer: a helix
/// whose radius steps every fourth dot, a comment every 50 dots, a dot in
/// expression form every 100 and a blank line every 500.
std::string generatedDots(int count) {
  std::string text = "; generated\nS = 0.25\n";
  for (int i = 0; i < count; ++i) {
    if (i % 500 == 499) text += "\n";
    if (i % 50 == 49) text += "; dot " + std::to_string(i) + "\n";
    const std::string radius = (i / 4) % 2 ? "0.5" : "0.75";
    if (i % 100 == 99) {
      text += std::to_string(i) + " * S, 2, -1, " + radius + "\n";
    } else {
      text += std::to_string(i % 17) + "." + std::to_string(i % 10) + " " + std::to_string(i / 10) +
              " -" + std::to_string(i % 5) + " " + radius + "\n";
    }
  }
  return text;
}

/// `text` with the first `from` replaced by `to`.
std::string replacedOnce(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(Pipes, DotsPipedThroughGiveTheSceneAndConsoleOfFiles) {
  TempFolder folder;
  const std::string dots = generatedDots(20000);
  writeFile(folder / "in.zlk", dots);
  for (const std::vector<std::string>& options :
       std::vector<std::vector<std::string>>{{}, {"/m", "/b", "/s"}, {"/v", "/c"}}) {
    std::vector<std::string> files = {"/iin.zlk", "/oout.pov"};
    files.insert(files.end(), options.begin(), options.end());
    const ChildRun fromFiles = runChild(zelkBinary, folder.path, files);
    ASSERT_EQ(fromFiles.status, 0) << fromFiles.errors;
    const std::string scene = readFile(folder / "out.pov");
    ASSERT_GT(scene.size(), 1000000u);

    struct Names {
      std::string input, output;
    };
    for (const Names& names : {Names{"-", "-"}, Names{"/dev/stdin", "/dev/stdout"}}) {
      std::vector<std::string> piped = {"/i", names.input, "/o", names.output};
      piped.insert(piped.end(), options.begin(), options.end());
      ChildSetup setup;
      setup.standardInput = dots;
      const ChildRun run = runChild(zelkBinary, folder.path, piped, setup);
      EXPECT_EQ(run.status, 0) << names.input;
      EXPECT_TRUE(run.output == scene) << names.input << ": the piped scene differs";
      // Spinner frames and all, the console is the files' one, on standard error.
      EXPECT_TRUE(run.errors == replacedOnce(fromFiles.output, "file: out.pov\n",
                                             "file: " + names.output + "\n"))
          << names.input << ": the console differs";
    }
  }
}

TEST(Pipes, SceneOnStandardOutputHoldsNothingElse) {
  TempFolder folder;
  writeFile(folder / "in.zlk", std::string(twoDotFile));
  const ChildRun piped = runChild(zelkBinary, folder.path, {"/iin.zlk", "/o/dev/stdout"});
  EXPECT_EQ(piped.status, 0);
  EXPECT_EQ(piped.output, twoDotScene());
  EXPECT_EQ(piped.errors, twoDotConsole("/dev/stdout"));

  // Descriptor 1 on a regular file: the scene goes through it, at its end,
  // and the file is not emptied or replaced.
  writeFile(folder / "captured.txt", "before\n");
  ChildSetup setup;
  setup.outputTo = folder / "captured.txt";
  for (const char* name : {"/o/dev/stdout", "/ocaptured.txt"}) {
    const ChildRun run = runChild(zelkBinary, folder.path, {"/iin.zlk", name}, setup);
    EXPECT_EQ(run.status, 0) << name;
    EXPECT_EQ(run.errors, twoDotConsole(name + 2)) << name;
  }
  EXPECT_EQ(readFile(folder / "captured.txt"), "before\n" + twoDotScene() + twoDotScene());
  EXPECT_TRUE(entriesStartingWith(folder.path, ".").empty());
}

TEST(Pipes, StandardInputFromAFileIsReadInPlaceAndGuardedAsAFile) {
  TempFolder folder;
  writeFile(folder / "in.zlk", std::string(twoDotFile));
  ChildSetup fromFile;
  fromFile.inputFrom = folder / "in.zlk";
  const ChildRun run = runChild(zelkBinary, folder.path, {"/^", "/i", "-", "/oout.pov"}, fromFile);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(readFile(folder / "out.pov"), twoDotScene());

  // Standard input or output on the other file of the run is the same file.
  const std::string sameFile = "ZELK ERR: input and output are the same file\n";
  ChildSetup fromScene;
  fromScene.inputFrom = folder / "out.pov";
  const ChildRun intoItself = runChild(zelkBinary, folder.path, {"/^", "/i-", "/oout.pov"}, fromScene);
  EXPECT_EQ(intoItself.status, 1);
  EXPECT_EQ(intoItself.output, sameFile);
  EXPECT_EQ(readFile(folder / "out.pov"), twoDotScene());
  ChildSetup ontoInput;
  ontoInput.outputTo = folder / "in.zlk";
  const ChildRun appending = runChild(zelkBinary, folder.path, {"/^", "/iin.zlk", "/o-"}, ontoInput);
  EXPECT_EQ(appending.status, 1);
  EXPECT_EQ(appending.errors, sameFile);
  EXPECT_EQ(readFile(folder / "in.zlk"), twoDotFile);
}

TEST(Pipes, ClosedConsoleChangesNeitherSceneNorStatus) {
  TempFolder folder;
  std::string dots;
  for (int i = 0; i < 3000; ++i) dots += std::to_string(i) + " 0 0 1\n";
  writeFile(folder / "in.zlk", dots);
  const ChildRun reference = runChild(zelkBinary, folder.path, {"/iin.zlk", "/oref.pov"});
  ASSERT_EQ(reference.status, 0);
  ChildSetup closed;
  closed.outputPipeClosed = true;
  const ChildRun run = runChild(zelkBinary, folder.path, {"/iin.zlk", "/oout.pov"}, closed);
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(readFile(folder / "out.pov"), readFile(folder / "ref.pov"));
}

TEST(Pipes, SceneIntoAClosedPipeIsAWriteError) {
  TempFolder folder;
  writeFile(folder / "in.zlk", std::string(twoDotFile));
  ChildSetup closed;
  closed.outputPipeClosed = true;
  const ChildRun run = runChild(zelkBinary, folder.path, {"/iin.zlk", "/o-"}, closed);
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.errors.ends_with("\nZELK ERR: unable to write output file\n-: Broken pipe\n"))
      << run.errors;
  EXPECT_EQ(run.errors.find("Done"), std::string::npos);
}

TEST(Pipes, ClosedStandardDescriptorsPutNothingIntoTheScene) {
  TempFolder folder;
  writeFile(folder / "in.zlk", std::string(twoDotFile));
  ChildSetup closed;
  closed.standardDescriptorsClosed = true;
  const ChildRun run = runChild(zelkBinary, folder.path, {"/iin.zlk", "/oout.pov"}, closed);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(readFile(folder / "out.pov"), twoDotScene());
  // Standard input is empty then: no data, an empty scene, success.
  const ChildRun fromNothing = runChild(zelkBinary, folder.path, {"/i-", "/oempty.pov"}, closed);
  EXPECT_EQ(fromNothing.status, 0);
  EXPECT_TRUE(fs::exists(folder / "empty.pov"));
  EXPECT_EQ(readFile(folder / "empty.pov"), "");
}

TEST(Pipes, InputThatCannotBeCopiedNamesTheTemporaryFolder) {
  TempFolder folder;
  writeFile(folder / "out.pov", "yesterday's scene\n");
  const std::string copyError =
      "\nZELK ERR: unable to copy the input into the temporary folder (TMPDIR)\n";
  ChildSetup setup;
  setup.standardInput = std::string(twoDotFile);
  const std::string absent = (folder / "absent").string();
  setup.environment = {"TMPDIR=" + absent};
  const ChildRun run = runChild(zelkBinary, folder.path, {"/i-", "/oout.pov"}, setup);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, bannerText() + "\n  Generating output file: out.pov\n" + copyError +
                            absent + ": No such file or directory\n");
  EXPECT_EQ(readFile(folder / "out.pov"), "yesterday's scene\n");
  EXPECT_TRUE(entriesStartingWith(folder.path, ".").empty());

  // A copy that fails in the middle, as on a full disk: a file size limit.
  fs::create_directory(folder / "spare");
  const std::string spare = (folder / "spare").string();
  std::string manyDots;
  for (int i = 0; i < 3000; ++i) manyDots += std::to_string(i) + " 0 0 1\n";
  ChildSetup limited;
  limited.standardInput = manyDots;
  limited.fileSizeLimit = 4096;
  limited.environment = {"TMPDIR=" + spare};
  const ChildRun cut = runChild(zelkBinary, folder.path, {"/^", "/i-", "/oout.pov"}, limited);
  EXPECT_EQ(cut.status, 1);
  EXPECT_EQ(cut.output, copyError + spare + ": File too large\n");
  EXPECT_EQ(readFile(folder / "out.pov"), "yesterday's scene\n");
  EXPECT_TRUE(entriesStartingWith(folder.path, ".").empty());
  EXPECT_TRUE(fs::is_empty(folder / "spare"));

  // Standard input that cannot be read is the input's fault, named "-".
  fs::create_directory(folder / "adir");
  ChildSetup fromFolder;
  fromFolder.inputFrom = folder / "adir";
  fromFolder.environment = {"TMPDIR=" + spare};
  const ChildRun unreadable = runChild(zelkBinary, folder.path, {"/^", "/i-", "/oout.pov"}, fromFolder);
  EXPECT_EQ(unreadable.status, 1);
  EXPECT_EQ(unreadable.output, "\nError reading input file\n-: Is a directory\nProgram aborting\n");
  EXPECT_EQ(readFile(folder / "out.pov"), "yesterday's scene\n");

  // With a folder that exists, the copy goes there and leaves nothing.
  setup.environment = {"TMPDIR=" + spare};
  const ChildRun copied = runChild(zelkBinary, folder.path, {"/^", "/i-", "/oout.pov"}, setup);
  EXPECT_EQ(copied.status, 0);
  EXPECT_EQ(readFile(folder / "out.pov"), twoDotScene());
  EXPECT_TRUE(fs::is_empty(folder / "spare"));
}

}  // namespace
}  // namespace zelk::testing
