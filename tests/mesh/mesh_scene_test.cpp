// The mesh adapter hands every format its strands and its vertices' colours:
// a sphere its dot's colour, a connector's vertices the colour of their end.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "geometry/segment_geometry.h"
#include "mesh_formats/wavefront_obj.h"
#include "support/connector_writing.h"

namespace zelk {
namespace {

DotPoint colouredDot(double x, double y, double z, double radius, DotColour colour) {
  DotPoint dot{x, y, z, radius};
  dot.coloured = true;
  dot.colour = colour;
  return dot;
}

/// The `v` lines of an OBJ text, split into their fields after the `v`.
std::vector<std::vector<std::string>> vertexFields(const std::string& obj) {
  std::vector<std::vector<std::string>> vertices;
  std::istringstream lines(obj);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("v ", 0) != 0) continue;
    std::istringstream fields(line.substr(2));
    std::vector<std::string> v;
    for (std::string f; fields >> f;) v.push_back(f);
    vertices.push_back(v);
  }
  return vertices;
}

RunOptions objOptions() {
  RunOptions options;
  options.dialect = OutputDialect::WavefrontObj;
  options.meshResolution = 6;
  return options;
}

TEST(MeshScene, ASphereTakesItsDotsColourInFourDecimals) {
  // 4 decimals, trailing zeros dropped, whatever the coordinates' precision.
  for (int precision : {0, 2, 9}) {
    RunOptions options = objOptions();
    options.precision = precision;
    WavefrontObjScene scene;
    SceneText out;
    writeSceneStart(scene, out, options, SceneFacts{false, true});
    writeDot(scene, out, options, colouredDot(1, 2, 3, 1, {1.0 / 3, 0.5, 0}),
             DotRole::FirstOfFile);
    writeDot(scene, out, options, DotPoint{5, 0, 0, 1}, DotRole::Following);
    const auto vertices = vertexFields(out.buffer);
    ASSERT_FALSE(vertices.empty());
    const std::size_t perSphere = vertices.size() / 2;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
      ASSERT_EQ(vertices[i].size(), 6u) << i;
      const std::vector<std::string> expected =
          i < perSphere ? std::vector<std::string>{"0.3333", "0.5", "0"}
                        : std::vector<std::string>{"1", "1", "1"};  // no colour: white
      EXPECT_EQ(std::vector<std::string>(vertices[i].begin() + 3, vertices[i].end()), expected)
          << i << " at precision " << precision;
    }
  }
}

TEST(MeshScene, WithoutColoursTheVerticesHaveNone) {
  RunOptions options = objOptions();
  WavefrontObjScene scene;
  SceneText out;
  writeSceneStart(scene, out, options, SceneFacts{});
  writeDot(scene, out, options, colouredDot(1, 2, 3, 1, {0.2, 0.4, 0.6}), DotRole::FirstOfFile);
  for (const auto& v : vertexFields(out.buffer)) EXPECT_EQ(v.size(), 3u);
}

TEST(MeshScene, AConnectorsVerticesTakeTheColourOfTheirEnd) {
  // Along x from 0 to 10, in both directions (the shell's circles are laid
  // out from the line's own direction, so the reversed one lists its far end
  // first), straight and tapered: vertices at the `from` end carry `from`'s
  // colour. A first dot without colour takes the second's; a second without
  // colour is white there.
  const DotColour red{1, 0, 0}, blue{0, 0, 1};
  struct Case {
    DotPoint from, to;
    std::vector<std::string> atFrom, atTo;
  };
  DotPoint plainStart{0, 0, 0, 1}, plainEnd{10, 0, 0, 1};
  const std::vector<Case> cases = {
      {colouredDot(0, 0, 0, 1, red), colouredDot(10, 0, 0, 1, blue), {"1", "0", "0"}, {"0", "0", "1"}},
      {colouredDot(10, 0, 0, 1, red), colouredDot(0, 0, 0, 1, blue), {"1", "0", "0"}, {"0", "0", "1"}},
      {colouredDot(0, 0, 0, 2, red), colouredDot(10, 0, 0, 1, blue), {"1", "0", "0"}, {"0", "0", "1"}},
      {plainStart, colouredDot(10, 0, 0, 1, blue), {"0", "0", "1"}, {"0", "0", "1"}},
      {colouredDot(0, 0, 0, 1, red), plainEnd, {"1", "0", "0"}, {"1", "1", "1"}},
  };
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    RunOptions options = objOptions();
    WavefrontObjScene scene;
    SceneText out;
    writeSceneStart(scene, out, options, SceneFacts{false, true});
    testing::writeChosenConnector(scene, out, options, c.from, c.to);
    const auto vertices = vertexFields(out.buffer);
    ASSERT_FALSE(vertices.empty()) << k;
    const double middle = (c.from.x + c.to.x) / 2;
    for (const auto& v : vertices) {
      ASSERT_EQ(v.size(), 6u);
      const bool nearFrom = (std::stod(v[0]) < middle) == (c.from.x < middle);
      EXPECT_EQ(std::vector<std::string>(v.begin() + 3, v.end()), nearFrom ? c.atFrom : c.atTo)
          << "case " << k << " at x " << v[0];
    }
  }
}

}  // namespace
}  // namespace zelk
