// A FIFO as the output of a language that writes its counts over
// placeholders is refused before it is opened: opening it would wait for a
// reader, for ever if none comes. The run is given a deadline of its own, so
// that a run that waits fails here instead of hanging the suite.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "e2e/e2e_support.h"

namespace zelk::testing {
namespace {

TEST(FifoOutput, ALanguageThatPatchesCountsRefusesAFifoWithNoReader) {
  struct Case {
    const char* option;
    const char* message;
  };
  const Case cases[] = {
      {"/l", "\nZELK ERR: STL output must be a file\n"},
      {"/g", "\nZELK ERR: glTF output must be a file\n"},
      {"/y", "\nZELK ERR: PLY output must be a file\n"},
      {"/3mf", "\nZELK ERR: 3MF output must be a file\n"},
  };
  TempFolder folder;
  writeFile(folder / "ZELK.ZLK", std::string(twoDotFile));
  ASSERT_EQ(::mkfifo((folder / "scene.fifo").c_str(), 0600), 0);
  // A link to it is looked through too.
  std::filesystem::create_symlink("scene.fifo", folder / "link.fifo");
  for (const Case& c : cases) {
    for (const char* name : {"scene.fifo", "link.fifo"}) {
      SCOPED_TRACE(std::string(c.option) + " " + name);
      const std::filesystem::path console = folder / "console.txt";
      std::filesystem::remove(console);
      ChildSetup setup;
      setup.outputTo = console;
      const pid_t child = startChild(zelkBinary, folder.path, {c.option, "/o", name}, setup);
      ASSERT_GT(child, 0);
      bool timedOut = false;
      const ChildRun run = awaitChildWithin(child, std::chrono::seconds(5), timedOut);
      ASSERT_FALSE(timedOut) << "the run waited for a reader of the FIFO";
      EXPECT_EQ(run.status, 1);
      const std::string text = readFile(console);
      EXPECT_TRUE(text.ends_with(c.message)) << text;
      EXPECT_EQ(text.find("Generating"), std::string::npos) << "refused before it began";
    }
  }
}

}  // namespace
}  // namespace zelk::testing
