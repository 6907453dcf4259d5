// Vertex colours as the clients show them: two dots of different colours
// joined by a cylinder, written as GLB and PLY, drawn unlit (flat vertex
// colours) from straight ahead by Blender (both files) and by three.js in
// headless Chromium (the GLB). The pixel at the middle of a sphere must show
// the dot's sRGB colour, and the pixel half way along the connector the mix
// of the two in linear light (as glTF's colours are, and as the renderers
// blend them), each channel within 3/255. The pictures stay in
// mesh-pictures/ beside the program.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "render/client_run.h"
#include "render/png_picture.h"
#include "mesh_formats/binary_gltf.h"
#include "mesh_formats/binary_ply.h"
#include "support/mesh_files.h"
#include "support/mesh_writer_driver.h"
#include "support/program_run.h"

namespace zelk {
namespace {

const std::filesystem::path sourceFolder = ZELK_SOURCE_DIR;

using testing::onPath;

double linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double srgb(double c) { return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055; }

// Odd sizes, so that a pixel's centre falls on the middle of each shape:
// 0.05 per pixel, the camera over x = 2, the dots at x = 0 and x = 4.
constexpr int width = 161, height = 81;
constexpr double viewWidth = 8.05;
constexpr int sphereColumn = 40, middleColumn = 80, row = 40;

testing::RgbPicture readPpm(const std::filesystem::path& path) {
  testing::RgbPicture picture;
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maximum = 0;
  in >> magic >> picture.width >> picture.height >> maximum;
  in.get();
  if (magic != "P6" || maximum != 255) return {};
  picture.rgb.resize(static_cast<std::size_t>(picture.width) * picture.height * 3);
  in.read(reinterpret_cast<char*>(picture.rgb.data()), static_cast<std::streamsize>(picture.rgb.size()));
  return in ? picture : testing::RgbPicture{};
}

void expectPixel(const testing::RgbPicture& picture, int x, int y, const std::array<double, 3>& expected,
                 const std::string& what) {
  ASSERT_EQ(picture.width, width) << what;
  ASSERT_EQ(picture.height, height) << what;
  const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
  for (int c = 0; c < 3; ++c)
    EXPECT_NEAR(picture.rgb[at + c], expected[c] * 255, 3.0)
        << what << ", channel " << c << ": expected " << expected[c] * 255;
}

/// The two coloured dots written as GLB and PLY into a folder, with the
/// colours expected at the middle of the first sphere and of the connector.
struct ColourFiles {
  testing::TempFolder folder;
  std::array<double, 3> firstRgb{};
  std::array<double, 3> mixed{};
  DotColour first{0.9, 0.3, 0.1}, second{0.1, 0.4, 0.8};

