// Hostile and broken input through the built program: every case ends with
// its exit status and message, leaves the input as it was, writes no NaN or
// infinity into a scene, and leaves the folder fit for the next good run.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace zelk::testing {
namespace {

namespace fs = std::filesystem;

/// Fixed pseudo-random bytes, the same on every run.
std::string garbage(std::size_t size) {
  std::string bytes;
  std::uint32_t state = 12345;
  for (std::size_t i = 0; i < size; ++i) {
    state = (state * 1103515245u + 12345u) & 0x7fffffffu;
    bytes += static_cast<char>((state >> 16) & 0xffu);
  }
  return bytes;
}

/// A case is run in a fresh folder that holds in.zlk with `input`.
struct BadInputCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string input;
  int status;
  std::string console;   ///< the console without spinner frames, exact or its start
  bool consoleIsPrefix;
  std::optional<std::string> scene;  ///< out.pov as expected, when known
  bool noOutput = false;             ///< out.pov must not be created
  void (*prepare)(const fs::path& folder) = nullptr;
};

/// The quiet run from in.zlk to out.pov, with `more` options after it.
std::vector<std::string> quietRun(std::vector<std::string> more = {}) {
  std::vector<std::string> arguments = {"/^", "/iin.zlk", "/oout.pov"};
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

const std::string oops = "\nZELK ERR: Ooops, ";

std::vector<BadInputCase> badInputCases() {
  const std::string reference(twoDotFile);
  const std::string help = helpScreenText();
  // Each open error names the file as given and the system's reason.
  const auto openInput = [&](const std::string& reason) {
    return help + "ZELK ERR: unable to open input file\n" + reason + "\n";
  };
  const auto openOutput = [&](const std::string& reason) {
    return "ZELK ERR: unable to open output file\n" + reason + "\n" + help;
  };
  const std::string sameFile = "ZELK ERR: input and output are the same file\n";
  const std::string tenMegabytes(10u << 20, ' ');
  const std::string millionParentheses =
      std::string(1000000, '(') + "1" + std::string(1000000, ')') + ", 0, 0, 1\n";
  std::string withNul = "0 0 0 1";
  withNul += '\0';
  withNul += "\x01\x02 9 9 9\n1 0 0 1\n";

  return {
      // The first line of these bytes starts with 0xDC, which starts no
      // token, and holds a comma: its first field is no expression.
      // Its first line has a byte beyond ASCII right before a digit, which
      // is named before the error.
      {"binary garbage", quietRun(), garbage(4096), 1,
       "\nZELK WARN: field 1 has the byte 0xEE before a number, which the 1.0 language does not "
       "read as a sign\nin.zlk:1: ",
       true, ""},
      {"NUL ends the line", quietRun(), withNul, 0, "", false, twoDotScene()},
      {"only NUL bytes", quietRun(), std::string(1000, '\0'), 0, "", false, ""},
      {"CRLF line ends", quietRun(), "0 0 0 1\r\n1 0 0 1\r\n", 0, "", false, twoDotScene()},
      // A lone return is an ordinary character: one line whose radius field
      // is '1', a return and the rest.
      {"lone CR", quietRun(), "0 0 0 1\r1 0 0 1\r", 0,
       "\nZELK WARN: field 4 has \"?1 0 0 1\" after its number, ignored\nin.zlk:1: 0 0 0 1?1 0 0 1\n",
       false, oneDotScene()},
      {"no final line feed", quietRun(), "0 0 0 1\n1 0 0 1", 0, "", false, twoDotScene()},
      {"10 MB line", quietRun(), "0 0 0 1" + tenMegabytes + "\n1 0 0 1\n", 0, "", false,
       twoDotScene()},
      // A byte-order mark is skipped: left in the first field, it would make
      // that field no expression.
      {"byte order mark", quietRun(), "\xEF\xBB\xBF" "0, 0, 0, 1\n1 0 0 1\n", 0, "", false,
       twoDotScene()},
      // Plain numbers are decimal: no hexadecimal, no NaN, no infinity. Each
      // line warns of its first field without a number.
      {"words as plain numbers", quietRun(), "0x1p3 NaN infinity 1\n1 nan INF 1\n", 0,
       "\nZELK WARN: field 2 has no number, read as 0\nin.zlk:1: 0x1p3 NaN infinity 1\n"
       "\nZELK WARN: field 2 has no number, read as 0\nin.zlk:2: 1 nan INF 1\n",
       false, twoDotScene()},
      // In an expression such words are variables, all 0: a longer name
      // warns before a number with text after it.
      {"words in expressions", quietRun(), "nan, inf, 0x10, 1\n1, NaN, Infinity, 1\n", 0,
       "\nZELK WARN: field 1 has the name \"nan\", read as N: only a name's first letter counts\n"
       "in.zlk:1: nan, inf, 0x10, 1\n"
       "\nZELK WARN: field 2 has the name \"NaN\", read as N: only a name's first letter counts\n"
       "in.zlk:2: 1, NaN, Infinity, 1\n",
       false, twoDotScene()},
      {"empty file", {"/iin.zlk", "/oout.pov"}, "", 0,
       bannerText() + "\n  Generating output file: out.pov\n\n     No data found!\n" +
           "\n  Done. Thank you for using ZELK!\n",
       false, ""},
      {"no dot line", quietRun(), "; only\n\n \t \nA = 5\n", 0, "", false, ""},
      {"million nested parentheses", quietRun(), millionParentheses, 1,
       oops + "expression nested too deeply: [", true, ""},
      {"1e999 plain", quietRun(), "1e999 0 0 1\n", 1, oops + "number out of range: [", true, ""},
      {"1e999 in an expression", quietRun(), "0, 1e999, 0, 1\n", 1,
       oops + "number out of range: [", true, ""},
      {"power overflows", quietRun(), "0 0 0 1\n2 ^ 30000, 0, 0, 1\n", 1,
       oops + "number out of range: [", true, std::nullopt},
      {"segment too long", quietRun(), "1e200 0 0 1\n-1e200 0 0 1\n", 1,
       oops + "number out of range: [", true, std::nullopt},
      {"bounding sphere too large", quietRun({"/bs"}), "0 0 0 1e300\n1e300 0 0 1\n", 1,
       oops + "number out of range: [", true, std::nullopt},
      {"tab-separated fields", quietRun(), "1\t2\t3\t4\n", 1,
       "\nZELK WARN: tabs do not separate fields in the 1.0 language; a file whose first line is "
       ";zelk 2 reads them\nin.zlk:1: 1\t2\t3\t4\n" + oops + "four numbers needed: [",
       true, ""},
      {"three plain numbers", quietRun(), "0 0 0 1\n1 2 3\n", 1, oops + "four numbers needed: [",
       true, std::nullopt},
      {"three expressions", quietRun(), "1, 2, 3\n", 1,
       oops + "no expression present: []\nin.zlk:1: 1, 2, 3\n", false, ""},
      {"divide by zero", quietRun(), "0, 0, 1 / 0, 1\n", 1,
       oops + "divide by zero: [ / 0]\nin.zlk:1: 0, 0, 1 / 0, 1\n", false, ""},
      {"unbalanced parentheses", quietRun(), "(1, 0, 0, 1\n", 1,
       oops + "unbalanced parentheses: [1]\nin.zlk:1: (1, 0, 0, 1\n", false, ""},
      // Degenerate segments: no NaN may reach the scene.
      {"same centre, other radius", quietRun(), "0 0 0 1\n0 0 0 2\n", 0, "", false, std::nullopt},
      {"sphere inside sphere", quietRun({"/x"}), "0 0 0 1\n0.5 0 0 3\n", 0, "", false, std::nullopt},
      {"radius zero", quietRun({"/v"}), "0 0 0 0\n0 0 0 0\n1 0 0 0\n", 0, "", false, std::nullopt},
      {"tiny numbers", quietRun({"/bs", "/s"}), "0 0 0 1e-320\n1e-320 0 0 2e-320\n", 0, "", false,
       std::nullopt},
      // A read error names the input as given and the system's reason.
      {"directory as input", {"/iindir", "/oout.pov"}, reference, 1,
       bannerText() + "\n  Generating output file: out.pov\n" +
           "\nError reading input file\nindir: Is a directory\nProgram aborting\n",
       false, "", false, [](const fs::path& folder) { fs::create_directory(folder / "indir"); }},
      {"missing input", {"/^", "/imissing.zlk", "/oout.pov"}, reference, 1,
       openInput("missing.zlk: No such file or directory"), false,
       std::nullopt, true},
      {"output in a missing folder", {"/^", "/iin.zlk", "/onowhere/out.pov"}, reference, 1,
       openOutput("nowhere/out.pov: No such file or directory"), false, std::nullopt, true},
      {"output to a full device", {"/^", "/iin.zlk", "/o/dev/full"}, reference, 1,
       "\nZELK ERR: unable to write output file\n/dev/full: No space left on device\n", false,
       std::nullopt, true},
      {"same file", {"/^", "/iin.zlk", "/oin.zlk"}, reference, 1, sameFile, false, std::nullopt,
       true},
      {"same file through a link", {"/^", "/iin.zlk", "/olink.zlk"}, reference, 1, sameFile, false,
       std::nullopt, true,
       [](const fs::path& folder) { fs::create_symlink("in.zlk", folder / "link.zlk"); }},
      {"same file as ./", {"/^", "/i./in.zlk", "/oin.zlk"}, reference, 1, sameFile, false,
       std::nullopt, true},
      {"input name too long", {"/^", "/i" + std::string(10000, 'a'), "/oout.pov"}, reference, 1,
       openInput(std::string(10000, 'a') + ": File name too long"), false, std::nullopt, true},
      {"output name too long", {"/^", "/iin.zlk", "/o" + std::string(10000, 'b')}, reference, 1,
       openOutput(std::string(10000, 'b') + ": File name too long"), false, std::nullopt, true},
      {"fudge of 10^30", quietRun({"/f1000000000000000000000000000000"}), reference, 0, "", false,
       std::nullopt},
      {"fudge of -10^30 with spheres", quietRun({"/f", "-1000000000000000000000000000000", "/bs"}),
       reference, 0, "", false, std::nullopt},
      {"options repeated", quietRun({"/3", "/3", "/bs", "/bs", "/iin.zlk", "/oout.pov", "/c", "/c",
                                     "/f5", "/f5", "/ta", "/tb"}),
       reference, 0, "", false, std::nullopt},
      {"invalid option", {"/^", "/iin.zlk", "/dx"}, reference, 1,
       help + "ZELK ERR: Invalid option: /dx\n", false, std::nullopt, true},
      {"empty option", {"/iin.zlk", ""}, reference, 1, help + "ZELK ERR: Invalid option: \n", false,
       std::nullopt, true},
      {"two-digit precision", {"/iin.zlk", "/12"}, reference, 1,
       help + "ZELK ERR: Invalid option: /12\n", false, std::nullopt, true},
      {"missing value", {"/iin.zlk", "/oout.pov", "/n"}, reference, 1,
       help + "ZELK ERR: Missing object name\n", false, std::nullopt, true},
      {"conflict", {"/iin.zlk", "/oout.pov", "/co", "/so"}, reference, 1,
       "\nZELK ERR: /so and /co parameters cannot be combined\n", false, std::nullopt, true},
  };
}

/// A good conversion in `folder` after whatever happened there.
void expectGoodRunAfter(const fs::path& folder, const char* name) {
  writeFile(folder / "good.zlk", std::string(twoDotFile));
  const ProgramRun run = runZelk(folder, {"/^", "/igood.zlk", "/ogood.pov"});
  EXPECT_EQ(run.status, 0) << name;
  EXPECT_EQ(readFile(folder / "good.pov"), twoDotScene()) << name;
}

TEST(BadInput, EachCaseEndsAsExpectedAndLeavesTheInputAlone) {
  for (const BadInputCase& c : badInputCases()) {
    if (c.arguments.back() == "/o/dev/full" && !fs::exists("/dev/full")) continue;
    TempFolder folder;
    writeFile(folder / "in.zlk", c.input);
    if (c.prepare) c.prepare(folder.path);

    const ProgramRun run = runZelk(folder.path, c.arguments);
    EXPECT_EQ(run.status, c.status) << c.name;
    const std::string console = withoutSpinner(run.console);
    if (c.consoleIsPrefix) {
      EXPECT_TRUE(console.starts_with(c.console)) << c.name << ": " << console.substr(0, 200);
      // The message ends with its bracket, then the location of the line.
      const std::size_t location = console.rfind("]\nin.zlk:");
      EXPECT_NE(location, std::string::npos) << c.name;
      EXPECT_EQ(console.find('\n', location + 2), console.size() - 1) << c.name;
    } else {
      EXPECT_EQ(console, c.console) << c.name;
    }
    EXPECT_EQ(readFile(folder / "in.zlk"), c.input) << c.name;

    const fs::path output = folder / "out.pov";
    // A failed run creates no scene file and leaves no hidden one.
    if (c.status != 0) {
      EXPECT_FALSE(fs::exists(output)) << c.name;
      EXPECT_TRUE(entriesStartingWith(folder.path, ".").empty()) << c.name;
    }
    if (c.noOutput) {
      EXPECT_FALSE(fs::exists(output)) << c.name;
    }
    if (c.scene) {
      EXPECT_EQ(readFile(output), *c.scene) << c.name;
    }
    if (c.status == 0) {
      EXPECT_TRUE(fs::exists(output)) << c.name;
      EXPECT_FALSE(hasNonFiniteNumber(readFile(output))) << c.name;
    }
    expectGoodRunAfter(folder.path, c.name);
  }
}

TEST(BadInput, NonFiniteNumberSearchTellsNumbersFromWords) {
  EXPECT_TRUE(hasNonFiniteNumber("translate < nan  0.0  0.0>"));
  EXPECT_TRUE(hasNonFiniteNumber("scale <-inf 1 1>"));
  EXPECT_TRUE(hasNonFiniteNumber("radius = -nan; }"));
  EXPECT_TRUE(hasNonFiniteNumber("<1.00, inf, 0.00>"));
  EXPECT_TRUE(hasNonFiniteNumber("rotate\n-nan"));
  EXPECT_FALSE(hasNonFiniteNumber("plane { <-1.00  0.00  0.00>  0.00 inverse } "));
  EXPECT_FALSE(hasNonFiniteNumber("texture { infinite_wood }\n#declare Banana = 1"));
}

/// A file that touches every writer: strands, tapered and straight
/// connectors, expressions and variables.
const std::string richFile =
    "; a little of everything\n"
    "R = 0.25\n"
    "0 0 0 1\n"
    "1.5, 2 * R, -0.75, R * 2\n"
    "3 1 -2 0.5\n"
    "\n"
    "A = 3\n"
    "A, A ^ 2 / 7, -A % 2, 1.125\n"
    "-2 0.3333333333 4 0.9\n"
    "-2 0.3333333333 4 0.9\n";

const std::vector<std::vector<std::string>> richOptions = {
    {}, {"/v"}, {"/x"}, {"/m", "/s", "/bs", "/b", "/f12"}, {"/c", "/c1", "/sc", "/9"},
    {"/so", "/bs"}, {"/co", "/2", "/x"}, {"/d", "/0", "/v"},
};

TEST(BadInput, OutputIsTheSameOnEveryRun) {
  TempFolder folder;
  writeFile(folder / "in.zlk", richFile);
  for (const auto& options : richOptions) {
    std::string scenes[2];
    std::string consoles[2];
    for (int round = 0; round < 2; ++round) {
      const ProgramRun run = runZelk(folder.path, quietRun(options));
      ASSERT_EQ(run.status, 0) << run.console;
      scenes[round] = readFile(folder / "out.pov");
      consoles[round] = run.console;
    }
    EXPECT_FALSE(scenes[0].empty());
    EXPECT_EQ(scenes[0], scenes[1]);
    EXPECT_EQ(consoles[0], consoles[1]);
    EXPECT_FALSE(hasNonFiniteNumber(scenes[0]));
  }
}

}  // namespace
}  // namespace zelk::testing
