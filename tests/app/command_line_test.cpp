#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "app/console_texts.h"
#include "core/run_error.h"

namespace zelk {
namespace {

using Arguments = std::vector<std::string>;

/// Every field in one line, so that a case shows at a glance which setting
/// went wrong, and a stray side effect on another field is caught too. The
/// choice of merge is shown where it counts, in POV-Ray 3.7 output. The
/// fudge value is written with 17 digits, which tells any two doubles apart.
std::string describe(const RunOptions& o) {
  char fudge[64];
  std::snprintf(fudge, sizeof fudge, "%.17g", o.fudgePercent);
  std::string text = "i=[" + o.inputName + "] o=[" + o.outputName + "] n=[" + o.objectName +
                     "] t=[" + o.textureName + "] precision=" + std::to_string(o.precision) +
                     " fudge=" + fudge +
                     " dialect=" + std::to_string(static_cast<int>(o.dialect)) +
                     (o.dialect == OutputDialect::PovRay37 && o.mergeObjects ? " merge" : "") +
                     " r=" + std::to_string(o.meshResolution) + " flags:";
  if (o.smoothTubes) {
    char tolerance[64];
    std::snprintf(tolerance, sizeof tolerance, "%.17g", o.splineTolerance);
    text += std::string(" k=") + tolerance;
  }
  if (o.meshTolerance > 0) {
    char tolerance[64];
    std::snprintf(tolerance, sizeof tolerance, "%.17g", o.meshTolerance);
    text += std::string(" a=") + tolerance;
  }
  const std::pair<bool, const char*> flags[] = {
      {o.useSpherePrimitives, " s"}, {o.closeLoop, " c"},        {o.multipleComposites, " m"},
      {o.noDeclarations, " d"},      {o.boundingSummary, " b"},  {o.sphereBounds, " bs"},
      {o.cylindersOnly, " c1"},      {o.spheresOnly, " so"},     {o.connectorsOnly, " co"},
      {o.preTextureTransforms, " sc"}, {o.quiet, " ^"},       {o.hidesProgress, " q"},
      {o.gltfInstances, " gi"},      {o.gltfCompressed, " gz"},
      {o.solid, " u"}};
  for (const auto& [set, name] : flags) {
    if (set) text += name;
  }
  if (o.voxelSize != 0) {
    char size[64];
    std::snprintf(size, sizeof size, " voxel=%.17g", o.voxelSize);
    text += size;
  }
  return text;
}

/// The message of the RunError that parsing throws, or a note that it
/// returned instead.
std::string errorOf(const Arguments& arguments) {
  try {
    const CommandLine commandLine = parseCommandLine(arguments);
    if (commandLine.request == CommandRequest::Help) return "help";
    if (commandLine.request == CommandRequest::Version) return "version";
    return "accepted: " + describe(commandLine.options);
  } catch (const RunError& error) {
    return error.message;
  }
}

std::string join(const Arguments& arguments) {
  std::string text;
  for (const auto& a : arguments) text += "'" + a + "' ";
  return text;
}

TEST(CommandLine, NoOptionsGiveTheDefaults) {
  const CommandLine commandLine = parseCommandLine({});
  EXPECT_EQ(commandLine.request, CommandRequest::Run);
  const RunOptions& o = commandLine.options;
  EXPECT_EQ(o.inputName, "ZELK.ZLK");
  EXPECT_EQ(o.outputName, "ZELK.POV");
  EXPECT_EQ(o.objectName, "YourThing");
  EXPECT_EQ(o.textureName, "ZELK_Texture");
  EXPECT_EQ(o.precision, 6);
  EXPECT_EQ(o.fudgePercent, 0.0);
  EXPECT_EQ(o.dialect, OutputDialect::PovRay);
  EXPECT_EQ(describe(o), describe(RunOptions{}));
  EXPECT_EQ(describe(o).find("flags: "), std::string::npos) << "a flag is set by default";
}

struct AcceptedCase {
  Arguments arguments;
  std::function<void(RunOptions&)> expect;  ///< applied to the defaults
};

TEST(CommandLine, AcceptedArgumentsGiveTheirSettings) {
  const double two63 = 9223372036854775808.0;
  const std::vector<AcceptedCase> cases = {
      // Prefix "/" or "-" or none; the first two characters fold to upper case.
      {{"/BS"}, [](RunOptions& o) { o.sphereBounds = true; }},
      {{"-bs"}, [](RunOptions& o) { o.sphereBounds = true; }},
      {{"/bS"}, [](RunOptions& o) { o.sphereBounds = true; }},
      {{"bs"}, [](RunOptions& o) { o.sphereBounds = true; }},
      {{"/bsx"}, [](RunOptions& o) { o.sphereBounds = true; }},
      {{"/b"}, [](RunOptions& o) { o.boundingSummary = true; }},
      {{"B"}, [](RunOptions& o) { o.boundingSummary = true; }},
      // One first letter, two options: the second character decides.
      {{"/s"}, [](RunOptions& o) { o.useSpherePrimitives = true; }},
      {{"/Sc"}, [](RunOptions& o) { o.preTextureTransforms = true; }},
      {{"-scale"}, [](RunOptions& o) { o.preTextureTransforms = true; }},
      {{"/so"}, [](RunOptions& o) { o.spheresOnly = true; }},
      {{"/c"}, [](RunOptions& o) { o.closeLoop = true; }},
      {{"/c1"}, [](RunOptions& o) { o.cylindersOnly = true; }},
      {{"-C1x"}, [](RunOptions& o) { o.cylindersOnly = true; }},
      {{"/cO"}, [](RunOptions& o) { o.connectorsOnly = true; }},
      {{"/D"}, [](RunOptions& o) { o.noDeclarations = true; }},
      {{"m"}, [](RunOptions& o) { o.multipleComposites = true; }},
      {{"/^"}, [](RunOptions& o) { o.quiet = true; }},
      // /k: the default tolerance, or a positive decimal from its own argument.
      {{"/k"}, [](RunOptions& o) { o.smoothTubes = true; }},
      {{"-K"}, [](RunOptions& o) { o.smoothTubes = true; }},
      {{"/k0.01"}, [](RunOptions& o) { o.smoothTubes = true; o.splineTolerance = 0.01; }},
      {{"/K+2.5e-3"}, [](RunOptions& o) { o.smoothTubes = true; o.splineTolerance = 0.0025; }},
      {{"/k.5"}, [](RunOptions& o) { o.smoothTubes = true; o.splineTolerance = 0.5; }},
      {{"/k7."}, [](RunOptions& o) { o.smoothTubes = true; o.splineTolerance = 7; }},
      {{"/k1E2"}, [](RunOptions& o) { o.smoothTubes = true; o.splineTolerance = 100; }},
      {{"/k0.5", "/k"}, [](RunOptions& o) { o.smoothTubes = true; }},
      {{"/k", "/c"}, [](RunOptions& o) { o.smoothTubes = true; o.closeLoop = true; }},
      {{"-^"}, [](RunOptions& o) { o.quiet = true; }},
      {{"/q"}, [](RunOptions& o) { o.quiet = o.hidesProgress = true; }},
      {{"Q", "/^"}, [](RunOptions& o) { o.quiet = o.hidesProgress = true; }},
      // Dialects: the last one wins, and the output name stays.
      {{"/v"}, [](RunOptions& o) { o.dialect = OutputDialect::Vivid; }},
      {{"/X"}, [](RunOptions& o) { o.dialect = OutputDialect::PolyRay; }},
      {{"/v", "/x"}, [](RunOptions& o) { o.dialect = OutputDialect::PolyRay; }},
      {{"/x", "/v"}, [](RunOptions& o) { o.dialect = OutputDialect::Vivid; }},
      {{"/p"}, [](RunOptions& o) { o.dialect = OutputDialect::PovRay37; }},
      {{"-PM"}, [](RunOptions& o) { o.dialect = OutputDialect::PovRay37; o.mergeObjects = true; }},
      {{"/pmerge"},
       [](RunOptions& o) { o.dialect = OutputDialect::PovRay37; o.mergeObjects = true; }},
      {{"/pm", "/p"}, [](RunOptions& o) { o.dialect = OutputDialect::PovRay37; }},
      {{"/p", "/pm"},
       [](RunOptions& o) { o.dialect = OutputDialect::PovRay37; o.mergeObjects = true; }},
      {{"/pm", "/v"}, [](RunOptions& o) { o.dialect = OutputDialect::Vivid; }},
      {{"/x", "/p"}, [](RunOptions& o) { o.dialect = OutputDialect::PovRay37; }},
      {{"/p", "/v", "/pm", "/x"}, [](RunOptions& o) { o.dialect = OutputDialect::PolyRay; }},
      {{"/w"}, [](RunOptions& o) { o.dialect = OutputDialect::WavefrontObj; }},
      {{"-L"}, [](RunOptions& o) { o.dialect = OutputDialect::BinaryStl; }},
      {{"/v", "/x", "/p", "/w"}, [](RunOptions& o) { o.dialect = OutputDialect::WavefrontObj; }},
      {{"/w", "/pm", "/l"},
       [](RunOptions& o) { o.dialect = OutputDialect::BinaryStl; o.mergeObjects = true; }},
      {{"/l", "/w", "/x"}, [](RunOptions& o) { o.dialect = OutputDialect::PolyRay; }},
      {{"/l", "/p"}, [](RunOptions& o) { o.dialect = OutputDialect::PovRay37; }},
      {{"/g"}, [](RunOptions& o) { o.dialect = OutputDialect::BinaryGltf; }},
      {{"-Y"}, [](RunOptions& o) { o.dialect = OutputDialect::BinaryPly; }},
      {{"/y", "/l", "/g"}, [](RunOptions& o) { o.dialect = OutputDialect::BinaryGltf; }},
      {{"/g", "/pm", "/w", "/y"},
       [](RunOptions& o) { o.dialect = OutputDialect::BinaryPly; o.mergeObjects = true; }},
      {{"/y", "/v"}, [](RunOptions& o) { o.dialect = OutputDialect::Vivid; }},
      // /3mf: three characters, the first a digit, which alone is a precision.
      {{"/3mf"}, [](RunOptions& o) { o.dialect = OutputDialect::ThreeMf; }},
      {{"-3MF", "/3"}, [](RunOptions& o) { o.dialect = OutputDialect::ThreeMf; o.precision = 3; }},
      {{"/3Mfx", "/g"}, [](RunOptions& o) { o.dialect = OutputDialect::BinaryGltf; }},
      {{"/l", "/3mf"}, [](RunOptions& o) { o.dialect = OutputDialect::ThreeMf; }},
      // Mesh resolution: a value option like /f, with its sign; 3 to 1000.
      {{"/r12"}, [](RunOptions& o) { o.meshResolution = 12; }},
      // The mesh tolerance, from the rest of its argument or the next one.
      {{"/a0.001"}, [](RunOptions& o) { o.meshTolerance = 0.001; }},
      {{"/A", "2e-3"}, [](RunOptions& o) { o.meshTolerance = 0.002; }},
      // /gi and /gz write glTF and combine; a later language wins as ever.
      {{"/gi"}, [](RunOptions& o) { o.dialect = OutputDialect::BinaryGltf; o.gltfInstances = true; }},
      {{"/GZ", "/gi"},
       [](RunOptions& o) {
         o.dialect = OutputDialect::BinaryGltf;
         o.gltfInstances = true;
         o.gltfCompressed = true;
       }},
      {{"/gz", "/w"},
       [](RunOptions& o) { o.dialect = OutputDialect::WavefrontObj; o.gltfCompressed = true; }},
      {{"/R", "12"}, [](RunOptions& o) { o.meshResolution = 12; }},
      {{"/r", " +3x"}, [](RunOptions& o) { o.meshResolution = 3; }},
      {{"/r1000", "/w"},
       [](RunOptions& o) { o.meshResolution = 1000; o.dialect = OutputDialect::WavefrontObj; }},
      {{"/r5", "/r48"}, [](RunOptions& o) { o.meshResolution = 48; }},
      // Names: attached in the case typed, or the whole next argument.
      {{"/iDOTS.TXT"}, [](RunOptions& o) { o.inputName = "DOTS.TXT"; }},
      {{"/i", "DOTS.TXT"}, [](RunOptions& o) { o.inputName = "DOTS.TXT"; }},
      {{"/i", "/o"}, [](RunOptions& o) { o.inputName = "/o"; }},
      {{"-IMyDots.txt"}, [](RunOptions& o) { o.inputName = "MyDots.txt"; }},
      {{"i/c"}, [](RunOptions& o) { o.inputName = "/c"; }},
      {{"/i", ""}, [](RunOptions& o) { o.inputName = ""; }},
      {{"/oOut.Pov"}, [](RunOptions& o) { o.outputName = "Out.Pov"; }},
      {{"-O", "-x"}, [](RunOptions& o) { o.outputName = "-x"; }},
      {{"/nThing 2"}, [](RunOptions& o) { o.objectName = "Thing 2"; }},
      {{"/n", "/t"}, [](RunOptions& o) { o.objectName = "/t"; }},
      {{"/tWood"}, [](RunOptions& o) { o.textureName = "Wood"; }},
      {{"/T", "t"}, [](RunOptions& o) { o.textureName = "t"; }},
      {{"/i" + std::string(200, 'a')}, [](RunOptions& o) { o.inputName = std::string(200, 'a'); }},
      {{"/iA", "/iB", "/nX", "/nY"},
       [](RunOptions& o) { o.inputName = "B"; o.objectName = "Y"; }},
      // Precision: one digit alone; the last one wins.
      {{"/3"}, [](RunOptions& o) { o.precision = 3; }},
      {{"/0"}, [](RunOptions& o) { o.precision = 0; }},
      {{"9"}, [](RunOptions& o) { o.precision = 9; }},
      {{"/3", "-5"}, [](RunOptions& o) { o.precision = 5; }},
      // Fudge: an integer after blanks and a sign; its absolute value.
      {{"/f-15"}, [](RunOptions& o) { o.fudgePercent = 15.0; }},
      {{"/fabc"}, [](RunOptions& o) { o.fudgePercent = 0.0; }},
      {{"/f", "7"}, [](RunOptions& o) { o.fudgePercent = 7.0; }},
      {{"/F2.5"}, [](RunOptions& o) { o.fudgePercent = 2.0; }},
      {{"/f", " \t+12x"}, [](RunOptions& o) { o.fudgePercent = 12.0; }},
      {{"/f", "-/c"}, [](RunOptions& o) { o.fudgePercent = 0.0; }},
      {{"/f+-3"}, [](RunOptions& o) { o.fudgePercent = 0.0; }},
      {{"/f- 3"}, [](RunOptions& o) { o.fudgePercent = 0.0; }},
      {{"/f", ""}, [](RunOptions& o) { o.fudgePercent = 0.0; }},
      {{"/f40000"}, [](RunOptions& o) { o.fudgePercent = 40000.0; }},
      {{"/f-70000"}, [](RunOptions& o) { o.fudgePercent = 70000.0; }},
      {{"/f3", "/f5"}, [](RunOptions& o) { o.fudgePercent = 5.0; }},
      // Beyond 64 bits the integer saturates; both limits convert to 2^63.
      {{"/f1000000000000000000000000000000"},
       [](RunOptions& o) { o.fudgePercent = static_cast<double>(9223372036854775807LL); }},
      {{"/f9223372036854775807"}, [=](RunOptions& o) { o.fudgePercent = two63; }},
      {{"/f-9223372036854775808"}, [=](RunOptions& o) { o.fudgePercent = two63; }},
      {{"/f-99999999999999999999999"}, [=](RunOptions& o) { o.fudgePercent = two63; }},
      // Flags are only ever set; combinations that are not refused.
      {{"/s", "/s", "/c", "/c1"},
       [](RunOptions& o) {
         o.useSpherePrimitives = true;
         o.closeLoop = true;
         o.cylindersOnly = true;
       }},
      {{"/s", "/t", "Wood"},
       [](RunOptions& o) { o.useSpherePrimitives = true; o.textureName = "Wood"; }},
      {{"/so", "/c1", "/sc"},
       [](RunOptions& o) {
         o.spheresOnly = true;
         o.cylindersOnly = true;
         o.preTextureTransforms = true;
       }},
      {{"/co", "/c"}, [](RunOptions& o) { o.connectorsOnly = true; o.closeLoop = true; }},
      // An argument ends at a NUL, as one from the process would.
      {{std::string("/s\0o", 4)}, [](RunOptions& o) { o.useSpherePrimitives = true; }},
      // /u with a mesh language; its size only from its own argument, a
      // decimal number as a whole.
      {{"/l", "/u"}, [](RunOptions& o) { o.dialect = OutputDialect::BinaryStl; o.solid = true; }},
      {{"-U", "/w"}, [](RunOptions& o) { o.dialect = OutputDialect::WavefrontObj; o.solid = true; }},
      {{"/g", "/u0.05"}, [](RunOptions& o) { o.dialect = OutputDialect::BinaryGltf; o.solid = true; o.voxelSize = 0.05; }},
      {{"/y", "/u+.5"}, [](RunOptions& o) { o.dialect = OutputDialect::BinaryPly; o.solid = true; o.voxelSize = 0.5; }},
      {{"/l", "/u2E-2"}, [](RunOptions& o) { o.dialect = OutputDialect::BinaryStl; o.solid = true; o.voxelSize = 0.02; }},
      {{"/l", "/u3."}, [](RunOptions& o) { o.dialect = OutputDialect::BinaryStl; o.solid = true; o.voxelSize = 3; }},
      {{"/l", "/u1e-2", "/u"}, [](RunOptions& o) { o.dialect = OutputDialect::BinaryStl; o.solid = true; }},
      // /gi and /gz are no conflict where a later language is not glTF; /a is
      // taken (and does nothing to a solid).
      {{"/gi", "/gz", "/l", "/u"},
       [](RunOptions& o) {
         o.dialect = OutputDialect::BinaryStl;
         o.gltfInstances = o.gltfCompressed = o.solid = true;
       }},
      {{"/g", "/u", "/a0.1"},
       [](RunOptions& o) { o.dialect = OutputDialect::BinaryGltf; o.solid = true; o.meshTolerance = 0.1; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(join(c.arguments));
    RunOptions expected;
    c.expect(expected);
    EXPECT_EQ(errorOf(c.arguments), "accepted: " + describe(expected));
  }
}

struct RefusedCase {
  Arguments arguments;
  std::string message;
};

std::string invalid(const std::string& argument) {
  return helpScreenText() + "ZELK ERR: Invalid option: " + argument + "\n";
}

std::string missing(const std::string& what) {
  return helpScreenText() + "ZELK ERR: Missing " + what + "\n";
}

const std::string closeWithMultiple = "\nZELK ERR: /m and /c parameters cannot be combined\n";
const std::string connectorsWithSpheres = "\nZELK ERR: /so and /co parameters cannot be combined\n";
const std::string badResolution = "\nZELK ERR: mesh resolution must be 3 to 1000\n";
const std::string objectControl =
    "\nZELK ERR: the object name (/n) cannot hold control characters\n";
const std::string textureControl =
    "\nZELK ERR: the texture name (/t) cannot hold control characters\n";
const std::string badVoxelSize = "\nZELK ERR: the voxel size of /u must be a positive number\n";
const std::string solidInScene =
    "\nZELK ERR: solid meshes (/u) need a mesh language: /w, /l, /g or /y\n";
const std::string badSplineTolerance =
    "\nZELK ERR: the spline tolerance of /k must be a positive number\n";
const std::string badMeshTolerance =
    "\nZELK ERR: the mesh tolerance of /a must be a positive number\n";
const std::string solidWithCopies =
    "\nZELK ERR: /u and /gi cannot be combined: a solid has no spheres to share\n";
const std::string solidCompressed =
    "\nZELK ERR: /u and /gz cannot be combined: solids are written uncompressed (/g)\n";

TEST(CommandLine, HelpAndVersionAnswerWhereTheyStand) {
  const std::vector<std::pair<Arguments, std::string>> cases = {
      // Every spelling of /h and /?, alone: the help screen.
      {{"/h"}, "help"}, {{"-h"}, "help"}, {{"h"}, "help"}, {{"/H"}, "help"}, {{"-H"}, "help"},
      {{"/?"}, "help"}, {{"-?"}, "help"}, {{"?"}, "help"}, {{"--help"}, "help"},
      {{"--version"}, "version"},
      // Where they stand: what follows is not looked at, not even a conflict.
      {{"/c", "/m", "/h"}, "help"},
      {{"/so", "/co", "--version"}, "version"},
      {{"/h", "/j"}, "help"},
      {{"--version", "--help"}, "version"},
      {{"/v", "/iDOTS", "-?", "/dx"}, "help"},
      // A value option takes the next argument unexamined, a request too.
      {{"/i", "/h"}, "accepted: " + describe([] {
         RunOptions o;
         o.inputName = "/h";
         return o;
       }())},
      {{"/t--version"}, "accepted: " + describe([] {
         RunOptions o;
         o.textureName = "--version";
         return o;
       }())},
  };
  for (const auto& [arguments, expected] : cases) {
    SCOPED_TRACE(join(arguments));
    EXPECT_EQ(errorOf(arguments), expected);
  }
  // A second character, another case of the long forms, or a long form with
  // one dash makes them invalid, as any other unknown option.
  for (const std::string bad : {"/h1", "/hh", "-?x", "/??", "--HELP", "-help", "--h", "---version",
                                "--versio", "/help"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(errorOf({bad}), helpScreenText() + "ZELK ERR: Invalid option: " + bad + "\n");
  }
}

TEST(CommandLine, RefusedArgumentsGiveTheWholeConsoleText) {
  const std::vector<RefusedCase> cases = {
      // Invalid forms, reported as typed.
      {{"/dx"}, invalid("/dx")},
      {{"/3m"}, invalid("/3m")},
      {{"/3x"}, invalid("/3x")},
      {{"/vx"}, invalid("/vx")},
      {{"/^x"}, invalid("/^x")},
      {{"/c2"}, invalid("/c2")},
      {{"/sx"}, invalid("/sx")},
      {{"/Bx"}, invalid("/Bx")},
      {{"-MA"}, invalid("-MA")},
      {{"/XX"}, invalid("/XX")},
      {{"/px"}, invalid("/px")},
      {{"-P1"}, invalid("-P1")},
      {{"/p", "/pu"}, invalid("/pu")},
      {{"/wX"}, invalid("/wX")},
      {{"-l1"}, invalid("-l1")},
      {{"/"}, invalid("/")},
      {{"-"}, invalid("-")},
      {{""}, invalid("")},
      {{"/12"}, invalid("/12")},
      {{"/5x"}, invalid("/5x")},
      {{"/#"}, invalid("/#")},
      {{"/j"}, invalid("/j")},
      {{"/E"}, invalid("/E")},
      {{"e"}, invalid("e")},
      {{"/gx"}, invalid("/gx")},
      {{"//c"}, invalid("//c")},
      {{"--c"}, invalid("--c")},
      {{" /c"}, invalid(" /c")},
      // Left to right: the first bad argument ends the parse.
      {{"/c", "/j", "/t"}, invalid("/j")},
      {{"/j", "/t"}, invalid("/j")},
      {{"/c", "/m", "/j"}, invalid("/j")},
      {{"/t", "/j", "/dx"}, invalid("/dx")},
      // An argument is shown whole and safe, a long one too.
      {{"/j\x1B]2;X\x07\xC2\x9B"}, invalid("/j?]2;X???")},
      {{"/j" + std::string(300, 'x')}, invalid("/j" + std::string(300, 'x'))},
      // A value option at the end: its message on a line of its own.
      {{"/i"}, missing("input filename")},
      {{"-O"}, missing("output filename")},
      {{"n"}, missing("object name")},
      {{"/s", "/t"}, missing("texture name")},
      {{"/f"}, missing("fudge value")},
      {{"/w", "/r"}, missing("mesh resolution")},
      {{"/w", "/a"}, missing("mesh tolerance")},
      {{"/c", "/m", "/i"}, missing("input filename")},
      {{"/so", "/co", "/t"}, missing("texture name")},
      // Conflicts, after every argument was accepted, in their order.
      {{"/c", "/m"}, closeWithMultiple},
      {{"/m", "/v", "-C"}, closeWithMultiple},
      {{"/so", "/co"}, connectorsWithSpheres},
      {{"-CO", "sO"}, connectorsWithSpheres},
      {{"/so", "/co", "/c", "/m"}, closeWithMultiple},
      // The resolution is checked after the conflicts, in every language;
      // one beyond 64 bits saturates and is refused like any other.
      {{"/r-5"}, badResolution},
      {{"/r2", "/l"}, badResolution},
      {{"/v", "/r1001"}, badResolution},
      {{"/r", "abc"}, badResolution},
      {{"/r99999999999999999999"}, badResolution},
      {{"/r-99999999999999999999"}, badResolution},
      {{"/r0", "/c", "/m"}, closeWithMultiple},
      {{"/r0", "/so", "/co"}, connectorsWithSpheres},
      // /u: a size that is not a positive decimal as a whole, then a scene
      // language, each after the checks before it; /u never takes the next
      // argument as its size.
      {{"/l", "/u0"}, badVoxelSize},
      {{"/l", "/u-1"}, badVoxelSize},
      {{"/l", "/u-0"}, badVoxelSize},
      {{"/l", "/uabc"}, badVoxelSize},
      {{"/l", "/u0x10"}, badVoxelSize},
      {{"/l", "/uinf"}, badVoxelSize},
      {{"/l", "/unan"}, badVoxelSize},
      {{"/l", "/u1e999"}, badVoxelSize},
      {{"/l", "/u1e-999"}, badVoxelSize},
      {{"/l", "/u."}, badVoxelSize},
      {{"/l", "/u1e"}, badVoxelSize},
      {{"/l", "/u 1"}, badVoxelSize},
      {{"/l", "/u1 "}, badVoxelSize},
      {{"/l", "/u", "0.5"}, invalid("0.5")},
      {{"/u"}, solidInScene},
      {{"/l", "/u", "/p"}, solidInScene},
      {{"/u", "/v"}, solidInScene},
      {{"/x", "/u0.1"}, solidInScene},
      {{"/pm", "/u"}, solidInScene},
      {{"/u0"}, badVoxelSize},
      {{"/u0", "/r2"}, badResolution},
      {{"/u", "/r2"}, badResolution},
      {{"/u0", "/c", "/m"}, closeWithMultiple},
      {{"/l", "/ux", "/u"}, badVoxelSize},
      {{"/u0", "/kx"}, badVoxelSize},
      {{"/u", "/kx"}, badSplineTolerance},
      {{"/v", "/u", "/kx"}, badSplineTolerance},
      {{"/u", "/so", "/co"}, connectorsWithSpheres},
      // /a before /u's size; /gi and /gz refused with /u, after the scene
      // language and only where glTF is the language.
      {{"/u0", "/ax"}, badMeshTolerance},
      {{"/ax", "/u0"}, badMeshTolerance},
      {{"/u0", "/gi"}, badVoxelSize},
      {{"/gi", "/u"}, solidWithCopies},
      {{"/u", "/gi", "/gz"}, solidWithCopies},
      {{"/gz", "/u0.1"}, solidCompressed},
      {{"/gz", "/u", "/v"}, solidInScene},
      {{"/gz", "/u", "/kx"}, badSplineTolerance},
      // The spline tolerance: a decimal number as a whole, finite, above 0,
      // from /k's own argument only; checked after the resolution.
      {{"/k0"}, badSplineTolerance},
      {{"/k-1"}, badSplineTolerance},
      {{"/k-0.0"}, badSplineTolerance},
      {{"/kx"}, badSplineTolerance},
      {{"/k."}, badSplineTolerance},
      {{"/k1.2.3"}, badSplineTolerance},
      {{"/k1e"}, badSplineTolerance},
      {{"/k1e999"}, badSplineTolerance},
      // The mesh tolerance likewise, checked after the resolution and before
      // the spline tolerance.
      {{"/a0"}, badMeshTolerance},
      {{"/a", "-1"}, badMeshTolerance},
      {{"/a", " 1"}, badMeshTolerance},
      {{"/a1e999"}, badMeshTolerance},
      {{"/ax", "/k0"}, badMeshTolerance},
      {{"/ax", "/r0"}, badResolution},
      {{"/k1e-999"}, badSplineTolerance},
      {{"/kinf"}, badSplineTolerance},
      {{"/knan"}, badSplineTolerance},
      {{"/k 1"}, badSplineTolerance},
      {{"/k1 "}, badSplineTolerance},
      {{"/k0x10"}, badSplineTolerance},
      {{"/kx", "/k"}, badSplineTolerance},
      {{"/k", "0.01"}, invalid("0.01")},
      {{"/kx", "/j"}, invalid("/j")},
      {{"/kx", "/r2"}, badResolution},
      {{"/kx", "/c", "/m"}, closeWithMultiple},
      {{"/so", "/kx", "/co"}, connectorsWithSpheres},
      // The names written into the scene come last, the object's first: a
      // byte below 0x20 (a tab too) or 0x7F would break the scene's lines.
      {{"/tm\nv 9 9 9", "/w"}, textureControl},
      {{"/nA\tB"}, objectControl},
      {{"/n", "\x7F"}, objectControl},
      {{"/t\x1B[31m"}, textureControl},
      {{"/t\x01", "/n\x1F"}, objectControl},
      {{"/n\r", "/r2"}, badResolution},
      {{"/n\n", "/c", "/m"}, closeWithMultiple},
      {{"/t\n", "/so", "/co"}, connectorsWithSpheres},
      // The spline tolerance before the names.
      {{"/n\n", "/kx"}, badSplineTolerance},
      // The mesh tolerance before the spline's, both before the names.
      {{"/t\n", "/kx", "/a0"}, badMeshTolerance},
      // A help or version request after a bad argument comes too late.
      {{"/j", "/h"}, invalid("/j")},
      {{"--bs", "--help"}, invalid("--bs")},
      // ... and a value option takes it as its value.
      {{"/w", "/r", "--version"}, badResolution},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(join(c.arguments));
    EXPECT_EQ(errorOf(c.arguments), c.message);
  }
}

}  // namespace
}  // namespace zelk
