#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "raytracers/povray37.h"
#include "raytracers/povray37_group.h"
#include "raytracers/povray37_text.h"
#include "support/connector_writing.h"

namespace zelk {
namespace {

std::string vectorText(int precision, double x, double y, double z) {
  char text[povRay37VectorRoom];
  return {text, formatPovRay37Vector(text, precision, x, y, z)};
}

TEST(PovRay37Numbers, VectorsHaveCommasAndTrimmedNumbers) {
  struct Case {
    int precision;
    double x, y, z;
    const char* expected;
  };
  const Case cases[] = {
      {6, 1, 0.5, -2.25, "<1, 0.5, -2.25>"},
      {2, 100, -10, 0.1, "<100, -10, 0.1>"},
      // Negative zero, and values that round to zero from below: "0".
      {6, -0.0, -0.0000004, -1e-300, "<0, 0, 0>"},
      {3, -0.0004, 0.0004, -0.0006, "<0, 0, -0.001>"},
      // Rounding as printf does: half to even at the binary value.
      {0, 2.5, -0.5, 3.5, "<2, 0, 4>"},
      {9, 1e-9, -123456.5, 7, "<0.000000001, -123456.5, 7>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vectorText(c.precision, c.x, c.y, c.z), c.expected);
  }
  EXPECT_THROW(vectorText(6, 0, std::nan(""), 0), NumberOutOfRange);
  EXPECT_THROW(vectorText(6, 0, 0, -std::numeric_limits<double>::infinity()), NumberOutOfRange);
}

TEST(PovRay37Group, OpensOnlyWhenASecondMemberArrives) {
  PovRay37Group group;
  SceneText out;
  addGroupMember(group, out, "union {\n", "  ", "sphere", "<0, 0, 0>, 1");
  EXPECT_EQ(out.buffer, "") << "a lone member waits";
  addGroupMember(group, out, "union {\n", "  ", "cone", "<1, 0, 0>, 1, <2, 0, 0>, 0.5");
  addGroupMember(group, out, "union {\n", "  ", "sphere", "<2, 0, 0>, 0.5");
  EXPECT_EQ(out.buffer,
            "union {\n"
            "  sphere { <0, 0, 0>, 1 }\n"
            "  cone { <1, 0, 0>, 1, <2, 0, 0>, 0.5 }\n"
            "  sphere { <2, 0, 0>, 0.5 }\n");
  EXPECT_EQ(group.members, 3u);

  // A group that got one member writes it bare, or as the whole object.
  resetGroup(group);
  out.buffer.clear();
  addGroupMember(group, out, "union {\n", "  ", "sphere", "<1, 2, 3>, 4");
  writeHeldMember(group, out, "   ");
  EXPECT_EQ(out.buffer, "   sphere { <1, 2, 3>, 4 }\n");
  EXPECT_EQ(group.members, 0u);
  out.buffer.clear();
  addGroupMember(group, out, "union {\n", "  ", "cylinder", "<0, 0, 0>, <1, 0, 0>, 2");
  writeHeldMemberAsObject(group, out, "Thing", "   texture { T }\n");
  EXPECT_EQ(out.buffer,
            "#declare Thing = cylinder {\n"
            "   <0, 0, 0>, <1, 0, 0>, 2\n"
            "   texture { T }\n"
            "}\n");
}

/// What the writer gives for one connector between `from` and `to`, alone in
/// the object, from the declaration on: the connector as the whole object,
/// or the empty sphere when nothing is written.
std::string connectorObject(const RunOptions& options, const DotPoint& from, const DotPoint& to) {
  PovRay37Scene scene;
  SceneText out;
  writeSceneStart(scene, out, options, SceneFacts{});
  out.buffer.clear();
  testing::writeChosenConnector(scene, out, options, from, to);
  EXPECT_EQ(out.buffer, "") << "a lone member waits for the end";
  writeSceneEnd(scene, out, options, BoundsBox{});
  return out.buffer;
}

const std::string nothing = "#declare YourThing = sphere { <0, 0, 0>, 0 }\n";

std::string alone(const std::string& kindAndArguments) {
  return "#declare YourThing = " + kindAndArguments + "\n   texture { ZELK_Texture }\n}\n";
}

TEST(PovRay37Connectors, WritesCylindersAndTheConesOfContact) {
  struct Case {
    const char* name;
    int precision;
    bool cylindersOnly;
    DotPoint from, to;
    std::string expected;
  };
  // sin a = (R - r) / d; each circle of contact lies R sin a (r sin a) past
  // its centre, away from the bigger sphere, with radius R cos a (r cos a).
  const std::vector<Case> cases = {
      {"cylinder", 6, false, {1, 2, 3, 0.5}, {1, 5, 7, 0.5},
       alone("cylinder {\n   <1, 2, 3>, <1, 5, 7>, 0.5")},
      // sin a = 0.2, cos a = 0.979796.
      {"narrowing cone", 2, false, {0, 0, 0, 2}, {5, 0, 0, 1},
       alone("cone {\n   <0.4, 0, 0>, 1.96, <5.2, 0, 0>, 0.98")},
      {"widening cone", 2, false, {0, 0, 0, 1}, {5, 0, 0, 2},
       alone("cone {\n   <-0.2, 0, 0>, 0.98, <4.6, 0, 0>, 1.96")},
      // Along +z the ends are turned onto the segment; what the turns leave
      // of x and y rounds to the centre's own values.
      {"narrowing cone along z", 2, false, {1, 2, 3, 2}, {1, 2, 8, 1},
       alone("cone {\n   <1, 2, 3.4>, 1.96, <1, 2, 8.2>, 0.98")},
      // sin a = 0.5: the cone ends in the point dot's centre.
      {"cone to a point", 6, false, {0, 0, 0, 2}, {-4, 0, 0, 0},
       alone("cone {\n   <-1, 0, 0>, 1.732051, <-4, 0, 0>, 0")},
      {"/c1 takes the first radius", 3, true, {0, 0, 0, 2}, {0, 0, -3, 1},
       alone("cylinder {\n   <0, 0, 0>, <0, 0, -3>, 2")},
      // Ends that read the same would stop POV-Ray: such a connector goes.
      {"cylinder 0.3 long at /0", 0, false, {0, 0, 0, 1}, {0.3, 0, 0, 1}, nothing},
      {"cylinder 0.3 long at /1", 1, false, {0, 0, 0, 1}, {0.3, 0, 0, 1},
       alone("cylinder {\n   <0, 0, 0>, <0.3, 0, 0>, 1")},
      // sin a = 0.2: ends at x 0.2 and 0.392, rims 0.979796 and 0.940604.
      {"short cone at /0", 0, false, {0, 0, 0, 1}, {0.2, 0, 0, 0.96}, nothing},
      {"short cone at /1", 1, false, {0, 0, 0, 1}, {0.2, 0, 0, 0.96},
       alone("cone {\n   <0.2, 0, 0>, 1, <0.4, 0, 0>, 0.9")},
      // One sphere inside the other: no cone touches both.
      {"sphere inside sphere", 6, false, {0, 0, 0, 3}, {1, 0, 0, 1}, nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunOptions options;
    options.dialect = OutputDialect::PovRay37;
    options.precision = c.precision;
    options.cylindersOnly = c.cylindersOnly;
    EXPECT_EQ(connectorObject(options, c.from, c.to), c.expected);
  }
}

TEST(PovRay37Dots, SpheresAlwaysAndNothingForRadiusZero) {
  RunOptions options;
  options.dialect = OutputDialect::PovRay37;
  options.useSpherePrimitives = true;  // changes nothing here
  options.precision = 3;
  PovRay37Scene scene;
  SceneText out;
  writeSceneStart(scene, out, options, SceneFacts{});
  out.buffer.clear();
  writeDot(scene, out, options, {0, 0, 0, 0}, DotRole::FirstOfFile);
  writeDot(scene, out, options, {1.25, -0.0001, 2, 0.5}, DotRole::Following);
  writeDot(scene, out, options, {-1, 0, 0, 0}, DotRole::Following);
  writeDot(scene, out, options, {3, 3, 3, 1e-9}, DotRole::FirstOfStrand);
  writeSceneEnd(scene, out, options, BoundsBox{});
  EXPECT_EQ(out.buffer,
            "#declare YourThing = union {\n"
            "   sphere { <1.25, 0, 2>, 0.5 }\n"
            "   sphere { <3, 3, 3>, 0 }\n"
            "   texture { ZELK_Texture }\n"
            "}\n");

  PovRay37Scene failing;
  writeSceneStart(failing, out, options, SceneFacts{});
  EXPECT_THROW(writeDot(failing, out, options, {0, std::nan(""), 0, 1}, DotRole::Following),
               NumberOutOfRange);
  EXPECT_THROW(writeDot(failing, out, options, {0, 0, 0, HUGE_VAL}, DotRole::Following),
               NumberOutOfRange);
}

}  // namespace
}  // namespace zelk
