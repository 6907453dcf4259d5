#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "render/povray_messages.h"
#include "render/reference_shapes.h"
#include "render/render_scene.h"
#include "render/silhouette.h"
#include "render/silhouette_compare.h"
#include "support/program_run.h"

// The sparse knot of the examples (12 dots) as a smooth tube (/p /k /c),
// rendered by POV-Ray 3.7: it renders with no warning, its silhouette is
// that of the same spline sampled ten times as finely, and its axis turns
// little at every sample, where the knot's chain of dots turns sharply at
// every dot.

namespace zelk {
namespace {

using testing::RenderDot;

/// The centres and radii of the spheres of a POV-Ray 3.7 scene, in order.
std::vector<RenderDot> spheresOf(const std::string& scene) {
  std::vector<RenderDot> dots;
  std::size_t at = 0;
  while ((at = scene.find(" sphere { <", at)) != std::string::npos) {
    RenderDot dot;
    if (std::sscanf(scene.c_str() + at, " sphere { <%lf, %lf, %lf>, %lf", &dot.x, &dot.y, &dot.z,
                    &dot.radius) == 4)
      dots.push_back(dot);
    ++at;
  }
  return dots;
}

/// The largest turn, in degrees, from one piece of the closed axis through
/// `dots` to the next: the turn of the tube's surface normals from one
/// piece to the next.
double largestTurn(const std::vector<RenderDot>& dots) {
  const std::size_t n = dots.size();
  double largest = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const RenderDot& a = dots[(i + n - 1) % n];
    const RenderDot& b = dots[i];
    const RenderDot& c = dots[(i + 1) % n];
    const double u[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    const double v[3] = {c.x - b.x, c.y - b.y, c.z - b.z};
    const double cosine = (u[0] * v[0] + u[1] * v[1] + u[2] * v[2]) /
                          std::sqrt((u[0] * u[0] + u[1] * u[1] + u[2] * u[2]) *
                                    (v[0] * v[0] + v[1] * v[1] + v[2] * v[2]));
    largest = std::max(largest, std::acos(std::clamp(cosine, -1.0, 1.0)) * 180 / std::acos(-1.0));
  }
  return largest;
}

TEST(SmoothTubeRender, SparseKnotRendersSmoothAndAsTheFineSpline) {
  if (!testing::povRayAvailable()) GTEST_SKIP() << "povray is not on the PATH";
  testing::TempFolder folder;
  const std::string knot = std::string(ZELK_SOURCE_DIR) + "/examples/sparse_knot.zlk";
  auto convert = [&](const std::string& output, std::vector<std::string> options) {
    std::vector<std::string> arguments = {"/i" + knot, "/o" + output, "/p", "/c", "/^",
                                          "/t" + testing::silhouetteTexture};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const testing::ProgramRun run = testing::runProgram(ZELK_BINARY, folder.path, arguments);
    EXPECT_EQ(run.status, 0) << run.console;
    return spheresOf(testing::readFile(folder / output));
  };
  const auto chain = convert("chain.inc", {});
  const auto smooth = convert("smooth.inc", {"/k"});
  // 1 % of the radius 0.35 is 0.0035; a hundredth of it halves the chord
  // error ten times over, so the samples are ten times as many.
  const auto fine = convert("fine.inc", {"/k0.000035"});
  ASSERT_EQ(chain.size(), 12u);
  ASSERT_GT(smooth.size(), 12u);
  EXPECT_GE(fine.size(), 8 * smooth.size());

  // No kink: the chain of dots turns by tens of degrees at every dot, the
  // smooth tube by a few from one sample to the next.
  EXPECT_GT(largestTurn(chain), 30.0);
  EXPECT_LT(largestTurn(smooth), 15.0);

  std::vector<testing::RenderJob> jobs;
  const std::vector<testing::CameraView> views = {{"perspective", false, 1.0, 0.7, -1.6},
                                                  {"above", true, 0.1, 1.0, 0.2}};
  for (const auto& view : views) {
    const std::string camera = testing::cameraText(view, {fine});
    for (const std::string name : {"smooth", "fine"}) {
      testing::writeFile(folder / (view.name + "-" + name + ".pov"),
                         testing::includedSceneText(name + ".inc", "YourThing", camera, false));
      jobs.push_back({view.name + "-" + name + ".pov", view.name + "-" + name + ".ppm"});
    }
  }
  const auto outcomes = testing::renderAll(folder.path, jobs);
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    EXPECT_EQ(outcomes[i].status, 0) << jobs[i].sceneFile << "\n" << outcomes[i].messages;
    EXPECT_FALSE(testing::mentionsError(outcomes[i].messages)) << outcomes[i].messages;
    EXPECT_EQ(testing::unexpectedWarnings(outcomes[i].messages), 0u) << outcomes[i].messages;
  }
  for (std::size_t v = 0; v < views.size(); ++v) {
    SCOPED_TRACE(views[v].name);
    const auto tested = testing::readPpmSilhouette(folder / jobs[2 * v].pictureFile);
    const auto reference = testing::readPpmSilhouette(folder / jobs[2 * v + 1].pictureFile);
    ASSERT_EQ(tested.width, testing::pictureWidth);
    ASSERT_EQ(reference.width, testing::pictureWidth);
    EXPECT_GT(testing::coveredShare(reference), 0.05);
    std::size_t differing = 0;
    for (std::size_t p = 0; p < tested.covered.size(); ++p)
      differing += tested.covered[p] != reference.covered[p];
    EXPECT_LE(static_cast<double>(differing), 0.005 * tested.covered.size())
        << differing << " of " << tested.covered.size() << " pixels differ";
    std::printf("[ figures  ] %s: %zu of %zu pixels differ from the fine spline\n",
                views[v].name.c_str(), differing, tested.covered.size());
  }
}

}  // namespace
}  // namespace zelk
