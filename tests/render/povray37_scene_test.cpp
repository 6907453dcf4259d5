#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "render/povray_messages.h"
#include "render/reference_shapes.h"
#include "render/render_scene.h"
#include "render/silhouette.h"
#include "render/silhouette_compare.h"
#include "support/program_run.h"

// POV-Ray 3.7 reads what /p and /pm write as it stands: no #version
// wrapping, not one warning, for the examples and for the scenes where the
// writer's rules bite; and the including scene can set the texture and the
// placeholder transforms before the include.

namespace zelk {
namespace {

const std::filesystem::path examplesFolder = std::filesystem::path(ZELK_SOURCE_DIR) / "examples";

class PovRay37Scene : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::povRayAvailable()) GTEST_SKIP() << "povray is not on the PATH";
  }
};

/// One include to be read by POV-Ray: a dot file (an example's, or text of
/// its own) and the options it is converted with.
struct IncludeCase {
  std::string name;
  std::filesystem::path example;  ///< empty: `dots` is the dot file
  std::string dots;
  std::vector<std::string> options;
  std::string extension = ".zlk";  ///< of the file `dots` is written to
};

/// The includes of one example, of the small scenes, of the small
/// branching scenes or of the trees as smooth tubes, in both languages (/p
/// and /pm): one test each, so that ctest runs them side by side.
struct IncludeGroup {
  std::string name;
  std::vector<IncludeCase> cases;
};

void PrintTo(const IncludeGroup& group, std::ostream* out) { *out << group.name; }

/// The branching examples as smooth tubes (/k), each branch a chain of
/// its own.
std::vector<IncludeCase> smoothTreeCases() {
  return {{"tree.zlk", examplesFolder / "tree.zlk", "", {"/k"}},
          {"tree.zlk", examplesFolder / "tree.zlk", "", {"/k", "/m", "/co"}},
          {"neuron.swc", examplesFolder / "neuron.swc", "", {"/k"}}};
}

/// Small branching scenes as smooth tubes.
std::vector<IncludeCase> smoothBranchCases() {
  std::vector<IncludeCase> cases;
  cases.push_back({"a branch from an earlier strand", {},
                   ";zelk 2\n0 0 0 1\nmark a\n3 1 0 0.5\n4 3 0 0.5\n\n6 0 0 1\nfrom a\n"
                   "0 4 0 0.5 0 1 0\n1 6 0 0.3\n",
                   {"/k"}});
  cases.push_back({"a fork at a repeated node", {},
                   "1 1 0 0 0 1 -1\n2 3 0 3 0 1 1\n7 3 0 3 0 1 2\n3 3 2 5 0 0.5 7\n"
                   "4 3 3 8 1 0.4 3\n5 3 -2 5 0 0.5 7\n6 3 -3 8 0 0.4 5\n",
                   {"/k"}, ".swc"});
  return cases;
}

std::vector<IncludeGroup> includeGroups() {
  const std::vector<std::vector<std::string>> optionSets = {
      {},          {"/m"},       {"/c"},        {"/so"},       {"/co"},      {"/sc"},
      {"/b", "/0"}, {"/s", "/c1"}, {"/d", "/sc"}, {"/m", "/so"}, {"/co", "/m"},
  };
  std::vector<std::filesystem::path> examples;
  for (const auto& entry : std::filesystem::directory_iterator(examplesFolder))
    if (entry.path().extension() == ".zlk" || entry.path().extension() == ".swc")
      examples.push_back(entry.path());
  std::sort(examples.begin(), examples.end());
  // Scenes of few primitives, where the groups are smallest.
  const std::vector<IncludeCase> small = {
      {"one dot", {}, "0 0 0 1\n", {}},
      {"one dot, connectors only", {}, "0 0 0 1\n", {"/co"}},
      {"every radius 0", {}, "0 0 0 0\n1 0 0 0\n\n3 0 0 0\n", {"/m"}},
      {"one strand left", {}, "0 0 0 0\n\n5 0 0 1\n", {"/m"}},
      {"strands of one dot", {}, "0 0 0 1\n\n5 0 0 1\n\n\n9 0 0 1\n", {"/m"}},
      {"short segments at /0", {}, "0 0 0 1\n0.3 0 0 1\n0.4 0 0 0.96\n0.6 0 0 0.9\n", {"/0"}},
      {"a repeated dot", {}, "0 0 0 1\n0 0 0 1\n1 0 0 1\n1 0 0 1\n", {}},
      {"one cone, connectors only", {}, "0 0 0 1\n2 0 0 0.5\n", {"/co"}},
      // Colours: a one-sphere object with its own texture, a chain closed
      // back to a dot without colour, cones reaching past their centres.
      {"one coloured dot", {}, ";zelk 2\n0, 0, 0, 1, 1, 0.5, 0\n", {"/sc"}},
      {"colours from the second dot, closed", {},
       ";zelk 2\n0 0 0 1\n2, 0, 0, 1, 0, 1, 0\n2 2 0 0.5\n", {"/c"}},
      {"coloured cones past their centres", {},
       ";zelk 2\n0, 0, 0, 1, 1, 0, 0\n0.5, 0, 0, 0.7, 0, 0, 1\n0.501, 0, 0, 0.6995, 0, 1, 0\n",
       {"/co"}},
  };
  // Branches: from a dot of an earlier strand, and SWC forests.
  const std::vector<IncludeCase> branched = {
      {"a branch from an earlier strand", {},
       ";zelk 2\n0 0 0 1\nmark a\n3 0 0 0.5\n\n6 0 0 1\nfrom a\n0 4 0 0.5 0 1 0\n", {}},
      {"a forest", {}, "1 1 0 0 0 1 -1\n2 3 3 0 0 1 1\n3 3 0 3 0 0.5 1\n9 1 9 0 0 2 -1\n",
       {"/m"}, ".swc"},
      {"a forest in one object", {}, "1 1 0 0 0 1 -1\n2 3 3 0 0 1 1\n9 1 9 0 0 2 -1\n", {}, ".swc"},
      {"a three-point soma", {}, "1 1 0 0 0 2 -1\n2 1 0 2 0 2 1\n3 1 0 -2 0 2 1\n", {"/co"},
       ".swc"},
  };
  std::vector<IncludeGroup> groups;
  for (const auto& example : examples) {
    IncludeGroup group{example.stem().string(), {}};
    for (const auto& options : optionSets)
      group.cases.push_back({example.filename().string(), example, "", options});
    groups.push_back(group);
  }
  groups.push_back({"small", small});
  groups.push_back({"branched", branched});
  groups.push_back({"smooth_trees", smoothTreeCases()});
  groups.push_back({"smooth_branched", smoothBranchCases()});
  return groups;
}