  ColourFiles() {
    const std::vector<std::vector<DotPoint>> dots = {
        {testing::colouredDot(0, 0, 0, 1, first), testing::colouredDot(4, 0, 0, 1, second)}};
    RunOptions options;
    options.meshResolution = 48;
    options.objectName = "Colours";
    testing::writeFile(folder / "colours.glb", testing::writeDirectly<BinaryGltfScene>(options, dots));
    testing::writeFile(folder / "colours.ply", testing::writeDirectly<BinaryPlyScene>(options, dots));
    firstRgb = {first.red, first.green, first.blue};
    const double a[3] = {first.red, first.green, first.blue}, b[3] = {second.red, second.green, second.blue};
    for (int c = 0; c < 3; ++c) mixed[c] = srgb((linear(a[c]) + linear(b[c])) / 2);
  }
};

// From +z over the connector's middle, the file's y up.
const std::string camera = "orthographic 2 0 10 2 0 0 " + std::to_string(viewWidth);

/// Checks the two pixels of a picture drawn of the files and keeps it in
/// mesh-pictures/.
void expectColoursDrawn(const ColourFiles& files, const std::string& what,
                        const std::filesystem::path& path) {
  const std::filesystem::path pictures = std::filesystem::current_path() / "mesh-pictures";
  std::filesystem::create_directories(pictures);
  const testing::RgbPicture picture = readPpm(path);
  expectPixel(picture, sphereColumn, row, files.firstRgb, what + ", the first sphere");
  expectPixel(picture, middleColumn, row, files.mixed, what + ", the middle of the connector");
  std::string name = path.filename().replace_extension(".png").string();
  EXPECT_TRUE(testing::writePngPicture(pictures / ("colours-" + name), picture));
  if (picture.width != width || picture.height != height) return;
  const std::size_t at = (static_cast<std::size_t>(row) * width + middleColumn) * 3;
  std::cout << "[ colour ] " << what << ": middle of the connector " << int(picture.rgb[at]) << ","
            << int(picture.rgb[at + 1]) << "," << int(picture.rgb[at + 2]) << ", expected "
            << files.mixed[0] * 255 << "," << files.mixed[1] * 255 << "," << files.mixed[2] * 255
            << "\n";
}

TEST(MeshColours, SpheresAndConnectorsShowTheirColoursInBlender) {
  if (!onPath("blender")) GTEST_SKIP() << "blender is not installed";
  const ColourFiles files;
  const testing::TempFolder& folder = files.folder;
  std::string job = "glb " + (folder / "colours.glb").string() + "\nply " +
                    (folder / "colours.ply").string() + "\nsize " + std::to_string(width) + " " +
                    std::to_string(height) + "\n";
  for (const char* kind : {"glb", "ply"})
    job += std::string("colourview ") + kind + " " + kind + " " + camera + " " +
           (folder / (std::string(kind) + "-blender.ppm")).string() + "\n";
  testing::writeFile(folder / "job.txt", job);
  const testing::ProgramRun run = testing::runBlender(
      folder.path, sourceFolder / "tests" / "render" / "blender_mesh_check.py",
      {(folder / "job.txt").string()});
  ASSERT_EQ(run.status, 0) << "Blender's output:\n" << run.console;
  ASSERT_NE(run.console.find("ZELKCHECK done"), std::string::npos)
      << "Blender did not finish the job; its output:\n" << run.console;
  // The colours read back from both meshes: every vertex of the first
  // sphere and the connector's first end in the first colour, the rest in
  // the second (a sphere of 48 segments has 1154 vertices, a connector
  // 2 x 48 + 1 at each end). PLY's bytes come back as written; Blender
  // keeps glTF's linear floats as sRGB bytes of its own rounding, so
  // those may differ by 1.
  for (const char* kind : {"glb", "ply"}) {
    SCOPED_TRACE(kind);
    const std::string mark = std::string("ZELKCHECK ") + kind + " colours ";
    const std::size_t at = run.console.find(mark);
    ASSERT_NE(at, std::string::npos) << run.console;
    std::istringstream words(run.console.substr(at + mark.size(), run.console.find('\n', at) - at - mark.size()));
    std::vector<std::array<int, 4>> found;
    for (std::string word; words >> word;) {
      std::array<int, 4> v{};
      ASSERT_EQ(std::sscanf(word.c_str(), "%d,%d,%d:%d", &v[0], &v[1], &v[2], &v[3]), 4) << word;
      found.push_back(v);
    }
    ASSERT_EQ(found.size(), 2u);
    const int tolerance = std::string(kind) == "glb" ? 1 : 0;
    for (const auto& [colour, bytes] : {std::pair{files.first, std::array<int, 3>{230, 77, 26}},
                                        std::pair{files.second, std::array<int, 3>{26, 102, 204}}}) {
      bool seen = false;
      for (const auto& v : found) {
        if (std::abs(v[0] - bytes[0]) <= tolerance && std::abs(v[1] - bytes[1]) <= tolerance &&
            std::abs(v[2] - bytes[2]) <= tolerance) {
          seen = true;
          EXPECT_EQ(v[3], 1154 + 97) << bytes[0] << "," << bytes[1] << "," << bytes[2];
        }
      }
      EXPECT_TRUE(seen) << bytes[0] << "," << bytes[1] << "," << bytes[2] << " not read back";
    }
    expectColoursDrawn(files, std::string(kind) + " in Blender",
                       folder / (std::string(kind) + "-blender.ppm"));
  }
}

// A test of its own, so that where three.js cannot run it is skipped, with
// the reason, and never passes without having drawn.
TEST(MeshColours, SpheresAndConnectorsShowTheirColoursInThreeJs) {
  if (!onPath("node")) GTEST_SKIP() << "node is not installed";
  if (!onPath("chromium") && !onPath("chromium-browser")) GTEST_SKIP() << "chromium is not installed";
  if (!std::filesystem::exists(sourceFolder / "tests" / "web" / "node_modules" / "three"))
    GTEST_SKIP() << "three is not installed (npm ci in tests/web)";
  const ColourFiles files;
  const testing::TempFolder& folder = files.folder;
  testing::writeFile(folder / "three.json",
                     "{\"glb\": \"" + (folder / "colours.glb").string() + "\", \"ppm\": \"" +
                         (folder / "glb-three.ppm").string() + "\", \"width\": " +
                         std::to_string(width) + ", \"height\": " + std::to_string(height) +
                         ", \"shading\": \"unlit\", \"camera\": {\"orthographic\": true, "
                         "\"from\": [2, 0, 10], \"at\": [2, 0, 0], \"size\": " +
                         std::to_string(viewWidth) + "}}\n");
  const testing::ProgramRun run = testing::runClient(
      "node", folder.path,
      {(sourceFolder / "tests" / "web" / "render_glb.js").string(), (folder / "three.json").string()});
  ASSERT_EQ(run.status, 0) << "three.js's output:\n" << run.console;
  expectColoursDrawn(files, "glb in three.js", folder / "glb-three.ppm");
}

}  // namespace
}  // namespace zelk
