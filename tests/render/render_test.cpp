#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "render/comparison_picture.h"
#include "render/png_picture.h"
#include "render/povray_messages.h"
#include "render/reference_shapes.h"
#include "render/render_scene.h"
#include "render/silhouette.h"
#include "render/silhouette_compare.h"
#include "support/program_run.h"

// Each chain is converted by the program, in the POV-Ray 1.0 language and
// in the 3.7 language with union (/p) and merge (/pm), rendered under
// POV-Ray 3.7 from the include file, and rendered again from POV-Ray's own
// spheres, cylinders and cones placed by this test. The two flat silhouettes must agree but for
// pixels on an edge of the reference. One test a chain: its three languages
// and their one reference are drawn by POV-Ray side by side, as POV-Ray
// mostly waits. The pictures of the last run stay in render-pictures/ beside
// the program: tested, reference and comparison.

namespace zelk {
namespace {

using testing::RenderDot;
using testing::StrandList;

struct RenderCase {
  std::string name;
  StrandList strands;
  std::vector<std::string> options;  ///< given to the program besides files, texture and /^
  testing::ChainJoins joins;
  bool everyTaperWritten = true;  ///< each cone of the reference is a written Connector_2 in 1.0
};

/// A language a chain is written in: its suffix in the pictures' names and
/// its option.
struct RenderLanguage {
  std::string suffix;
  std::string option;  ///< "" for the POV-Ray 1.0 language
  bool povRay37;       ///< written with /p or /pm
};

const std::vector<RenderLanguage> languages = {
    {"", "", false}, {"Union37", "/p", true}, {"Merge37", "/pm", true}};

/// A walk that runs once along each axis direction: +x, +y, +z, -x, -y, -z.
std::vector<RenderDot> axisWalk(const std::vector<double>& radii) {
  const double places[7][3] = {{0, 0, 0}, {6, 0, 0}, {6, 6, 0}, {6, 6, 6},
                               {0, 6, 6}, {0, 2, 6}, {0, 2, 2}};
  std::vector<RenderDot> dots;
  for (int i = 0; i < 7; ++i) dots.push_back({places[i][0], places[i][1], places[i][2], radii[i]});
  return dots;
}

const std::vector<double> equalRadii = {0.6, 0.6, 0.6, 0.6, 0.6, 0.6, 0.6};
const std::vector<double> shrinkingRadii = {1.3, 1.15, 1.0, 0.85, 0.7, 0.55, 0.4};
const std::vector<double> growingRadii = {0.4, 0.55, 0.7, 0.85, 1.0, 1.15, 1.3};

/// Oblique segments into every octant, narrowing, widening and straight,
/// with dx below zero, dx zero and dy or dz zero among them; at the end two
/// segments of length 0, which get no connector.
const std::vector<RenderDot> obliqueChain = {
    {0, 0, 0, 1.0},  {3, 4, 0, 0.6},  {1, 2, -3, 0.6}, {-2, -1, 1, 1.1},
    {-2, 3, 4, 0.5}, {2, -1, 5, 0.9}, {4, 1, 1, 0.9},  {1, 3, 1, 0.6},
    {3, 3, 3, 1.0},  {3, 3, 3, 1.0},  {3, 3, 3, 0.7},
};

/// Steep cones, whose contact circles lie far from the dots' centres.
const std::vector<RenderDot> steepChain = {
    {0, 0, 0, 2.0}, {4.5, 1, 0, 0.5}, {5, 5.5, 1.5, 1.8}, {0, 5, -2.5, 0.3}, {-2.5, 1, -2, 1.5},
};

/// A helix whose radius changes by 1e-6 up to 1e-3 from dot to dot, the
/// tapers for which rounded numbers describe the cone worst. The centres
/// have two decimals, so that they are the same at every precision.
std::vector<RenderDot> slowTaperChain() {
  const double steps[] = {1e-6,  -1e-6, 2e-6,  -5e-6, 1e-5,  -2e-5, 5e-5,
                          -1e-4, 2e-4,  -5e-4, 1e-3,  -1e-3, 3e-6};
  const double pi = std::acos(-1.0);
  std::vector<RenderDot> dots;
  double radius = 0.8;
  for (int i = 0; i <= 13; ++i) {
    const double angle = i * 40 * pi / 180;
    dots.push_back({std::round(300 * std::cos(angle)) / 100, 0.5 * i,
                    std::round(300 * std::sin(angle)) / 100 + 0.0, radius});
    if (i < 13) radius += steps[i];
  }
  return dots;
}

/// Three strands one above the other, the second and third parted by two
/// blank lines, so that a connector between strands shows across a gap.
const StrandList threeStrands = {
    {{0, 0, 0, 0.8}, {4, 0.5, 0, 0.5}, {4, 1, 1.5, 0.5}},
    {{0, 4, 2, 0.9}, {-3, 4.5, 4, 0.4}, {-3, 5, 1, 0.7}},
    {},
    {{2, 8.5, -2, 0.6}, {5, 9, -1, 0.3}},
};

std::vector<RenderCase> chainCases() {
  return {
      {"AxisStraight", {axisWalk(equalRadii)}, {}, {}},
      {"AxisStraightSpheres", {axisWalk(equalRadii)}, {"/s"}, {}},
      {"AxisNarrowing", {axisWalk(shrinkingRadii)}, {}, {}},
      {"AxisNarrowingSpheres", {axisWalk(shrinkingRadii)}, {"/s"}, {}},
      {"AxisWidening", {axisWalk(growingRadii)}, {}, {}},
      {"AxisWideningSpheres", {axisWalk(growingRadii)}, {"/s"}, {}},
      {"Oblique", {obliqueChain}, {}, {}},
      {"ObliqueSpheres", {obliqueChain}, {"/s"}, {}},
      {"SteepTaper", {steepChain}, {}, {}},
      // Where the rounded rims cannot carry the slope the program writes a
      // cylinder instead; at this scale cone and cylinder differ by far less
      // than a pixel, so the reference keeps the true cone throughout.
      {"SlowTaperSixPlaces", {slowTaperChain()}, {"/6"}, {}, false},
      {"SlowTaperTwoPlaces", {slowTaperChain()}, {"/2"}, {}, false},
      {"Strands", threeStrands, {}, {}},
      {"StrandsCut", threeStrands, {"/m"}, {true, false}},
      {"StrandsClosed", threeStrands, {"/c"}, {false, true}},
  };
}

const std::vector<testing::CameraView> views = {
    {"perspective", false, 1.0, 0.7, -1.6},
    {"orthographic", true, -1.5, 1.1, 0.6},
};

std::size_t countShapes(const std::vector<testing::ReferenceShape>& shapes,
                        testing::ReferenceShape::Kind kind) {
  return static_cast<std::size_t>(std::count_if(
      shapes.begin(), shapes.end(), [kind](const auto& shape) { return shape.kind == kind; }));
}

/// The spheres of the reference but those that repeat the sphere before,
/// which the 3.7 language leaves out.
std::size_t countNewSpheres(const std::vector<testing::ReferenceShape>& shapes) {
  std::size_t count = 0;
  const testing::ReferenceShape* last = nullptr;
  for (const auto& shape : shapes) {
    if (shape.kind != testing::ReferenceShape::Kind::Sphere) continue;
    const RenderDot& a = shape.first;
    if (last == nullptr || a.x != last->first.x || a.y != last->first.y || a.z != last->first.z ||
        a.radius != last->first.radius)
      ++count;
    last = &shape;
  }
  return count;
}

/// Warnings about the older syntax of the 1.0 include file, which POV-Ray
/// reads fine. Any other one, such as a scale by zero that POV-Ray quietly
/// makes a scale by one, points at a real fault; the 3.7 include may give
/// none at all.
const std::vector<std::string> olderSyntaxWarnings = {
    "Warning: Found 'object identifier' that should be in 'object' statement.",
    "Warning: Found 'color' that should be in 'pigment' statement.",
    "Warning: Found 'ambient' that should be in 'finish' statement.",
    "Warning: Found 'diffuse' that should be in 'finish' statement.",
    "Warning: CSG union unnecessarily bounded.",
};

std::filesystem::path picturesFolder() {
  std::filesystem::path folder =
      std::filesystem::path(ZELK_BINARY).parent_path() / "render-pictures";
  std::error_code ignored;  // tests running side by side may race to make it
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

/// Names the case in test output instead of dumping its bytes.
void PrintTo(const RenderCase& c, std::ostream* out) { *out << c.name; }

class RenderTest : public ::testing::TestWithParam<RenderCase> {
 protected:
  void SetUp() override {
    if (!testing::povRayAvailable()) GTEST_SKIP() << "povray is not on the PATH";
  }
};

TEST_P(RenderTest, IncludeRendersLikeOwnPrimitives) {
  const RenderCase& c = GetParam();
  testing::TempFolder folder;
  testing::writeFile(folder / "dots.zlk", testing::dotFileText(c.strands));
  const StrandList dots = testing::asWrittenInDotFile(c.strands);
  const auto shapes = testing::referenceShapes(dots, c.joins);
  using Kind = testing::ReferenceShape::Kind;

  // The reference's pictures first, then each language's.
  std::vector<testing::RenderJob> jobs;
  std::vector<std::string> cameras;
  for (const auto& view : views) {
    cameras.push_back(testing::cameraText(view, dots));
    testing::writeFile(folder / (view.name + "-reference.pov"),
                       testing::referenceSceneText(shapes, cameras.back()));
    jobs.push_back({view.name + "-reference.pov", view.name + "-reference.ppm"});
  }
  for (const RenderLanguage& language : languages) {
    SCOPED_TRACE(c.name + language.suffix);
    const std::string include = "zelk" + language.suffix + ".inc";
    std::vector<std::string> arguments = {"/idots.zlk", "/o" + include,
                                          "/t" + testing::silhouetteTexture, "/^"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    if (!language.option.empty()) arguments.push_back(language.option);
    testing::ProgramRun run = testing::runProgram(ZELK_BINARY, folder.path, arguments);
    ASSERT_EQ(run.status, 0) << run.console;
    const std::string text = testing::readFile(folder / include);
    if (language.povRay37) {
      // Every shape of the reference is one primitive of its own kind.
      EXPECT_EQ(testing::countOf(text, " sphere { "), countNewSpheres(shapes));
      EXPECT_EQ(testing::countOf(text, " cylinder { "), countShapes(shapes, Kind::Cylinder));
      EXPECT_EQ(testing::countOf(text, " cone { "), countShapes(shapes, Kind::Cone));
      EXPECT_EQ(text.find("#version"), std::string::npos);
    } else if (c.everyTaperWritten) {
      EXPECT_EQ(testing::countOf(text, "quadric { Connector_2 }"), countShapes(shapes, Kind::Cone));
      EXPECT_EQ(testing::countOf(text, "         Connector_1\n"),
                countShapes(shapes, Kind::Cylinder));
    }
    for (std::size_t v = 0; v < views.size(); ++v) {
      const std::string stem = views[v].name + "-zelk" + language.suffix;
      testing::writeFile(folder / (stem + ".pov"),
                         testing::includedSceneText(include, "YourThing", cameras[v],
                                                    !language.povRay37));
      jobs.push_back({stem + ".pov", stem + ".ppm"});
    }
  }
  const auto outcomes = testing::renderAll(folder.path, jobs);
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    // The reference is written in 3.7's own words; the 1.0 include may give
    // the older syntax's warnings only.
    const bool olderSyntax = i >= views.size() && !languages[(i - views.size()) / views.size()].povRay37;
    EXPECT_EQ(outcomes[i].status, 0) << jobs[i].sceneFile << "\n" << outcomes[i].messages;
    EXPECT_FALSE(testing::mentionsError(outcomes[i].messages))
        << jobs[i].sceneFile << "\n" << outcomes[i].messages;
    const std::vector<std::string> none;
    EXPECT_EQ(testing::unexpectedWarnings(outcomes[i].messages, olderSyntax ? olderSyntaxWarnings : none),
              0u)
        << jobs[i].sceneFile << "\n" << outcomes[i].messages;
  }

  const std::filesystem::path pictures = picturesFolder();
  for (std::size_t l = 0; l < languages.size(); ++l) {
    const std::string name = c.name + languages[l].suffix;
    std::filesystem::copy_file(folder / "dots.zlk", pictures / (name + ".zlk"),
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(folder / ("zelk" + languages[l].suffix + ".inc"), pictures / (name + ".inc"),
                               std::filesystem::copy_options::overwrite_existing);
    for (std::size_t v = 0; v < views.size(); ++v) {
      SCOPED_TRACE(name + " " + views[v].name);
      const auto tested =
          testing::readPpmSilhouette(folder / jobs[views.size() * (l + 1) + v].pictureFile);
      const auto reference = testing::readPpmSilhouette(folder / jobs[v].pictureFile);
      ASSERT_EQ(tested.width, testing::pictureWidth);
      ASSERT_EQ(tested.height, testing::pictureHeight);
      ASSERT_EQ(reference.width, testing::pictureWidth);
      ASSERT_EQ(reference.height, testing::pictureHeight);
      // A framing that shows nothing, or nothing else, would prove nothing.
      EXPECT_GT(testing::coveredShare(reference), 0.02);
      EXPECT_LT(testing::coveredShare(reference), 0.8);

      const auto comparison = testing::compareSilhouettes(tested, reference);
      const std::filesystem::path picture = pictures / (name + "-" + views[v].name + ".png");
      EXPECT_TRUE(testing::writePngPicture(
          picture, testing::comparisonPicture(tested, reference, comparison)));
      EXPECT_EQ(comparison.strayDifferences, 0u)
          << comparison.edgeDifferences << " edge pixels differ as well; see " << picture;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Chains, RenderTest, ::testing::ValuesIn(chainCases()),
                         [](const ::testing::TestParamInfo<RenderCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace zelk
