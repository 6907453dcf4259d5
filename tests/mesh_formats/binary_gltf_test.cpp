// The binary glTF writer, bytes in and out: the GLB's header and chunks, the
// JSON's accessors against the BIN chunk, each strand's closed shells, and
// the colours.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "mesh_formats/binary_gltf.h"
#include "support/mesh_writer_driver.h"
#include "support/conversion.h"
#include "support/indexed_mesh_files.h"

namespace zelk {
namespace {

using testing::GlbFile;
using testing::readGlb;

RunOptions gltfOptions(int resolution) {
  RunOptions options;
  options.dialect = OutputDialect::BinaryGltf;
  options.meshResolution = resolution;
  options.quiet = true;
  return options;
}

// At 12 segments a sphere has 7 bands: 2 + 12 x 6 = 74 vertices and 144
// triangles; a capped connector 2 x 12 side vertices and 2 x 13 cap vertices
// (a rim point has a side normal and a cap normal) = 50 and 48 triangles;
// a cone to a point 12 side vertices, 12 cap vertices, its centre and the
// point = 26 and 24 triangles.
constexpr std::size_t sphere = 74, connector = 50, pointed = 26;
constexpr std::size_t sphereTriangles = 144, connectorTriangles = 48, pointedTriangles = 24;

struct StrandExpected {
  std::string name;
  std::size_t vertices, triangles;
};

struct LayoutCase {
  std::string label;
  std::string dots;
  bool closeLoop, multiple, connectorsOnly;
  std::vector<StrandExpected> strands;
};

/// Checks the GLB's frame: version, length, chunk alignment and padding.
void expectWellFramed(const std::string& bytes, const GlbFile& glb) {
  ASSERT_TRUE(glb.problem.empty()) << glb.problem;
  EXPECT_EQ(glb.version, 2u);
  EXPECT_EQ(bytes.size() % 4, 0u);
  // The JSON chunk ends in blanks only, after its closing brace.
  const std::size_t close = glb.jsonText.find_last_not_of(' ');
  ASSERT_NE(close, std::string::npos);
  EXPECT_EQ(glb.jsonText[close], '}');
  EXPECT_LT(glb.jsonText.size() - close - 1, 4u);
}

TEST(BinaryGltf, LayoutCountsAndClosedShellsPerStrand) {
  const std::vector<LayoutCase> cases = {
      {"two spheres and a cylinder", "0 0 0 1\n2 0 0 1\n", false, false, false,
       {{"YourThing_1", 2 * sphere + connector, 2 * sphereTriangles + connectorTriangles}}},
      {"a closed square", "0 0 0 0.3\n1 0 0 0.3\n1 1 0 0.3\n0 1 0 0.3\n", true, false, false,
       {{"YourThing_1", 4 * sphere + 4 * connector, 4 * sphereTriangles + 4 * connectorTriangles}}},
      {"a radius-0 end: a cone to a point and no sphere", "0 0 0 1\n3 0 0 0\n", false, false, false,
       {{"YourThing_1", sphere + pointed, sphereTriangles + pointedTriangles}}},
      {"/m: the middle strand draws nothing and has no node",
       "0 0 0 1\n2 0 0 1\n\n0 5 0 0\n\n5 0 0 0.5\n6 0 0 0.25\n", false, true, false,
       {{"YourThing_1", 2 * sphere + connector, 2 * sphereTriangles + connectorTriangles},
        {"YourThing_3", 2 * sphere + connector, 2 * sphereTriangles + connectorTriangles}}},
      {"without /m the chain runs on through the strand breaks",
       "0 0 0 1\n\n2 0 0 1\n", false, false, false,
       {{"YourThing_1", sphere, sphereTriangles},
        {"YourThing_2", sphere + connector, sphereTriangles + connectorTriangles}}},
      {"/co: connectors only", "0 0 0 1\n2 0 0 1\n", false, false, true,
       {{"YourThing_1", connector, connectorTriangles}}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.label);
    RunOptions options = gltfOptions(12);
    options.closeLoop = c.closeLoop;
    options.multipleComposites = c.multiple;
    options.connectorsOnly = c.connectorsOnly;
    const testing::Conversion result = testing::convertText(c.dots, options);
    ASSERT_FALSE(result.failed) << result.console;
    const GlbFile glb = readGlb(result.scene);
    expectWellFramed(result.scene, glb);
    ASSERT_EQ(glb.meshes.size(), c.strands.size());
    std::size_t vertices = 0, indices = 0;
    for (std::size_t s = 0; s < c.strands.size(); ++s) {
      SCOPED_TRACE(c.strands[s].name);
      const testing::IndexedMesh& mesh = glb.meshes[s];
      EXPECT_EQ(mesh.name, c.strands[s].name);
      EXPECT_EQ(mesh.positions.size(), c.strands[s].vertices);
      EXPECT_EQ(mesh.indices.size(), 3 * c.strands[s].triangles);
      EXPECT_TRUE(mesh.colours.empty());
      EXPECT_EQ(testing::findOpenEdge(mesh), "");
      // POSITION's min and max are the float bounds exactly; normals are unit.
      const testing::JsonValue& position =
          glb.json["accessors"][static_cast<std::size_t>(glb.json["meshes"][s]["primitives"][0]["attributes"]["POSITION"].number)];
      for (int axis = 0; axis < 3; ++axis) {
        float low = mesh.positions[0][axis], high = low;
        for (const auto& p : mesh.positions) {
          low = std::min(low, p[axis]);
          high = std::max(high, p[axis]);
        }
        EXPECT_EQ(position["min"][axis].number, static_cast<double>(low));
        EXPECT_EQ(position["max"][axis].number, static_cast<double>(high));
      }
      for (const auto& n : mesh.normals)
        EXPECT_NEAR(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]), 1.0, 1e-6);
      vertices += mesh.positions.size();
      indices += mesh.indices.size();
    }
    // The two views hold every index, then every vertex, and nothing else.
    EXPECT_EQ(glb.bin.size(), 4 * indices + 24 * vertices);
    EXPECT_EQ(glb.json["bufferViews"][0]["byteLength"].number, 4.0 * indices);
    EXPECT_EQ(glb.json["bufferViews"][1]["byteStride"].number, 24.0);
    EXPECT_EQ(glb.json["scenes"][0]["nodes"].items.size(), c.strands.size());
    EXPECT_EQ(glb.json["materials"][0]["name"].text, "ZELK_Texture");
  }
}

