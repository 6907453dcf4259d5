// Peak memory of the built program on inputs that used to make it grow:
// millions of lines without dots in every scene language, the silent
// rehearsal of /p included, and long comment, blank and dot lines. Memory
// stays flat (under 16 MB); a long dot line costs its length once, not once
// per copy.
//
// A child's peak counts the memory of the process it was forked from, so
// these tests never hold an input: each file is written piece by piece.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace zelk::testing {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// The sanitizers' own bookkeeping drowns the figure: the runs are made, and
// their scenes checked, but their peaks are not judged; the inputs are small.
constexpr bool peaksJudged = false;
constexpr std::size_t longLineMegabytes = 4;
constexpr std::size_t lineCount = 200000;
#else
constexpr bool peaksJudged = true;
constexpr std::size_t longLineMegabytes = 64;
constexpr std::size_t lineCount = 8000000;
#endif

/// Memory that does not grow with the input: the program and its buffers.
constexpr long flatPeakKb = 16 * 1024;

/// Text repeated `times` times in a file.
struct Piece {
  std::string text;
  std::size_t times = 1;
};

/// `megabytes` of `c`, for the middle of a long line, in small pieces.
Piece megabytesOf(char c, std::size_t megabytes) { return {std::string(1u << 12, c), megabytes << 8}; }

/// One input written piece by piece, its equivalent in a few short lines,
/// and the bytes of its longest line that must be held.
struct MemoryCase {
  const char* name;
  std::vector<Piece> pieces;
  std::string sameDots;   ///< the same dots and strands in short lines
  std::size_t keptBytes;  ///< bytes of a line that must be held, above the flat peak
};

/// Writes the pieces in blocks of some 64 kB of repeats: millions of
/// writes of a line each cost as much as a fifth of the test.
void writePieces(const std::filesystem::path& path, const std::vector<Piece>& pieces) {
  std::ofstream file(path, std::ios::binary);
  for (const Piece& piece : pieces) {
    const std::size_t fit = (std::size_t{1} << 16) / std::max<std::size_t>(1, piece.text.size());
    const std::size_t repeats = std::max<std::size_t>(1, std::min(fit, piece.times));
    std::string block;
    for (std::size_t i = 0; i < repeats; ++i) block += piece.text;
    for (std::size_t i = 0; i < piece.times / repeats; ++i) file << block;
    for (std::size_t i = 0; i < piece.times % repeats; ++i) file << piece.text;
  }
}

