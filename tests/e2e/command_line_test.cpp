// The command line as the user meets it: the help screen, the refusals and
// their console texts, the file opening errors and the quiet option.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace zelk::testing {
namespace {

// The help test finds the end of the banner by the first place this line occurs, so the box must
// open with it and the banner must not contain it.
const std::string firstBoxLine =
    ": ------------------------------------------------------------------------- :";
// The console must end with this as a whole line and one line feed, so text printed after the box
// makes the help test fail.
const std::string lastBoxLine =
    ": more      : man zelk: ZELK 2 language, /^, /i - and /o -, --version       :";

TEST(CommandLineRun, NoArgumentsShowTheHelpScreenAndSucceed) {
  TempFolder folder;
  const ProgramRun run = runZelk(folder.path, {});
  EXPECT_EQ(run.status, 0);
  const std::string& text = run.console;
  ASSERT_TRUE(text.starts_with("\n  Zelkon [ZELK] 2.3\n  ")) << text;
  // The banner has three lines, each brought by its line feed, and ends with
  // one; the box follows at once.
  std::size_t boxStart = text.find(firstBoxLine);
  // This has to stop the test: with no box found, the later substr from boxStart would throw
  // std::out_of_range.
  ASSERT_NE(boxStart, std::string::npos);
  const std::string banner = text.substr(0, boxStart);
  // Three line feeds lead the lines and one closes the last, which makes 4; a blank line between
  // banner and box would make it 5.
  EXPECT_EQ(std::count(banner.begin(), banner.end(), '\n'), 4) << banner;
  EXPECT_TRUE(banner.ends_with("\n"));
  EXPECT_TRUE(text.ends_with("\n" + lastBoxLine + "\n")) << text;

  // 30 lines of 77 characters; the fudge line shows its percent sign once.
  const std::string box = text.substr(boxStart, text.size() - boxStart - 1);
  std::size_t lines = 0;
  // Each pass takes one line and moves begin past its line feed. For the last line end is
  // box.size(), so begin becomes box.size() + 1 and the loop stops. The final line feed was cut
  // from box beforehand: with it, begin would stop at box.size() once and an empty line would be
  // counted.
  for (std::size_t begin = 0; begin <= box.size(); ++lines) {
    std::size_t end = box.find('\n', begin);
    if (end == std::string::npos) end = box.size();
    const std::string line = box.substr(begin, end - begin);
    EXPECT_EQ(line.size(), 77u) << line;
    EXPECT_TRUE(line.starts_with(": ") && line.ends_with(" :")) << line;
    begin = end + 1;
  }
  EXPECT_EQ(lines, 31u);
  EXPECT_NE(box.find("default = 0 % of primary bound value  :"), std::string::npos);
  // This catches files that the run leaves in its folder, such as a scene created before the
  // arguments were looked at.
  EXPECT_TRUE(std::filesystem::is_empty(folder.path)) << "no file may be opened";
}

// Arguments act from left to right, and the first one that ends the run decides its status and
// text. So "--version" before "/j" succeeds, while "/j" before "--help" fails with status 1.
TEST(CommandLineRun, HelpAndVersionRequestsAnswerAndSucceed) {
  TempFolder folder;
  // With an input file present, the missing ZELK.POV checked below is not merely the result of an
  // empty folder.
  writeFile(folder / "ZELK.ZLK", std::string(twoDotFile));
  // "/c" and "/m" conflict, yet a help request after them still succeeds, so the request is
  // answered before conflicts are checked. In the last entry "/h" comes before the bad "/dx",
  // in.zlk does not exist in this folder, and "/^" does not silence the help screen.
  const std::vector<std::vector<std::string>> helpRequests = {
      {"--help"}, {"/h"}, {"-H"}, {"?"}, {"/c", "/m", "-?"}, {"/^", "/iin.zlk", "/h", "/dx"}};
  for (const auto& arguments : helpRequests) {
    const ProgramRun run = runZelk(folder.path, arguments);
    EXPECT_EQ(run.status, 0) << arguments.back();
    EXPECT_EQ(run.console, helpScreenText()) << arguments.back();
  }
  const ProgramRun version = runZelk(folder.path, {"/v", "--version", "/j"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.console, "ZELK 2.3  (c) 2026 the ZELK developers\n");
  // Nothing was converted.
  EXPECT_FALSE(std::filesystem::exists(folder / "ZELK.POV"));
  // A bad argument before a request still fails first.
  const ProgramRun refused = runZelk(folder.path, {"/j", "--help"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.console, helpScreenText() + "ZELK ERR: Invalid option: /j\n");
}

// There is no field for the status because every case must end with 1. The console is compared as
// a whole: the help screen, if wanted, and then the message, with nothing before or between.
struct BadCommandLine {
  std::vector<std::string> arguments;
  bool helpScreenFirst;  ///< the help screen comes before the message
  std::string message;   ///< what the console ends with
};

// Refusals come in two kinds. An unknown option or a missing value is met while the arguments are
// read and shows the help screen first. A bad number or a conflict shows its message alone, after
// a line feed. Neither kind prints the banner by itself, though most cases do not ask for quiet.
TEST(CommandLineRun, BadCommandLinesAreRefusedWithTheirMessages) {
  // Cases with two faults fix which one is reported. "/dx" wins over the "/t" without a value
  // behind it. The conflict of "/m" and "/c" is named before that of "/so" and "/co", even when it
  // stands last in the arguments, and the mesh resolution is named before the spline tolerance.
  const std::vector<BadCommandLine> cases = {
      {{"/dx"}, true, "ZELK ERR: Invalid option: /dx\n"},
      {{"/vx"}, true, "ZELK ERR: Invalid option: /vx\n"},
      {{"/^x"}, true, "ZELK ERR: Invalid option: /^x\n"},
      {{"/c2"}, true, "ZELK ERR: Invalid option: /c2\n"},
      {{"-Sx"}, true, "ZELK ERR: Invalid option: -Sx\n"},
      {{"/"}, true, "ZELK ERR: Invalid option: /\n"},
      {{""}, true, "ZELK ERR: Invalid option: \n"},
      {{"/12"}, true, "ZELK ERR: Invalid option: /12\n"},
      {{"/5x"}, true, "ZELK ERR: Invalid option: /5x\n"},
      {{"/#"}, true, "ZELK ERR: Invalid option: /#\n"},
      {{"--bs"}, true, "ZELK ERR: Invalid option: --bs\n"},
      {{"/J"}, true, "ZELK ERR: Invalid option: /J\n"},
      // The first bad argument ends the run before the conflict checks.
      {{"/c", "/m", "/j"}, true, "ZELK ERR: Invalid option: /j\n"},
      {{"/dx", "/t"}, true, "ZELK ERR: Invalid option: /dx\n"},
      {{"/^", "/dx"}, true, "ZELK ERR: Invalid option: /dx\n"},
      {{"/i"}, true, "ZELK ERR: Missing input filename\n"},
      {{"/v", "/o"}, true, "ZELK ERR: Missing output filename\n"},
      {{"/N"}, true, "ZELK ERR: Missing object name\n"},
      {{"/iDOTS", "/t"}, true, "ZELK ERR: Missing texture name\n"},
      {{"-f"}, true, "ZELK ERR: Missing fudge value\n"},
      {{"/l", "/r"}, true, "ZELK ERR: Missing mesh resolution\n"},
      // A bad resolution stops the run before the banner, without the help screen.
      {{"/w", "/r-5"}, false, "\nZELK ERR: mesh resolution must be 3 to 1000\n"},
      {{"/r1001"}, false, "\nZELK ERR: mesh resolution must be 3 to 1000\n"},
      {{"/c", "/m"}, false, "\nZELK ERR: /m and /c parameters cannot be combined\n"},
      {{"/so", "/co"}, false, "\nZELK ERR: /so and /co parameters cannot be combined\n"},
      {{"/co", "/so", "/m", "/c"}, false, "\nZELK ERR: /m and /c parameters cannot be combined\n"},
      {{"/k0"}, false, "\nZELK ERR: the spline tolerance of /k must be a positive number\n"},
      {{"/p", "/k-0.1"}, false, "\nZELK ERR: the spline tolerance of /k must be a positive number\n"},
      {{"/k1e400", "/r2"}, false, "\nZELK ERR: mesh resolution must be 3 to 1000\n"},
  };
  const std::string help = helpScreenText();
  for (const BadCommandLine& c : cases) {
    // Each case gets its own folder, so a ZELK.POV left by one case cannot make the next one fail.
    TempFolder folder;
    writeFile(folder / "ZELK.ZLK", std::string(twoDotFile));
    const ProgramRun run = runZelk(folder.path, c.arguments);
    // The count tells apart cases that start alike: "/c (3)" is the one ending in "/j", and "/c
    // (2)" is the plain conflict.
    const std::string label = c.arguments.front() + " (" + std::to_string(c.arguments.size()) + ")";
    EXPECT_EQ(run.status, 1) << label;
    EXPECT_EQ(run.console, (c.helpScreenFirst ? help : std::string()) + c.message) << label;
    EXPECT_FALSE(std::filesystem::exists(folder / "ZELK.POV")) << label;
  }
}

TEST(CommandLineRun, MissingInputFileShowsTheHelpScreenAndTouchesNoOutput) {
  TempFolder folder;
  // An output opened for writing before the input was found would lose this text.
  writeFile(folder / "old.pov", "kept");
  const ProgramRun run = runZelk(folder.path, {"/inothere.zlk", "/oold.pov"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.console, bannerText() + helpScreenText() + "ZELK ERR: unable to open input file\n" +
                             "nothere.zlk: No such file or directory\n");
  EXPECT_EQ(readFile(folder / "old.pov"), "kept");

  // '/i' takes the next argument whatever it is: the input is named '/o'.
  const ProgramRun named = runZelk(folder.path, {"/i", "/o"});
  EXPECT_EQ(named.status, 1);
  EXPECT_EQ(named.console, bannerText() + helpScreenText() + "ZELK ERR: unable to open input file\n" +
                               "/o: No such file or directory\n");
  // Since "/o" was used up as the input's name, no output was named, so the default output name is
  // the one to look for.
  EXPECT_FALSE(std::filesystem::exists(folder / "ZELK.POV"));
}

// The order is the reverse of that for a missing input: here the message comes first and the help
// screen last.
TEST(CommandLineRun, UnwritableOutputGivesItsMessageBeforeTheHelpScreen) {
  TempFolder folder;
  writeFile(folder / "in.zlk", std::string(twoDotFile));
  const ProgramRun run = runZelk(folder.path, {"/iin.zlk", "/omissing/out.pov"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.console, bannerText() + "ZELK ERR: unable to open output file\n" +
                             "missing/out.pov: No such file or directory\n" + helpScreenText());
  EXPECT_EQ(readFile(folder / "in.zlk"), twoDotFile);
}

TEST(CommandLineRun, QuietSilencesOnlyBannerAndProgressLines) {
  TempFolder folder;
  writeFile(folder / "in.zlk", std::string(twoDotFile));

  // Success: nothing but the spinner frames, never erased.
  const ProgramRun done = runZelk(folder.path, {"/^", "/iin.zlk", "/oout.pov"});
  EXPECT_EQ(done.status, 0);
  std::string frames;
  // The frames are compared in number and order, so this list depends on the content of twoDotFile
  // as well as on the spinner.
  for (std::string_view frame : {frameBackslash, frameBar, frameBackslash, frameBackslash, frameBackslash})
    frames += frame;
  EXPECT_EQ(done.console, frames);
  EXPECT_EQ(readFile(folder / "out.pov"), twoDotScene());

  // Errors and the help screen, with its banner, still show.
  struct QuietCase {
    std::vector<std::string> arguments;
    std::string console;
  };
  // The first two cases differ from the same errors without "/^" only by the missing bannerText()
  // in front.
  const std::vector<QuietCase> cases = {
      {{"/^", "/inothere.zlk"},
       helpScreenText() + "ZELK ERR: unable to open input file\nnothere.zlk: No such file or directory\n"},
      {{"/iin.zlk", "/^", "/omissing/out.pov"},
       "ZELK ERR: unable to open output file\nmissing/out.pov: No such file or directory\n" +
           helpScreenText()},
      {{"/^", "/bx"}, helpScreenText() + "ZELK ERR: Invalid option: /bx\n"},
      {{"/^", "/c", "/m"}, "\nZELK ERR: /m and /c parameters cannot be combined\n"},
  };
  for (const QuietCase& c : cases) {
    const ProgramRun run = runZelk(folder.path, c.arguments);
    // The label is the second argument because "/^" is mostly the first, so each case needs at
    // least two arguments.
    EXPECT_EQ(run.status, 1) << c.arguments[1];
    EXPECT_EQ(run.console, c.console) << c.arguments[1];
  }
}

// /q leaves the console to warnings and errors: no banner, no spinner, no
// "Generating", closing or "No data found" line, no option summary after a
// file that cannot be opened; a bad option still shows the summary.
TEST(CommandLineRun, QuietConsoleShowsOnlyWarningsAndErrors) {
  TempFolder folder;
  writeFile(folder / "in.zlk", std::string(twoDotFile));
  writeFile(folder / "empty.zlk", "; nothing\n");
  // The second field is the letter O, not a zero. It is read as 0 with a warning, and the run
  // still ends with status 0.
  writeFile(folder / "warns.zlk", "0 0 0 1\n1 O 0 1\n");
  struct QuietCase {
    std::vector<std::string> arguments;
    int status;
    std::string console;
  };
  // "/q" works in any position and in either case, and adding "/^" does not bring the spinner
  // back. Text after the letter is refused, as "/qx" shows.
  const std::vector<QuietCase> cases = {
      {{"/q", "/iin.zlk", "/oout.pov"}, 0, ""},
      {{"-Q", "/iin.zlk", "/oout.pov", "/^"}, 0, ""},
      {{"/q", "/iempty.zlk", "/onone.pov"}, 0, ""},
      {{"/iwarns.zlk", "/q", "/owarns.pov"},
       0,
       "\nZELK WARN: field 2 has no number, read as 0\nwarns.zlk:2: 1 O 0 1\n"},
      {{"/q", "/inothere.zlk"}, 1,
       "ZELK ERR: unable to open input file\nnothere.zlk: No such file or directory\n"},
      {{"/iin.zlk", "/q", "/omissing/out.pov"}, 1,
       "ZELK ERR: unable to open output file\nmissing/out.pov: No such file or directory\n"},
      {{"/q", "/bx"}, 1, helpScreenText() + "ZELK ERR: Invalid option: /bx\n"},
      {{"/qx"}, 1, helpScreenText() + "ZELK ERR: Invalid option: /qx\n"},
  };
  for (const QuietCase& c : cases) {
    // Adds the case's last argument to the report of any check that fails in this pass.
    SCOPED_TRACE(c.arguments.back());
    const ProgramRun run = runZelk(folder.path, c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.console, c.console);
  }
  // The first two cases both write out.pov, so this reads the scene of the second. A new case that
  // writes another input's scene to that name would break the check.
  EXPECT_EQ(readFile(folder / "out.pov"), twoDotScene());
  // The scene is the one of /^.
  ASSERT_EQ(runZelk(folder.path, {"/^", "/iin.zlk", "/oquiet.pov"}).status, 0);
  EXPECT_EQ(readFile(folder / "quiet.pov"), twoDotScene());
}

TEST(CommandLineRun, SpellingsOfAnOptionGiveTheSameScene) {
  TempFolder folder;
  writeFile(folder / "in.zlk", "0 0 0 1\n1 2 3 1\n");
  // Each call overwrites out.pov and returns its text, so scenes from several calls can be
  // compared. The status check is an EXPECT because gtest's ASSERT macros need a function that
  // returns void.
  const auto sceneWith = [&](const std::vector<std::string>& options) {
    std::vector<std::string> arguments = {"/iin.zlk", "/oout.pov", "/^"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const ProgramRun run = runZelk(folder.path, arguments);
    EXPECT_EQ(run.status, 0);
    return readFile(folder / "out.pov");
  };
  const std::string sphereBounds = sceneWith({"/bs"});
  // If "/bs" changed nothing in the scene, the loop below would also pass for spellings that are
  // ignored.
  ASSERT_NE(sphereBounds, sceneWith({}));
  // This option is matched loosely: it is accepted without its slash and with text after it,
  // unlike "/vx" or "/c2", which are refused.
  for (const auto& spelling : {"/BS", "-bs", "/bS", "bs", "/bsx"})
    EXPECT_EQ(sceneWith({spelling}), sphereBounds) << spelling;
  // The last dialect and precision win; flags are never cleared.
  EXPECT_EQ(sceneWith({"/v", "/x"}), sceneWith({"/x"}));
  // "/v" replaces "/x" and "/4" replaces "/2", so nothing of the earlier choices may remain in the
  // scene.
  EXPECT_EQ(sceneWith({"/x", "/v", "/2", "/4"}), sceneWith({"/v", "/4"}));
  // If a second "/bs" switched the flag back off, the two scenes would differ; the swapped order
  // shows that the flags do not depend on their sequence.
  EXPECT_EQ(sceneWith({"/bs", "/bs", "/s"}), sceneWith({"/s", "/bs"}));
  // Without /o the scene goes to ZELK.POV, whatever the dialect.
  const ProgramRun vivid = runZelk(folder.path, {"/iin.zlk", "/v", "/^"});
  EXPECT_EQ(vivid.status, 0);
  EXPECT_EQ(readFile(folder / "ZELK.POV"), sceneWith({"/v"}));
}

}  // namespace
}  // namespace zelk::testing
