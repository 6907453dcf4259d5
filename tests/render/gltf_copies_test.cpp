// glTF that scales: copies of shared unit shells (/gi), compressed
// geometry (/gz) and segments that follow each radius (/a), in the real
// clients. Khronos's validator finds no
// error and no warning in any of them, and three.js, which draws the copies
// as instanced meshes, draws each with the silhouette of /g's mesh of the
// same dots from the same camera, within 0.5 % of the pixels at 48 by 48.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "render/ppm_picture.h"
#include "support/indexed_mesh_files.h"
#include "support/program_run.h"

namespace zelk {
namespace {

const std::filesystem::path sourceFolder = ZELK_SOURCE_DIR;

std::string webClientMissing(const char* package) {
  if (std::system("command -v node >/dev/null 2>&1") != 0) return "node is not installed";
  if (!std::filesystem::exists(sourceFolder / "tests" / "web" / "node_modules" / package))
    return std::string(package) + " is not installed (npm ci in tests/web)";
  return "";
}

/// The inputs: straight chains (every connector a copy), a coloured
/// ZELK 2 file (coloured connectors stay meshes), a walk whose radii run
/// from 0.02 to 1 (tapered connectors stay meshes), and a strand of spheres
/// only (a strand with copies and no mesh of its own).
struct Input {
  std::string name, text;
};
const std::vector<Input> inputs = {
    {"chains", "0 0 0 1\n4 0 0 1\n4 4 0 1\n4 4 4 1\n\n-3 -3 0 0.5\n-3 3 2 0.5\n"},
    {"coloured",
     ";zelk 2\n0, 0, 0, 1, 1, 0, 0\n4, 0, 0, 1, 0, 0, 1\n4, 4, 0, 1, 0, 0, 1\n"},
    {"walk", "0 0 0 1\n1.5 0.5 0 0.7\n2.5 0 0.5 0.3\n3 -0.5 0 0.1\n3.2 -0.8 0 0.02\n"},
    {"spheres", "0 0 0 1\n3 0 0 0.5\n"},
};

/// Writes `input` as a GLB with `options`; the file's path.
std::filesystem::path writeGlb(const testing::TempFolder& folder, const Input& input,
                               const std::vector<std::string>& options, const std::string& name) {
  testing::writeFile(folder / (input.name + ".zlk"), input.text);
  std::vector<std::string> arguments = options;
  arguments.insert(arguments.end(), {"/^", "/r12", "/i", input.name + ".zlk", "/o", name});
  const testing::ProgramRun run = testing::runProgram(ZELK_BINARY, folder.path, arguments);
  EXPECT_EQ(run.status, 0) << name << ": " << run.console;
  return folder / name;
}

TEST(GltfCopies, TheValidatorFindsNoErrorAndNoWarning) {
  const std::string missing = webClientMissing("gltf-validator");
  if (!missing.empty()) GTEST_SKIP() << missing;
  testing::TempFolder folder;
  std::vector<std::string> arguments = {(sourceFolder / "tests" / "web" / "validate_glb.js").string()};
  // Nothing to draw, and copies only (no strand has a mesh of its own).
  const Input nothing{"nothing", "0 0 0 0\n\n1 0 0 0\n"};
  for (const Input& input : {nothing, inputs[0]})
    for (const std::vector<std::string>& options :
         std::vector<std::vector<std::string>>{{"/gz"}, {"/gi", "/gz"}, {"/gi", "/gz", "/so"}})
      arguments.push_back(writeGlb(folder, input, options,
                                   input.name + "-edge" + std::to_string(options.size()) +
                                       std::to_string(arguments.size()) + ".glb")
                              .string());
  for (const Input& input : inputs) {
    for (const auto& [suffix, options] :
         std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"gi", {"/gi"}},
             {"gia", {"/gi", "/a0.01"}},
             {"ga", {"/g", "/a0.01"}},
             {"gim", {"/gi", "/m"}},
             {"gz", {"/gz"}},
             {"gigz", {"/gi", "/gz", "/a0.01"}},
             {"gzm", {"/gz", "/m"}},
             {"gzc", {"/gz", "/c"}}})
      arguments.push_back(writeGlb(folder, input, options, input.name + "-" + suffix + ".glb").string());
  }
  const testing::ProgramRun validator = testing::runProgram("node", folder.path, arguments);
  std::cout << validator.console;
  EXPECT_EQ(validator.status, 0) << validator.console;
}

// Blender 3.4 still imports the glTF of /g with /a: every triangle of the
// file, whose shells have fewer segments where the radius is small. (It
// refuses /gi's and /gz's extensions, as the README says.)
TEST(GltfCopies, BlenderImportsTheMeshOfSlashA) {
  if (std::system("command -v blender >/dev/null 2>&1") != 0) GTEST_SKIP() << "blender is not installed";
  testing::TempFolder folder;
  const std::filesystem::path full = writeGlb(folder, inputs[2], {"/g"}, "full.glb");
  const std::filesystem::path glb = writeGlb(folder, inputs[2], {"/g", "/a0.01"}, "walk.glb");
  std::size_t triangles = 0, fullTriangles = 0;
  for (const testing::IndexedMesh& mesh : testing::readGlb(testing::readFile(glb)).meshes)
    triangles += mesh.indices.size() / 3;
  for (const testing::IndexedMesh& mesh : testing::readGlb(testing::readFile(full)).meshes)
    fullTriangles += mesh.indices.size() / 3;
  EXPECT_LT(triangles, fullTriangles) << "/a gave the small dots no fewer segments";
  testing::writeFile(folder / "job.txt", "glb " + glb.string() + "\nsize 8 8\n");
  const std::string script = (sourceFolder / "tests" / "render" / "blender_mesh_check.py").string();
  const testing::ProgramRun blender = testing::runProgram(
      "blender", folder.path,
      {"-b", "--factory-startup", "-t", "2", "--python-exit-code", "1", "--python", script, "--",
       (folder / "job.txt").string()},
      "PATH=/usr/bin:/bin");
  ASSERT_EQ(blender.status, 0) << blender.console;
  EXPECT_NE(blender.console.find(" faces " + std::to_string(triangles) + "\n"), std::string::npos)
      << triangles << " triangles: " << blender.console;
}

