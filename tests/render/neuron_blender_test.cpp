// Blender imports the GLB of the neuron example: one mesh (the file is one
// object without /m), with a sphere's vertices for every node and a
// connector's for every node whose sphere does not hold its parent's or lie
// in it, as worked out here from the SWC lines.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "render/client_run.h"
#include "support/program_run.h"

namespace zelk {
namespace {

const std::filesystem::path sourceFolder = ZELK_SOURCE_DIR;

// At 12 segments a sphere has 7 bands: 2 + 12 x 6 vertices and 2 x 12 x 6
// faces; a capped connector in GLB 4 x 12 + 2 vertices (a rim point is one
// vertex of the side and one of its cap) and 4 x 12 faces.
constexpr std::size_t sphereVertices = 2 + 12 * 6, sphereFaces = 2 * 12 * 6;
constexpr std::size_t connectorVertices = 4 * 12 + 2, connectorFaces = 4 * 12;

struct Node {
  double x, y, z, radius;
  long parent;
};

/// The nodes of an SWC file by id (the example has no faults to find).
std::map<long, Node> nodesOf(const std::filesystem::path& path) {
  std::map<long, Node> nodes;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    long id = 0, type = 0;
    Node node{};
    words >> id >> type >> node.x >> node.y >> node.z >> node.radius >> node.parent;
    nodes[id] = node;
  }
  return nodes;
}

TEST(NeuronBlender, BlenderImportsTheNeuronGlbWithEveryShell) {
  if (!testing::onPath("blender")) GTEST_SKIP() << "blender is not installed";
  const std::filesystem::path example = sourceFolder / "examples" / "neuron.swc";
  std::size_t dots = 0, connectors = 0;
  const std::map<long, Node> nodes = nodesOf(example);
  for (const auto& [id, node] : nodes) {
    if (node.radius > 0) ++dots;
    if (node.parent < 0) continue;
    const Node& parent = nodes.at(node.parent);
    const double distance = std::sqrt((node.x - parent.x) * (node.x - parent.x) +
                                      (node.y - parent.y) * (node.y - parent.y) +
                                      (node.z - parent.z) * (node.z - parent.z));
    if (distance > std::fabs(node.radius - parent.radius)) ++connectors;
  }
  ASSERT_EQ(nodes.size(), 600u);

  testing::TempFolder folder;
  const testing::ProgramRun run = testing::runProgram(
      ZELK_BINARY, folder.path,
      {"/^", "/g", "/r12", "/n", "MeshObject", "/i", example.string(), "/o", "neuron.glb"});
  ASSERT_EQ(run.status, 0) << run.console;
  testing::writeFile(folder / "job.txt", "glb " + (folder / "neuron.glb").string() + "\nsize 8 8\n");
  const testing::ProgramRun blender = testing::runBlender(
      folder.path, sourceFolder / "tests" / "render" / "blender_mesh_check.py",
      {(folder / "job.txt").string()});
  ASSERT_EQ(blender.status, 0) << "Blender's output:\n" << blender.console;
  ASSERT_NE(blender.console.find("ZELKCHECK done"), std::string::npos)
      << "Blender did not finish the job; its output:\n" << blender.console;
  const std::string expected = "ZELKCHECK glb meshes 1 vertices " +
                               std::to_string(dots * sphereVertices + connectors * connectorVertices) +
                               " faces " +
                               std::to_string(dots * sphereFaces + connectors * connectorFaces) + "\n";
  EXPECT_NE(blender.console.find(expected), std::string::npos) << expected << blender.console;
  EXPECT_NE(blender.console.find("ZELKCHECK glb names MeshObject_1\n"), std::string::npos)
      << blender.console;
}

}  // namespace
}  // namespace zelk
