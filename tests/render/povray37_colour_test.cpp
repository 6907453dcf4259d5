#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "render/povray_messages.h"
#include "render/ppm_picture.h"
#include "render/render_scene.h"
#include "support/program_run.h"

// The colours of /p as POV-Ray 3.7 shows them. The scene lights nothing and
// gives the object's texture `ambient 1 diffuse 0`, so a pixel shows its
// pigment as it is; the picture is written in sRGB. The middle of a sphere
// must show the dot's colour, the middle of a connector the mix of its two
// dots' colours in linear light, each within 3/255 per channel.

namespace zelk {
namespace {

class PovRay37Colours : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::povRayAvailable()) GTEST_SKIP() << "povray is not on the PATH";
  }
};

/// Orange and sky blue, as the dot file gives them (sRGB).
const std::string orange = "1, 0.2, 0";
const std::string blue = "0, 0.6, 1";

struct Rgb {
  int red, green, blue;
};

// As 8-bit sRGB: orange (255, 51, 0), blue (0, 153, 255).
constexpr Rgb orangeSeen = {255, 51, 0};
constexpr Rgb blueSeen = {0, 153, 255};
// Halfway, worked by hand: sRGB to linear is ((c + 0.055) / 1.055)^2.4, so
// 0.2 is 0.033105 and 0.6 is 0.318547 in linear light; the halves are
// (1 + 0) / 2 = 0.5, (0.033105 + 0.318547) / 2 = 0.175826 and 0.5. Back to
// sRGB, 1.055 l^(1 / 2.4) - 0.055: 0.5 gives 0.735357 (187.5 of 255) and
// 0.175826 gives 0.456331 (116.4). An sRGB mix would give (128, 102, 128).
constexpr Rgb halfwaySeen = {188, 116, 188};

/// The camera: looking along +z at a window 16 wide and 12 high, moved by
/// half a pixel so that a pixel's centre lies on the origin. A point (x, y)
/// shows at column 100 + x / 0.08, row 75 - y / 0.08.
const std::string camera =
    "camera { orthographic location <-0.04, 0.04, -20> look_at <-0.04, 0.04, 0> "
    "right x * 16 up y * 12 }\n";

struct Probe {
  const char* what;
  int column, row;
  Rgb expected;
};

struct ColourScene {
  const char* name;
  std::string dots;  ///< a ZELK 2 file
  std::vector<std::string> options;
  std::vector<Probe> probes;
};

TEST_F(PovRay37Colours, SpheresShowTheirColourAndConnectorsTheLinearMix) {
  const std::vector<ColourScene> scenes = {
      // A cylinder at y 2.4 and a cone at y -2.4, each from an orange dot at
      // x -4 to a blue one at x 4; /m cuts the chain between them.
      {"cylinder and cone",
       ";zelk 2\n; two strands from orange to blue\n"
       "-4, 2.4, 0, 1.5, " + orange + "\n4, 2.4, 0, 1.5, " + blue + "\n\n"
       "-4, -2.4, 0, 1.5, " + orange + "\n4, -2.4, 0, 0.75, " + blue + "\n",
       {"/p", "/m"},
       {{"orange sphere", 50, 45, orangeSeen},
        {"blue sphere", 150, 45, blueSeen},
        {"middle of the cylinder", 100, 45, halfwaySeen},
        {"orange sphere of the cone", 50, 105, orangeSeen},
        {"middle of the cone", 100, 105, halfwaySeen}}},
      // The cone between spheres of radius 4 and 2.8, 2 apart, lies from x
      // 2.4 to 3.68 (sin a = 0.6), all past the blue centre: blue all along,
      // which a gradient that repeated inside the cone would not give.
      {"cone past the second centre, connectors only",
       ";zelk 2\n0, 0, 0, 4, " + orange + "\n2, 0, 0, 2.8, " + blue + "\n",
       {"/pm", "/co"},
       {{"middle of the cone", 138, 75, blueSeen}}},
  };
  testing::TempFolder folder;
  std::vector<testing::RenderJob> jobs;
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    const std::string stem = "colours" + std::to_string(i);
    testing::writeFile(folder / (stem + ".zlk"), scenes[i].dots);
    std::vector<std::string> arguments = {"/^", "/i" + stem + ".zlk", "/o" + stem + ".inc"};
    arguments.insert(arguments.end(), scenes[i].options.begin(), scenes[i].options.end());
    const testing::ProgramRun run = testing::runProgram(ZELK_BINARY, folder.path, arguments);
    ASSERT_EQ(run.status, 0) << scenes[i].name << "\n" << run.console;
    testing::writeFile(folder / (stem + ".pov"),
                       "#version 3.7;\nglobal_settings { assumed_gamma 1.0 }\n"
                       "#declare ZELK_Texture = texture { pigment { color rgb 1 } "
                       "finish { ambient 1 diffuse 0 } }\n"
                       "#include \"" + stem + ".inc\"\n" + camera + "object { YourThing }\n");
    jobs.push_back({stem + ".pov", stem + ".ppm"});
  }
  const auto outcomes = testing::renderAll(folder.path, jobs);
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    SCOPED_TRACE(scenes[i].name);
    const std::string& messages = outcomes[i].messages;
    ASSERT_EQ(outcomes[i].status, 0) << messages;
    EXPECT_FALSE(testing::mentionsError(messages)) << messages;
    EXPECT_EQ(testing::unexpectedWarnings(messages), 0u) << messages;
    const testing::RgbPicture picture = testing::readPpmPicture(folder / jobs[i].pictureFile);
    ASSERT_EQ(picture.width, testing::pictureWidth);
    ASSERT_EQ(picture.height, testing::pictureHeight);
    for (const Probe& probe : scenes[i].probes) {
      const std::size_t at =
          (static_cast<std::size_t>(probe.row) * picture.width + probe.column) * 3;
      const Rgb seen = {picture.rgb[at], picture.rgb[at + 1], picture.rgb[at + 2]};
      SCOPED_TRACE(std::string(probe.what) + ": seen " + std::to_string(seen.red) + ", " +
                   std::to_string(seen.green) + ", " + std::to_string(seen.blue));
      EXPECT_LE(std::abs(seen.red - probe.expected.red), 3);
      EXPECT_LE(std::abs(seen.green - probe.expected.green), 3);
      EXPECT_LE(std::abs(seen.blue - probe.expected.blue), 3);
    }
  }
}

}  // namespace
}  // namespace zelk
