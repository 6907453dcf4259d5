// glTF and PLY from the built program: written into a real file (each
// shell's indices, vertices, nodes and accessors placed into a file that
// was longer before), and outputs whose position cannot be set refused
// before any reading.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "e2e/e2e_support.h"
#include "support/indexed_mesh_files.h"

namespace zelk::testing {
namespace {

TEST(GltfPlyOutput, FilesHoldTheWholeMeshInPlace) {
  TempFolder folder;
  // Many strands, so that the placed regions are written in several pieces.
  std::string dots;
  for (int s = 0; s < 400; ++s)
    dots += std::to_string(s) + " 0 0 0.4\n" + std::to_string(s) + " 1 0 0.3\n\n";
  writeFile(folder / "dots.zlk", dots);
  for (const char* name : {"dots.glb", "dots.ply"}) writeFile(folder / name, std::string(3000000, 'x'));
  ASSERT_EQ(runZelk(folder.path, {"/g", "/m", "/r12", "/i", "dots.zlk", "/o", "dots.glb"}).status, 0);
  ASSERT_EQ(runZelk(folder.path, {"/y", "/m", "/r12", "/i", "dots.zlk", "/o", "dots.ply"}).status, 0);

  // Per strand two spheres of 74 vertices and a cone of 50.
  const GlbFile glb = readGlb(readFile(folder / "dots.glb"));
  ASSERT_EQ(glb.problem, "");
  ASSERT_EQ(glb.meshes.size(), 400u);
  for (std::size_t s = 0; s < glb.meshes.size(); ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(glb.meshes[s].name, "YourThing_" + std::to_string(s + 1));
    EXPECT_EQ(glb.meshes[s].positions.size(), 2u * 74u + 50u);
    EXPECT_EQ(glb.meshes[s].positions[0][0], static_cast<float>(s));
    EXPECT_EQ(findOpenEdge(glb.meshes[s]), "");
  }
  const PlyFile ply = readPly(readFile(folder / "dots.ply"));
  ASSERT_EQ(ply.problem, "");
  EXPECT_EQ(ply.mesh.positions.size(), 400u * (2u * 74u + 50u));
  EXPECT_EQ(findOpenEdge(ply.mesh), "");
}

TEST(GltfPlyOutput, ZelkTwoColoursReachEveryVertex) {
  TempFolder folder;
  // Orange, then a dot of four fields that keeps orange, then blue: the
  // spheres take their dots' colours (sRGB 1 0.5 0 is linear 1 0.214 0).
  writeFile(folder / "dots.zlk", ";zelk 2\n0, 0, 0, 1, 1, 0.5, 0\n3, 0, 0, 1\n6, 0, 0, 1, 0, 0, 1\n");
  ASSERT_EQ(runZelk(folder.path, {"/g", "/r12", "/i", "dots.zlk", "/o", "dots.glb"}).status, 0);
  ASSERT_EQ(runZelk(folder.path, {"/y", "/r12", "/i", "dots.zlk", "/o", "dots.ply"}).status, 0);
  const GlbFile glb = readGlb(readFile(folder / "dots.glb"));
  ASSERT_EQ(glb.problem, "");
  ASSERT_EQ(glb.meshes.size(), 1u);
  const PlyFile ply = readPly(readFile(folder / "dots.ply"));
  ASSERT_EQ(ply.problem, "");
  ASSERT_TRUE(ply.coloured);
  const IndexedMesh& mesh = glb.meshes[0];
  ASSERT_EQ(mesh.colours.size(), mesh.positions.size());
  ASSERT_EQ(ply.mesh.colours.size(), mesh.positions.size());
  const float orangeGreen = static_cast<float>(std::pow((0.5 + 0.055) / 1.055, 2.4));
  for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
    // Every sphere vertex lies within 1 of its dot's centre; the spheres
    // at 0 and 3 are orange, the one at 6 blue.
    const float x = mesh.positions[v][0];
    if (std::fabs(x - 6) < 1.001f && x > 5.5f) {
      EXPECT_EQ(mesh.colours[v], (std::array<float, 3>{0, 0, 1})) << v;
      EXPECT_EQ(ply.mesh.colours[v], (std::array<float, 3>{0, 0, 1})) << v;
    } else if (x < 2.5f) {
      EXPECT_EQ(mesh.colours[v], (std::array<float, 3>{1, orangeGreen, 0})) << v;
      EXPECT_EQ(ply.mesh.colours[v], (std::array<float, 3>{1, 128 / 255.0f, 0})) << v;
    }
  }
}

TEST(GltfPlyOutput, APipeIsRefused) {
  // (A FIFO is refused before it is opened: see fifo_output_test.cpp.)
  TempFolder folder;
  writeFile(folder / "ZELK.ZLK", std::string(twoDotFile));
  for (const auto& [option, format] : {std::pair{"/g", "glTF"}, std::pair{"/y", "PLY"}}) {
    SCOPED_TRACE(option);
    const std::string message = std::string("\nZELK ERR: ") + format + " output must be a file\n";
    const ProgramRun piped = runProgram(
        "/bin/sh", folder.path,
        {"-c", "{ \"$0\" \"$1\" /o /dev/stdout 2>&1; echo \"status $?\"; } | cat", zelkBinary, option});
    EXPECT_TRUE(piped.console.ends_with(message + "status 1\n")) << piped.console;
  }
}

}  // namespace
}  // namespace zelk::testing