std::string describe(const IncludeCase& c, const std::string& language) {
  std::string text = c.name + " " + language;
  for (const auto& option : c.options) text += " " + option;
  return text;
}

/// The scene around an include written with /d: the texture and, with /sc,
/// the placeholders are the scene's own.
std::string ownDeclarations(const std::vector<std::string>& options) {
  if (std::find(options.begin(), options.end(), "/d") == options.end()) return "";
  std::string text = "#declare ZELK_Texture = texture { pigment { color rgb 1 } }\n";
  if (std::find(options.begin(), options.end(), "/sc") != options.end()) {
    for (const char* name : {"transx1", "transy1", "transz1", "transx2", "transy2", "transz2"})
      text += std::string("#declare ") + name + " = 0;\n";
    text += "#declare scalex1 = 1;\n#declare scaley1 = 1;\n#declare scalez1 = 1;\n";
  }
  return text;
}

class PovRay37Includes : public ::testing::TestWithParam<IncludeGroup> {};

TEST_P(PovRay37Includes, EveryIncludeParsesWithoutAWarning) {
  if (!testing::povRayAvailable()) GTEST_SKIP() << "povray is not on the PATH";
  const std::string camera = "camera { location <0, 2, -30> look_at <0, 2, 0> }\n";
  const IncludeGroup& group = GetParam();
  testing::TempFolder folder;
  std::vector<testing::RenderJob> jobs;
  std::vector<std::string> names;
  for (const std::string language : {"/p", "/pm"}) {
    for (const IncludeCase& c : group.cases) {
      const std::string stem = "case" + std::to_string(jobs.size());
      std::filesystem::path dotFile = c.example;
      if (dotFile.empty()) {
        dotFile = folder / (stem + c.extension);
        testing::writeFile(dotFile, c.dots);
      }
      std::vector<std::string> arguments = {language, "/^", "/i" + dotFile.string(),
                                            "/o" + stem + ".inc"};
      arguments.insert(arguments.end(), c.options.begin(), c.options.end());
      const testing::ProgramRun run = testing::runProgram(ZELK_BINARY, folder.path, arguments);
      ASSERT_EQ(run.status, 0) << describe(c, language) << "\n" << run.console;
      const std::string include = testing::readFile(folder / (stem + ".inc"));
      EXPECT_EQ(include.find("#version"), std::string::npos) << describe(c, language);
      testing::writeFile(folder / (stem + ".pov"),
                         "#version 3.7;\nglobal_settings { assumed_gamma 1.0 }\n" +
                             ownDeclarations(c.options) + "#include \"" + stem + ".inc\"\n" +
                             camera + "object { YourThing }\n");
      jobs.push_back({stem + ".pov", stem + ".ppm"});
      names.push_back(describe(c, language));
    }
  }
  // All of the group at once: POV-Ray waits far more than it works here.
  // The messages are the point, not the pictures: a few pixels are traced,
  // so that a big merge costs its parse and not its rays on every core.
  const auto outcomes = testing::renderAll(folder.path, jobs, {16, 12});
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    const std::string& messages = outcomes[i].messages;
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(outcomes[i].status, 0) << messages;
    EXPECT_FALSE(testing::mentionsError(messages)) << messages;
    EXPECT_EQ(testing::unexpectedWarnings(messages), 0u) << messages;
    EXPECT_NE(messages.find("Parser Statistics"), std::string::npos) << messages;
  }
}