TEST(BinaryGltf, NothingToDrawIsAValidEmptyScene) {
  const testing::Conversion result = testing::convertText("0 0 0 0\n\n1 0 0 0\n", gltfOptions(12));
  ASSERT_FALSE(result.failed) << result.console;
  const GlbFile glb = readGlb(result.scene);
  expectWellFramed(result.scene, glb);
  EXPECT_TRUE(glb.bin.empty());
  EXPECT_EQ(glb.json["scenes"][0]["name"].text, "YourThing");
  for (const char* absent : {"nodes", "meshes", "accessors", "bufferViews", "buffers", "materials"})
    EXPECT_FALSE(glb.json.has(absent)) << absent;
}

TEST(BinaryGltf, NamesAreJsonStrings) {
  RunOptions options = gltfOptions(6);
  options.objectName = "a \"quoted\" \\ name\tand \xC3\xA9 and \xFF";
  options.textureName = "Shiny";
  const testing::Conversion result = testing::convertText("0 0 0 1\n", options);
  ASSERT_FALSE(result.failed) << result.console;
  const GlbFile glb = readGlb(result.scene);
  expectWellFramed(result.scene, glb);
  ASSERT_EQ(glb.meshes.size(), 1u);
  // A byte that is not UTF-8 becomes U+FFFD; everything else stays.
  EXPECT_EQ(glb.meshes[0].name, "a \"quoted\" \\ name\tand \xC3\xA9 and \xEF\xBF\xBD_1");
  EXPECT_EQ(glb.json["materials"][0]["name"].text, "Shiny");
}

TEST(BinaryGltf, VertexColoursAreLinearAndRunAlongConnectors) {
  auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  const DotColour red{1, 0.2, 0}, blue{0, 0.5, 1};
  // A dot without a colour, then red, blue, and a dot without one again:
  // the first connector takes red all along (its first dot has none), the
  // last runs from blue to white.
  const std::vector<std::vector<DotPoint>> strands = {
      {DotPoint{-3, 0, 0, 1}, testing::colouredDot(0, 0, 0, 1, red),
       testing::colouredDot(3, 0, 0, 1, blue), DotPoint{6, 0, 0, 0.5}}};
  const std::string bytes = testing::writeDirectly<BinaryGltfScene>(gltfOptions(12), strands);
  const GlbFile glb = readGlb(bytes);
  expectWellFramed(bytes, glb);
  ASSERT_EQ(glb.meshes.size(), 1u);
  const testing::IndexedMesh& mesh = glb.meshes[0];
  ASSERT_EQ(mesh.colours.size(), mesh.positions.size());
  EXPECT_EQ(glb.json["bufferViews"][1]["byteStride"].number, 36.0);
  EXPECT_EQ(testing::findOpenEdge(mesh), "");
  auto expectColour = [&](std::size_t v, DotColour c) {
    EXPECT_FLOAT_EQ(mesh.colours[v][0], static_cast<float>(linear(c.red))) << "vertex " << v;
    EXPECT_FLOAT_EQ(mesh.colours[v][1], static_cast<float>(linear(c.green))) << "vertex " << v;
    EXPECT_FLOAT_EQ(mesh.colours[v][2], static_cast<float>(linear(c.blue))) << "vertex " << v;
  };
  const DotColour white{1, 1, 1};
  for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
    const float x = mesh.positions[v][0];
    // Shells in order: sphere at -3, connector, sphere at 0, connector,
    // sphere at 3, connector (tapered), sphere at 6.
    const std::size_t shellEnd[] = {sphere, sphere + connector, 2 * sphere + connector,
                                    2 * sphere + 2 * connector, 3 * sphere + 2 * connector,
                                    3 * sphere + 3 * connector};
    if (v < shellEnd[0]) expectColour(v, white);
    else if (v < shellEnd[1]) expectColour(v, red);
    else if (v < shellEnd[2]) expectColour(v, red);
    else if (v < shellEnd[3]) expectColour(v, x < 1.5f ? red : blue);
    else if (v < shellEnd[4]) expectColour(v, blue);
    else if (v < shellEnd[5]) expectColour(v, x < 4.5f ? blue : white);
    else expectColour(v, white);
  }
}

TEST(BinaryGltf, ValuesBeyondFloatRangeStopTheRun) {
  const testing::Conversion fits = testing::convertText("3e38 0 0 1e37\n", gltfOptions(6));
  EXPECT_FALSE(fits.failed) << fits.console;
  EXPECT_TRUE(readGlb(fits.scene).problem.empty());
  const testing::Conversion beyond = testing::convertText("0 0 0 1\n3.4e38 0 0 1e37\n", gltfOptions(6));
  EXPECT_TRUE(beyond.failed);
  EXPECT_NE(beyond.console.find("number out of range: [3.4e38 0 0 1e37]"), std::string::npos)
      << beyond.console;
}

}  // namespace
}  // namespace zelk