/// A run of the built program from in.zlk to out.scene, the console going
/// to a file.
ChildRun convertInFolder(const TempFolder& folder, const std::vector<std::string>& options) {
  std::vector<std::string> arguments = {"/^", "/iin.zlk", "/oout.scene"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  ChildSetup setup;
  setup.outputTo = folder / "console.txt";
  return runChild(zelkBinary, folder.path, arguments, setup);
}

/// Converts each case with each option set: the scene is the scene of the
/// short equivalent, and the peak stays under 16 MB above the line kept.
void expectFlatMemory(const std::vector<MemoryCase>& cases,
                      const std::vector<std::vector<std::string>>& optionSets) {
  for (const MemoryCase& c : cases) {
    TempFolder folder;
    writePieces(folder / "in.zlk", c.pieces);
    TempFolder shortFolder;
    writeFile(shortFolder / "in.zlk", c.sameDots);
    for (const std::vector<std::string>& options : optionSets) {
      const std::string context =
          std::string(c.name) + " with " + (options.empty() ? std::string("defaults") : options[0]);
      ASSERT_EQ(convertInFolder(shortFolder, options).status, 0) << context;
      const ChildRun run = convertInFolder(folder, options);
      EXPECT_EQ(run.status, 0) << context;
      EXPECT_EQ(readFile(folder / "out.scene"), readFile(shortFolder / "out.scene")) << context;
      const long allowedKb = flatPeakKb + static_cast<long>(c.keptBytes / 1024);
      if (peaksJudged) {
        EXPECT_LT(run.peakMemoryKb, allowedKb) << context;
      }
      ::testing::Test::RecordProperty("peak_kb " + context, std::to_string(run.peakMemoryKb));
    }
  }
}

/// Millions of lines that the look-ahead after a blank line reads past,
/// turning the spinner once a line, also in the silent rehearsal of /p.
std::vector<MemoryCase> runsOfLinesWithoutDots() {
  return {
      {"blank lines at the end", {{"0 0 0 1\n1 0 0 1\n"}, {"\n", lineCount}}, "0 0 0 1\n1 0 0 1\n\n", 0},
      {"comment lines after a blank line", {{"0 0 0 1\n\n"}, {";\n", lineCount}, {"1 0 0 1\n"}},
       "0 0 0 1\n\n1 0 0 1\n", 0},
      {"ZELK 2 comment lines after a blank line",
       {{";zelk 2\n0 0 0 1\n\n"}, {"; c\n", lineCount}, {"1 0 0 1\n"}},
       ";zelk 2\n0 0 0 1\n\n1 0 0 1\n", 0},
  };
}

/// Under /k a second reading runs ahead to the next dot past millions of
/// lines, and back across a blank line of a closed chain.
std::vector<MemoryCase> smoothTubesReadAhead() {
  const std::size_t lines = lineCount / 4;
  return {
      {"comment lines between the dots of a spline",
       {{"0 0 0 1\n2 0 0 1\n"}, {";\n", lines}, {"2 2 0 1\n\n"}, {"; c\n", lines}, {"4 2 1 1\n"}},
       "0 0 0 1\n2 0 0 1\n2 2 0 1\n\n4 2 1 1\n", 0},
  };
}

std::vector<MemoryCase> longBlankAndCommentLines() {
  const std::size_t size = longLineMegabytes;
  const std::string nul(1, '\0');
  return {
      {"long comment line", {{"0 0 0 1\n;"}, megabytesOf('x', size), {"\n1 0 0 1\n"}},
       "0 0 0 1\n1 0 0 1\n", 0},
      {"long comment of blanks", {{"0 0 0 1\n ;"}, megabytesOf(' ', size), {"\r\n1 0 0 1\n"}},
       "0 0 0 1\n1 0 0 1\n", 0},
      {"long blank line", {{"0 0 0 1\n"}, megabytesOf(' ', size), {"\n1 0 0 1\n"}},
       "0 0 0 1\n\n1 0 0 1\n", 0},
      {"long blank last line", {{"0 0 0 1\n1 0 0 1\n"}, megabytesOf('\t', size)},
       "0 0 0 1\n1 0 0 1\n\n", 0},
      {"blanks before a dot", {{"0 0 0 1\n"}, megabytesOf(' ', size), {"1 0 0 1\n"}},
       "0 0 0 1\n1 0 0 1\n", 0},
      {"text after a NUL", {{"0 0 0 1\n1 0 0 1" + nul}, megabytesOf('x', size), {"\n"}},
       "0 0 0 1\n1 0 0 1\n", 0},
      {"ZELK 2 long comment line", {{";zelk 2\n0 0 0 1\n;"}, megabytesOf('x', size), {"\n1 0 0 1\n"}},
       ";zelk 2\n0 0 0 1\n1 0 0 1\n", 0},
      // The mark still chooses the language (2^0.5 is 2 in the 1.0 language).
      {"ZELK 2 mark after long blanks",
       {megabytesOf(' ', size), {";zelk 2\n0, 0, 0, 2^0.5\n1, 0, 0, 1\n"}},
       ";zelk 2\n0, 0, 0, 1.4142135623731\n1, 0, 0, 1\n", 0},
  };
}

/// The assembly keeps the last dot line for its messages, also across the
/// look-ahead of a strand break and in the rehearsal: only what a message
/// shows of it is copied.
std::vector<MemoryCase> longDotLines() {
  const std::size_t size = longLineMegabytes;
  const std::size_t bytes = size << 20;
  return {
      {"long plain dot line", {{"0 0 0 1\n1 0 0 1"}, megabytesOf(' ', size), {"\n\n2 0 0 1\n"}},
       "0 0 0 1\n1 0 0 1\n\n2 0 0 1\n", bytes},
      {"long comma dot line", {{"0 0 0 1\n1, 0, 0, 1"}, megabytesOf(' ', size), {"\n\n2 0 0 1\n"}},
       "0 0 0 1\n1 0 0 1\n\n2 0 0 1\n", bytes},
      {"long last dot line", {{"0 0 0 1\n1 0 0 1"}, megabytesOf(' ', size)}, "0 0 0 1\n1 0 0 1\n", bytes},
  };
}

/// One test's share: one case of a table with one option set, so that
/// ctest runs the slow conversions side by side.
struct MemoryCheck {
  std::string name;
  std::vector<MemoryCase> (*cases)();
  int only;  ///< the case's place in the table
  std::vector<std::string> options;
};

void PrintTo(const MemoryCheck& check, std::ostream* out) { *out << check.name; }

/// The words of an option set in a test's name.
std::string optionsWord(const std::vector<std::string>& options) {
  if (options.empty()) return "defaults";
  std::string word;
  for (const std::string& option : options) {
    if (!word.empty()) word += '_';
    for (char c : option)
      if (c != '/') word += c;
  }
  return word;
}

std::vector<MemoryCheck> memoryChecks() {
  struct Table {
    const char* name;
    std::vector<MemoryCase> (*cases)();
    std::vector<std::vector<std::string>> optionSets;
  };
  const std::vector<Table> tables = {
      {"RunsOfLinesWithoutDotsStayFlat", runsOfLinesWithoutDots,
       {{}, {"/v"}, {"/x"}, {"/p"}, {"/pm"}, {"/w"}, {"/l"}}},
      {"SmoothTubesReadAheadInFlatMemory", smoothTubesReadAhead,
       {{"/k"}, {"/k", "/p", "/c"}, {"/k", "/m", "/g"}}},
      {"LongBlankAndCommentLinesAreNeverHeld", longBlankAndCommentLines, {{}, {"/p"}, {"/m"}}},
      {"ALongDotLineCostsItsLengthOnce", longDotLines, {{}, {"/p"}, {"/m"}}},
  };
  std::vector<MemoryCheck> checks;
  for (const Table& table : tables)
    for (const std::vector<std::string>& options : table.optionSets)
      for (int c = 0; c < static_cast<int>(table.cases().size()); ++c)
        checks.push_back({std::string(table.name) + "_" + optionsWord(options) + "_" +
                              std::to_string(c + 1),
                          table.cases, c, options});
  return checks;
}

class Memory : public ::testing::TestWithParam<MemoryCheck> {};

TEST_P(Memory, StaysFlat) {
  const MemoryCheck& check = GetParam();
  expectFlatMemory({check.cases()[static_cast<std::size_t>(check.only)]}, {check.options});
}

INSTANTIATE_TEST_SUITE_P(Inputs, Memory, ::testing::ValuesIn(memoryChecks()),
                         [](const ::testing::TestParamInfo<MemoryCheck>& info) { return info.param.name; });

}  // namespace
}  // namespace zelk::testing