INSTANTIATE_TEST_SUITE_P(Groups, PovRay37Includes, ::testing::ValuesIn(includeGroups()),
                         [](const ::testing::TestParamInfo<IncludeGroup>& info) { return info.param.name; });


/// A bent chain of tapers and cylinders, well off the x axis's centre so
/// that a scale along x also moves it.
const testing::StrandList chain = {
    {{1, 0, 0, 0.8}, {4, 1, 0, 0.5}, {4, 4, 1, 0.5}, {2, 5, -1, 0.9}},
};

/// Renders the chain's include, written with `options`, in a scene that
/// declares `beforeInclude` first, and the reference of `reference`, both
/// under one camera framing `framed`. Gives the two silhouettes.
std::pair<testing::Silhouette, testing::Silhouette> renderBoth(
    const std::vector<std::string>& options, const std::string& beforeInclude,
    const std::string& referenceTransform, const testing::StrandList& framed) {
  testing::TempFolder folder;
  testing::writeFile(folder / "dots.zlk", testing::dotFileText(chain));
  std::vector<std::string> arguments = {"/p", "/^", "/idots.zlk", "/ozelk.inc"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  const testing::ProgramRun run = testing::runProgram(ZELK_BINARY, folder.path, arguments);
  EXPECT_EQ(run.status, 0) << run.console;
  const std::string camera =
      testing::cameraText({"front", true, 0, 0, -1}, framed);  // looking along +z
  testing::writeFile(folder / "zelk.pov", testing::includedSceneText("zelk.inc", "YourThing",
                                                                     camera, false, beforeInclude));
  const auto shapes = testing::referenceShapes(testing::asWrittenInDotFile(chain), {});
  testing::writeFile(folder / "reference.pov",
                     testing::referenceSceneText(shapes, camera, referenceTransform));
  const auto outcomes = testing::renderAll(
      folder.path, {{"zelk.pov", "zelk.ppm"}, {"reference.pov", "reference.ppm"}});
  for (const auto& outcome : outcomes) {
    EXPECT_EQ(outcome.status, 0) << outcome.messages;
    EXPECT_EQ(testing::unexpectedWarnings(outcome.messages), 0u) << outcome.messages;
  }
  return {testing::readPpmSilhouette(folder / "zelk.ppm"),
          testing::readPpmSilhouette(folder / "reference.ppm")};
}

/// The chain stretched to twice its width, radii and all, for the camera.
testing::StrandList doubledAlongX() {
  testing::StrandList wide = chain;
  for (auto& dot : wide[0]) {
    dot.x *= 2;
    dot.radius *= 2;
  }
  return wide;
}

TEST_F(PovRay37Scene, AScaleDeclaredBeforeTheIncludeStretchesTheObject) {
  const std::vector<std::string> options = {"/sc", "/t" + testing::silhouetteTexture};
  const auto [stretched, twiceAsWide] =
      renderBoth(options, "#declare scalex1 = 2;\n", "scale <2, 1, 1>", doubledAlongX());
  ASSERT_GT(testing::coveredShare(twiceAsWide), 0.02);
  EXPECT_EQ(testing::compareSilhouettes(stretched, twiceAsWide).strayDifferences, 0u);
  // Without the declaration the placeholders keep the object as it is.
  const auto [plain, asItIs] = renderBoth(options, "", "", doubledAlongX());
  EXPECT_EQ(testing::compareSilhouettes(plain, asItIs).strayDifferences, 0u);
  EXPECT_GT(testing::compareSilhouettes(plain, twiceAsWide).strayDifferences, 500u);
}

TEST_F(PovRay37Scene, ATextureDeclaredBeforeTheIncludeIsTheObjectsLook) {
  // The scene's flat white in place of the dim brown of the include's own
  // texture, which under no light stays below the silhouette's threshold.
  const auto [white, reference] = renderBoth(
      {}, "#declare ZELK_Texture = " + testing::silhouetteTexture + "\n", "", chain);
  ASSERT_GT(testing::coveredShare(reference), 0.02);
  EXPECT_EQ(testing::compareSilhouettes(white, reference).strayDifferences, 0u);
  const auto [brown, unused] = renderBoth({}, "", "", chain);
  EXPECT_EQ(testing::coveredShare(brown), 0.0);
}

}  // namespace
}  // namespace zelk
