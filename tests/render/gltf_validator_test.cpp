// Khronos's glTF validator reads every kind of GLB the program writes and
// must report no error and no warning: with and without colours, one node
// per strand under /m with a strand that draws nothing, a closed loop, ends
// of radius 0, connectors or spheres only, a scene with nothing to draw, and
// the examples written in the ZELK 2 language, among them the coloured one.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "mesh_formats/binary_gltf.h"
#include "support/mesh_files.h"
#include "support/mesh_writer_driver.h"
#include "render/client_run.h"
#include "support/program_run.h"

namespace zelk {
namespace {

const std::filesystem::path sourceFolder = ZELK_SOURCE_DIR;

TEST(GltfValidator, EveryKindOfGlbIsValidWithoutWarnings) {
  if (std::system("command -v node >/dev/null 2>&1") != 0) GTEST_SKIP() << "node is not installed";
  if (!std::filesystem::exists(sourceFolder / "tests" / "web" / "node_modules" / "gltf-validator"))
    GTEST_SKIP() << "gltf-validator is not installed (npm ci in tests/web)";
  testing::TempFolder folder;
  testing::writeFile(folder / "dots.zlk", "0 0 0 1\n2 0 0 1\n2 2 0 0.5\n\n5 5 5 0\n\n6 0 0 0.5\n8 0 0 0\n");
  testing::writeFile(folder / "nothing.zlk", "0 0 0 0\n\n1 0 0 0\n");
  struct Case {
    std::string name;
    std::vector<std::string> options;
    std::string dots = "dots.zlk";
  };
  std::vector<Case> cases = {
      {"plain", {}},
      {"strands", {"/m"}},
      {"closed", {"/c"}},
      {"connectors", {"/co", "/m"}},
      {"spheres", {"/so", "/r3"}},
      {"nothing", {}, "nothing.zlk"},
      {"smooth", {"/k", "/m"}},
      {"smooth-rainbow", {"/k"}, (sourceFolder / "examples" / "rainbow.zlk").string()},
      {"smooth-knot", {"/k", "/c"}, (sourceFolder / "examples" / "sparse_knot.zlk").string()},
  };
  // The ZELK 2 examples, rainbow.zlk with its colours.
  for (const char* example : {"knot", "coil", "rainbow"}) {
    const std::filesystem::path dots = sourceFolder / "examples" / (std::string(example) + ".zlk");
    cases.push_back({example, example == std::string("knot") ? std::vector<std::string>{"/c"}
                                                            : std::vector<std::string>{},
                     dots.string()});
  }
  // Branches: the tree of mark and from, the neuron, and a forest of SWC
  // trees kept apart by /m.
  cases.push_back({"tree", {}, (sourceFolder / "examples" / "tree.zlk").string()});
  cases.push_back({"neuron", {}, (sourceFolder / "examples" / "neuron.swc").string()});
  testing::writeFile(folder / "forest.swc", "1 1 0 0 0 1 -1\n2 3 3 0 0 0.5 1\n3 3 0 3 0 0 1\n9 2 9 0 0 1 -1\n");
  cases.push_back({"forest", {"/m"}, "forest.swc"});
  std::vector<std::string> files;
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.options;
    arguments.insert(arguments.end(), {"/^", "/g", "/r12", "/i", c.dots, "/o", c.name + ".glb"});
    const testing::ProgramRun run = testing::runProgram(ZELK_BINARY, folder.path, arguments);
    ASSERT_EQ(run.status, 0) << c.name << ": " << run.console;
    files.push_back((folder / (c.name + ".glb")).string());
  }
  // Colours: a first dot without one, coloured dots, a cone to a point.
  RunOptions options;
  options.meshResolution = 12;
  const std::vector<std::vector<DotPoint>> coloured = {
      {DotPoint{0, 0, 0, 1}, testing::colouredDot(2, 0, 0, 1, {1, 0, 0}),
       testing::colouredDot(2, 2, 0, 0.5, {0, 0.5, 1})},
      {testing::colouredDot(5, 0, 0, 0.5, {0.2, 0.2, 0.2}), testing::colouredDot(8, 0, 0, 0, {1, 1, 0})}};
  testing::writeFile(folder / "colours.glb", testing::writeDirectly<BinaryGltfScene>(options, coloured));
  files.push_back((folder / "colours.glb").string());

  std::vector<std::string> arguments = {(sourceFolder / "tests" / "web" / "validate_glb.js").string()};
  arguments.insert(arguments.end(), files.begin(), files.end());
  const testing::ProgramRun validator = testing::runClient("node", folder.path, arguments);
  std::cout << validator.console;
  EXPECT_EQ(validator.status, 0) << validator.console;
}

}  // namespace
}  // namespace zelk
