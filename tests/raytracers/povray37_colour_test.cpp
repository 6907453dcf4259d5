#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "raytracers/povray37.h"
#include "support/connector_writing.h"

// Colours in the POV-Ray 3.7 language: a coloured sphere gets the object's
// texture with its colour as pigment; a connector between two colours gets a
// gradient that puts each colour at its dot's centre, as written, and holds
// it flat beyond, with a period long enough that the piece never reaches the
// point where the gradient starts again.

namespace zelk {
namespace {

DotPoint coloured(DotPoint dot, double red, double green, double blue) {
  dot.coloured = true;
  dot.colour = {red, green, blue};
  return dot;
}

RunOptions povRay37(int precision = 6) {
  RunOptions options;
  options.dialect = OutputDialect::PovRay37;
  options.precision = precision;
  return options;
}

/// The object of one connector between `from` and `to`, as the writer ends it.
std::string connectorObject(const RunOptions& options, const DotPoint& from, const DotPoint& to) {
  PovRay37Scene scene;
  SceneText out;
  writeSceneStart(scene, out, options, SceneFacts{false, true});
  out.buffer.clear();
  testing::writeChosenConnector(scene, out, options, from, to);
  writeSceneEnd(scene, out, options, BoundsBox{});
  return out.buffer;
}

/// A piece that is the whole object and carries its own texture: the
/// object's texture is not written again after it.
std::string alone(const std::string& kindAndArguments) {
  return "#declare YourThing = " + kindAndArguments + "\n}\n";
}

std::string gradient(const std::string& direction, const std::string& first,
                     const std::string& second, const std::string& scale,
                     const std::string& translate) {
  return " texture { ZELK_Texture pigment { gradient " + direction + " color_map { [" + first +
         "] [" + second + "] } scale " + scale + " translate " + translate + " } }";
}

const std::string red = "srgb <1, 0, 0>";
const std::string blue = "srgb <0, 0, 1>";

TEST(PovRay37Colours, ConnectorsRunFromCentreToCentre) {
  struct Case {
    const char* name;
    int precision;
    DotPoint from, to;
    std::string expected;
  };
  const DotPoint origin = {0, 0, 0, 1};
  const std::vector<Case> cases = {
      // The segment is 2 long: a period of 2 segments puts the first centre
      // at 0.25 of it, the second at 0.75; the period starts half a segment
      // before the first centre.
      {"cylinder", 6, coloured(origin, 1, 0, 0), coloured({2, 0, 0, 1}, 0, 0, 1),
       alone("cylinder {\n   <0, 0, 0>, <2, 0, 0>, 1" +
             gradient("<2, 0, 0>", "0.25 " + red, "0.75 " + blue, "4", "<-1, 0, 0>"))},
      // Off the axes: (3, 4, 0) is 5 long.
      {"slanted cylinder", 6, coloured({1, 1, 1, 0.5}, 1, 0, 0), coloured({4, 5, 1, 0.5}, 0, 0, 1),
       alone("cylinder {\n   <1, 1, 1>, <4, 5, 1>, 0.5" +
             gradient("<3, 4, 0>", "0.25 " + red, "0.75 " + blue, "10", "<-0.5, -1, 1>"))},
      // sin a = 0.25: the cone runs from x 0.25 to 2.125, within a quarter
      // segment of the centres.
      {"cone", 6, coloured(origin, 1, 0, 0), coloured({2, 0, 0, 0.5}, 0, 0, 1),
       alone("cone {\n   <0.25, 0, 0>, 0.968246, <2.125, 0, 0>, 0.484123" +
             gradient("<2, 0, 0>", "0.25 " + red, "0.75 " + blue, "4", "<-1, 0, 0>"))},
      // sin a = 0.6: the cone lies from 1.2 to 1.84 segments past the first
      // centre, beyond the period of 2; one of 4 reaches 2.25.
      {"cone past the second centre", 6, coloured(origin, 1, 0, 0),
       coloured({0.5, 0, 0, 0.7}, 0, 0, 1),
       alone("cone {\n   <0.6, 0, 0>, 0.8, <0.92, 0, 0>, 0.56" +
             gradient("<0.5, 0, 0>", "0.375 " + red, "0.625 " + blue, "2", "<-0.75, 0, 0>"))},
      // Widening: the cone lies from -0.84 to -0.2 segments.
      {"cone before the first centre", 6, coloured({0, 0, 0, 0.7}, 1, 0, 0),
       coloured({0.5, 0, 0, 1}, 0, 0, 1),
       alone("cone {\n   <-0.42, 0, 0>, 0.56, <-0.1, 0, 0>, 0.8" +
             gradient("<0.5, 0, 0>", "0.375 " + red, "0.625 " + blue, "2", "<-0.75, 0, 0>"))},
      // sin a = 0.5 between centres 0.001 apart: the cone lies 500 to 500.75
      // segments out, inside a period of 1024 (first centre at 511.5/1024).
      {"cone far past the centres", 6, coloured(origin, 1, 0, 0),
       coloured({0.001, 0, 0, 0.9995}, 0, 0, 1),
       alone("cone {\n   <0.5, 0, 0>, 0.866025, <0.50075, 0, 0>, 0.865592" +
             gradient("<0.001, 0, 0>", "0.499511719 " + red, "0.500488281 " + blue, "1.024",
                      "<-0.5115, 0, 0>"))},
      // The colours sit at the centres as written: 0 and 3 at /0, while the
      // pattern keeps its own decimals.
      {"centres as written at /0", 0, coloured({0.4, 0, 0, 1}, 1, 0, 0),
       coloured({2.6, 0, 0, 1}, 0, 0, 1),
       alone("cylinder {\n   <0, 0, 0>, <3, 0, 0>, 1" +
             gradient("<3, 0, 0>", "0.25 " + red, "0.75 " + blue, "6", "<-1.5, 0, 0>"))},
      // One colour: the piece has it all along, whichever end has it.
      {"first dot without colour", 6, origin, coloured({2, 0, 0, 1}, 0, 0, 1),
       alone("cylinder {\n   <0, 0, 0>, <2, 0, 0>, 1 texture { ZELK_Texture pigment { " + blue +
             " } }")},
      {"second dot without colour", 6, coloured(origin, 1, 0, 0), {2, 0, 0, 1},
       alone("cylinder {\n   <0, 0, 0>, <2, 0, 0>, 1 texture { ZELK_Texture pigment { " + red +
             " } }")},
      // Colours that read the same need no gradient.
      {"same colour as written", 6, coloured(origin, 0.5, 0.25, 0.12344),
       coloured({2, 0, 0, 1}, 0.5, 0.25, 0.12341),
       alone("cylinder {\n   <0, 0, 0>, <2, 0, 0>, 1 texture { ZELK_Texture pigment { "
             "srgb <0.5, 0.25, 0.1234> } }")},
      // Centres that read the same at /0 (0 and 0) leave a cone from 0.45
      // to 0.625 (sin a = 0.75) but no direction: the second colour.
      {"centres that coincide as written", 0, coloured({0, 0, 0, 0.6}, 1, 0, 0),
       coloured({0.4, 0, 0, 0.3}, 0, 0, 1),
       alone("cone {\n   <0, 0, 0>, 0, <1, 0, 0>, 0 texture { ZELK_Texture pigment { " + blue +
             " } }")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(connectorObject(povRay37(c.precision), c.from, c.to), c.expected);
  }
}

TEST(PovRay37Colours, ColouredAndPlainPiecesShareTheObject) {
  RunOptions options = povRay37();
  PovRay37Scene scene;
  SceneText out;
  writeSceneStart(scene, out, options, SceneFacts{false, true});
  out.buffer.clear();
  const DotPoint plain = {0, 0, 0, 1};
  const DotPoint green = coloured({2, 0, 0, 1}, 0, 1, 0);
  // 4 decimals whatever the run's precision.
  const DotPoint mixed = coloured({2, 0, 0, 1}, 1.0 / 3, 0.66666, 0.00004);
  writeDot(scene, out, options, plain, DotRole::FirstOfFile);
  testing::writeChosenConnector(scene, out, options, plain, green);
  writeDot(scene, out, options, green, DotRole::Following);
  // The same sphere again, in another colour, adds nothing.
  writeDot(scene, out, options, mixed, DotRole::Following);
  writeDot(scene, out, options, coloured({2, 0, 5, 1}, 1.0 / 3, 0.66666, 0.00004),
           DotRole::Following);
  writeSceneEnd(scene, out, options, BoundsBox{});
  EXPECT_EQ(out.buffer,
            "#declare YourThing = union {\n"
            "   sphere { <0, 0, 0>, 1 }\n"
            "   cylinder { <0, 0, 0>, <2, 0, 0>, 1 texture { ZELK_Texture pigment { "
            "srgb <0, 1, 0> } } }\n"
            "   sphere { <2, 0, 0>, 1 texture { ZELK_Texture pigment { srgb <0, 1, 0> } } }\n"
            "   sphere { <2, 0, 5>, 1 texture { ZELK_Texture pigment { "
            "srgb <0.3333, 0.6667, 0> } } }\n"
            "   texture { ZELK_Texture }\n"
            "}\n");
}

TEST(PovRay37Colours, AOneSphereObjectKeepsItsColourUnderEveryOption) {
  struct Case {
    const char* name;
    bool placeholders;
    const char* textureName;
    DotPoint dot;
    std::string expected;
  };
  const DotPoint dot = {1, 2, 3, 0.5};
  const std::vector<Case> cases = {
      {"coloured", false, "ZELK_Texture", coloured(dot, 1, 0.5, 0),
       "#declare YourThing = sphere {\n"
       "   <1, 2, 3>, 0.5 texture { ZELK_Texture pigment { srgb <1, 0.5, 0> } }\n"
       "}\n"},
      // The placeholders move the sphere with its texture.
      {"coloured, /sc and /t", true, "Shiny", coloured(dot, 0, 0.25, 1),
       "#declare YourThing = sphere {\n"
       "   <1, 2, 3>, 0.5 texture { Shiny pigment { srgb <0, 0.25, 1> } }\n"
       "   translate <transx1, transy1, transz1>\n"
       "   scale <scalex1, scaley1, scalez1>\n"
       "   translate <transx2, transy2, transz2>\n"
       "}\n"},
      {"without colour", true, "Shiny", dot,
       "#declare YourThing = sphere {\n"
       "   <1, 2, 3>, 0.5\n"
       "   translate <transx1, transy1, transz1>\n"
       "   scale <scalex1, scaley1, scalez1>\n"
       "   translate <transx2, transy2, transz2>\n"
       "   texture { Shiny }\n"
       "}\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunOptions options = povRay37();
    options.preTextureTransforms = c.placeholders;
    options.noDeclarations = true;
    options.textureName = c.textureName;
    PovRay37Scene scene;
    SceneText out;
    writeSceneStart(scene, out, options, SceneFacts{false, true});
    out.buffer.clear();
    writeDot(scene, out, options, c.dot, DotRole::FirstOfFile);
    writeSceneEnd(scene, out, options, BoundsBox{});
    EXPECT_EQ(out.buffer, c.expected);
  }
}

}  // namespace
}  // namespace zelk