/// three.js's silhouettes of `glbs` from the front, 48 by 48, all from one
/// page in one Chromium; the console of the run in `report`, where each
/// GLB's line ends in its path.
std::vector<testing::RgbPicture> drawSilhouettes(const testing::TempFolder& folder,
                                                 const std::vector<std::filesystem::path>& glbs,
                                                 std::string& report) {
  std::string job = "{\"width\": 48, \"height\": 48, \"shading\": \"silhouette\", \"models\": [";
  for (std::size_t g = 0; g < glbs.size(); ++g) {
    const std::string ppm = (folder / (glbs[g].stem().string() + ".ppm")).string();
    job += (g ? ", " : "");
    job += "{\"glb\": \"" + glbs[g].string() + "\", \"views\": [{\"ppm\": \"" + ppm +
           "\", \"camera\": {\"orthographic\": true, \"from\": [1, 1, 30], \"at\": [1, 1, 0], "
           "\"size\": 12}}]}";
  }
  testing::writeFile(folder / "three.json", job + "]}");
  const testing::ProgramRun three = testing::runProgram(
      "node", folder.path,
      {(sourceFolder / "tests" / "web" / "render_glb.js").string(), (folder / "three.json").string()});
  report = three.console;
  // 77: no Chromium or no three.js, which the caller skips for.
  if (three.status != 77) {
    EXPECT_EQ(three.status, 0) << three.console;
  }
  std::vector<testing::RgbPicture> pictures;
  for (const std::filesystem::path& glb : glbs)
    pictures.push_back(testing::readPpmPicture(folder / (glb.stem().string() + ".ppm")));
  return pictures;
}

/// The line of `report` that tells of `glb`, or "".
std::string lineOf(const std::string& report, const std::filesystem::path& glb) {
  const std::string end = " glb " + glb.string() + "\n";
  const std::size_t at = report.find(end);
  if (at == std::string::npos) return "";
  const std::size_t newline = report.rfind('\n', at);
  const std::size_t start = newline == std::string::npos ? 0 : newline + 1;
  return report.substr(start, at - start);
}

/// How many pixels are lit in one picture and dark in the other: lit in any
/// channel, as a copy's colour (a coloured sphere's) tints the white.
int differingPixels(const testing::RgbPicture& a, const testing::RgbPicture& b, int& lit) {
  int differing = 0;
  lit = 0;
  for (std::size_t p = 0; p + 2 < a.rgb.size() && p + 2 < b.rgb.size(); p += 3) {
    auto on = [](const testing::RgbPicture& picture, std::size_t at) {
      return picture.rgb[at] > 127 || picture.rgb[at + 1] > 127 || picture.rgb[at + 2] > 127;
    };
    const bool onA = on(a, p), onB = on(b, p);
    lit += onA ? 1 : 0;
    differing += onA != onB ? 1 : 0;
  }
  return differing;
}

/// One input a test, so that each stays quick: /g, /gi, /gz and /gi /gz,
/// drawn in one page.
class GltfCopiesDrawn : public ::testing::TestWithParam<std::size_t> {};

TEST_P(GltfCopiesDrawn, ThreeJsDrawsTheCopiesAsTheMeshOfSlashG) {
  const std::string missing = webClientMissing("three");
  if (!missing.empty()) GTEST_SKIP() << missing;
  const Input& input = inputs[GetParam()];
  testing::TempFolder folder;
  // The mesh, its copies, and compressed (decoded by meshopt's decoder)
  // alone and with the copies.
  const std::vector<std::pair<std::string, std::vector<std::string>>> kinds = {
      {"-g.glb", {"/g"}}, {"-gi.glb", {"/gi"}}, {"-gz.glb", {"/gz"}}, {"-gigz.glb", {"/gi", "/gz"}}};
  std::vector<std::filesystem::path> glbs;
  for (const auto& [name, options] : kinds)
    glbs.push_back(writeGlb(folder, input, options, input.name + name));
  std::string report;
  const std::vector<testing::RgbPicture> pictures = drawSilhouettes(folder, glbs, report);
  if (report.find("chromium is not installed") != std::string::npos) GTEST_SKIP() << report;
  const testing::RgbPicture& mesh = pictures[0];
  ASSERT_EQ(mesh.width, 48) << report;
  const std::string copiesLine = lineOf(report, glbs[1]);
  EXPECT_NE(copiesLine.find(" copies "), std::string::npos) << "three.js drew no instances: " << report;
  int lit = 0;
  for (std::size_t k = 1; k < kinds.size(); ++k) {
    SCOPED_TRACE(kinds[k].first);
    ASSERT_EQ(pictures[k].width, 48) << report;
    EXPECT_LE(differingPixels(mesh, pictures[k], lit), 48 * 48 * 5 / 1000);
    if (k == 1) {
      EXPECT_GT(lit, 50) << "the camera misses the dots";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EachInput, GltfCopiesDrawn, ::testing::Range<std::size_t>(0, 4),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           return inputs[info.param].name;
                         });

}  // namespace
}  // namespace zelk
