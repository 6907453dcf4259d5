/*
 * Checks which output languages insist on a stream whose position can be set, using real streams:
 * a temporary file, a pipe and a file opened in two modes. A helper turns the outcome of each
 * check into text, so acceptance and the exact refusal message are compared the same way.
 */
#include "app/output_checks.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/run_error.h"

namespace zelk {
namespace {

// Only the dialect differs from the default options. A RunError becomes its message; another
// exception type would escape and fail the test.
std::string verdict(OutputDialect dialect, std::FILE* output) {
  RunOptions options;
  options.dialect = dialect;
  try {
    checkOutputSuitsLanguage(options, output);
    return "accepted";
  } catch (const RunError& error) {
    return error.message;
  }
}

TEST(OutputChecks, StlNeedsAnOutputWhosePositionCanBeSet) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  // A pipe cannot seek. The child discards its input, and pclose has to end it, since fclose would
  // not wait for the child.
  std::FILE* pipe = ::popen("cat >/dev/null", "w");
  ASSERT_NE(pipe, nullptr);
  EXPECT_EQ(verdict(OutputDialect::BinaryStl, file), "accepted");
  EXPECT_EQ(verdict(OutputDialect::BinaryStl, pipe), "\nZELK ERR: STL output must be a file\n");
  EXPECT_EQ(verdict(OutputDialect::BinaryGltf, file), "accepted");
  EXPECT_EQ(verdict(OutputDialect::BinaryGltf, pipe), "\nZELK ERR: glTF output must be a file\n");
  EXPECT_EQ(verdict(OutputDialect::BinaryPly, file), "accepted");
  EXPECT_EQ(verdict(OutputDialect::BinaryPly, pipe), "\nZELK ERR: PLY output must be a file\n");
  EXPECT_EQ(verdict(OutputDialect::ThreeMf, file), "accepted");
  EXPECT_EQ(verdict(OutputDialect::ThreeMf, pipe), "\nZELK ERR: 3MF output must be a file\n");
  // Every other language streams.
  for (OutputDialect dialect : {OutputDialect::PovRay, OutputDialect::Vivid, OutputDialect::PolyRay,
                                OutputDialect::PovRay37, OutputDialect::WavefrontObj}) {
    EXPECT_EQ(verdict(dialect, pipe), "accepted");
  }
  ::pclose(pipe);
  std::fclose(file);
}

TEST(OutputChecks, StlRefusesAFileOpenedForAppending) {
  char name[] = "/tmp/zelk-append-XXXXXX";
  const int made = ::mkstemp(name);
  ASSERT_NE(made, -1);
  ::close(made);
  // In append mode each write lands at the end wherever the position was set, so earlier bytes
  // cannot be rewritten. Both streams open the same file, which leaves the mode as the only
  // difference between them.
  std::FILE* appending = std::fopen(name, "ab");
  std::FILE* updating = std::fopen(name, "r+b");
  ASSERT_NE(appending, nullptr);
  ASSERT_NE(updating, nullptr);
  EXPECT_EQ(verdict(OutputDialect::BinaryStl, appending), "\nZELK ERR: STL output must be a file\n");
  EXPECT_EQ(verdict(OutputDialect::BinaryStl, updating), "accepted");
  EXPECT_EQ(verdict(OutputDialect::ThreeMf, appending), "\nZELK ERR: 3MF output must be a file\n");
  EXPECT_EQ(verdict(OutputDialect::ThreeMf, updating), "accepted");
  for (OutputDialect dialect : {OutputDialect::PovRay, OutputDialect::Vivid, OutputDialect::PolyRay,
                                OutputDialect::PovRay37, OutputDialect::WavefrontObj}) {
    EXPECT_EQ(verdict(dialect, appending), "accepted");
  }
  std::fclose(appending);
  std::fclose(updating);
  // Unlike a tmpfile, one made by mkstemp stays on disk until it is removed by name.
  std::remove(name);
}

}  // namespace
}  // namespace zelk
