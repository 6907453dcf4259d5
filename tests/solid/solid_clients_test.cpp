// Solid meshes (/u) as real clients read them: admesh, PrusaSlicer, CGAL's
// self-intersection check, Khronos's glTF validator and Blender, each on
// the examples and a random walk, and the volume against a reference that
// the tests work out themselves. A client that is missing skips its test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "mesh/solid_builder.h"
#include "solid/reference_volume.h"
#include "support/program_run.h"

namespace zelk {
namespace {

const std::filesystem::path sourceFolder = ZELK_SOURCE_DIR;

bool onPath(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

/// A random walk of `dots` in strands of 100 (blank lines between), radii
/// 0.2 to 0.5, steps 0.3 to 0.6, as dots and as the file's text.
std::vector<std::vector<testing::ReferenceDot>> walk(int dots, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<std::vector<testing::ReferenceDot>> strands;
  double x = 0, y = 0, z = 0;
  for (int i = 0; i < dots; ++i) {
    if (i % 100 == 0) strands.emplace_back();
    const double u = 2 * unit(random) - 1, a = 6.283185307179586 * unit(random);
    const double s = std::sqrt(1 - u * u), l = 0.3 + 0.3 * unit(random);
    x += l * s * std::cos(a);
    y += l * s * std::sin(a);
    z += l * u;
    // Written to six decimals, as the file gives them back.
    auto six = [](double v) { return std::round(v * 1e6) / 1e6; };
    strands.back().push_back({six(x), six(y), six(z), six(0.2 + 0.3 * unit(random))});
  }
  return strands;
}

std::string dotText(const std::vector<std::vector<testing::ReferenceDot>>& strands) {
  std::ostringstream text;
  text.precision(6);
  text << std::fixed;
  for (std::size_t s = 0; s < strands.size(); ++s) {
    if (s > 0) text << "\n";
    for (const auto& d : strands[s]) text << d.x << " " << d.y << " " << d.z << " " << d.r << "\n";
  }
  return text.str();
}

/// Converts `dots` (a path) with `options` into `output` in `folder`.
void convert(const std::filesystem::path& folder, const std::string& dots, const std::string& output,
             std::vector<std::string> options) {
  options.insert(options.end(), {"/^", "/u", "/i", dots, "/o", output});
  const testing::ProgramRun run = testing::runProgram(ZELK_BINARY, folder, options);
  ASSERT_EQ(run.status, 0) << run.console;
}

/// The number after `label` in a client's report, or -1.
double figure(const std::string& report, const std::string& label) {
  const std::size_t at = report.find(label);
  if (at == std::string::npos) return -1;
  return std::atof(report.c_str() + report.find_first_of("-0123456789", at + label.size()));
}

/// What each check converts: an example (with its options) or a walk.
struct SolidCase {
  std::string name;
  std::string dots;  ///< an example's file name, or "" for the walk
  std::vector<std::string> options;
  int objects = 0;  ///< the objects (and parts) it must give, where known; 0: any
};

std::vector<SolidCase> solidCases() {
  std::vector<SolidCase> cases;
  // Without /m the whole file is one object: strands' letters, joined across
  // the blank lines, one part; under /m each of its six strands is its own.
  for (const std::string example : {"bumpy", "coil", "helix", "knot", "rainbow", "ring", "strands", "variables"})
    cases.push_back({example, example + ".zlk", {}, example == "strands" ? 1 : 0});
  cases.push_back({"strands_m", "strands.zlk", {"/m"}, 6});
  cases.push_back({"knot_c", "knot.zlk", {"/c"}});
  // A connected tree is one solid, junctions and all.
  cases.push_back({"tree", "tree.zlk", {}, 1});
  cases.push_back({"neuron", "neuron.swc", {}, 1});
  cases.push_back({"walk", "", {"/m"}});
  return cases;
}

std::string caseName(const ::testing::TestParamInfo<SolidCase>& info) { return info.param.name; }

/// Names the case in test output instead of dumping its bytes.
void PrintTo(const SolidCase& c, std::ostream* out) { *out << c.name; }

/// The case's dot file in `folder`.
std::string dotsOf(const SolidCase& c, const std::filesystem::path& folder) {
  if (!c.dots.empty()) return (sourceFolder / "examples" / c.dots).string();
  testing::writeFile(folder / "walk.zlk", dotText(walk(1000, 5)));
  return (folder / "walk.zlk").string();
}

/// The objects a run writes: the `o` lines of its OBJ.
int objectsOf(const std::filesystem::path& obj) {
  std::ifstream in(obj);
  std::string line;
  int count = 0;
  while (std::getline(in, line)) count += line.rfind("o ", 0) == 0;
  return count;
}

class SolidClients : public ::testing::TestWithParam<SolidCase> {
 protected:
  void SetUp() override {
    if (!solidMeshesBuilt) GTEST_SKIP() << "built without OpenVDB";
  }
};

TEST_P(SolidClients, AdmeshFindsOnePartPerObjectAndNothingToRepair) {
  if (!onPath("admesh")) GTEST_SKIP() << "admesh is not installed";
  const SolidCase& c = GetParam();
  testing::TempFolder folder;
  const std::string dots = dotsOf(c, folder.path);
  // The STL and the OBJ (for its objects) at once: each solid is built on
  // every core, but its start and its writing on one.
  std::future<void> obj = std::async(std::launch::async, [&] {
    convert(folder.path, dots, "solid.obj", [&] { auto o = c.options; o.push_back("/w"); return o; }());
  });
  convert(folder.path, dots, "solid.stl", [&] { auto o = c.options; o.push_back("/l"); return o; }());
  obj.get();
  if (HasFatalFailure()) return;
  const testing::ProgramRun admesh = testing::runProgram("admesh", folder.path, {"solid.stl"});
  ASSERT_EQ(admesh.status, 0) << admesh.console;
  const std::string& report = admesh.console;
  EXPECT_EQ(figure(report, "Number of parts"), objectsOf(folder / "solid.obj")) << report;
  if (c.objects > 0) {
    EXPECT_EQ(objectsOf(folder / "solid.obj"), c.objects);
  }
  for (const char* label : {"Edges fixed", "Facets removed", "Facets added", "Backwards edges",
                            "Degenerate facets", "Facets reversed"})
    EXPECT_EQ(figure(report, label), 0) << label << "\n" << report;
}

TEST_P(SolidClients, CgalFindsEveryObjectClosedManifoldAndFreeOfSelfIntersections) {
#if defined(ZELK_MESH_SOUNDNESS)
  const SolidCase& c = GetParam();
  testing::TempFolder folder;
  convert(folder.path, dotsOf(c, folder.path), "solid.obj", [&] { auto o = c.options; o.push_back("/w"); return o; }());
  const testing::ProgramRun check = testing::runProgram(ZELK_MESH_SOUNDNESS, folder.path, {"solid.obj"});
  EXPECT_EQ(check.status, 0) << check.console;
  EXPECT_EQ(check.console.find("intersecting_pairs=0"), check.console.find("intersecting_pairs=")) << check.console;
#else
  GTEST_SKIP() << "built without CGAL (libcgal-dev)";
#endif
}

INSTANTIATE_TEST_SUITE_P(Examples, SolidClients, ::testing::ValuesIn(solidCases()), caseName);

/// The helix example's dots, one strand.
std::vector<testing::ReferenceDot> helixDots() {
  std::ifstream in(sourceFolder / "examples" / "helix.zlk");
  std::vector<testing::ReferenceDot> dots;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    testing::ReferenceDot d{};
    if (line[0] != ';' && (fields >> d.x >> d.y >> d.z >> d.r)) dots.push_back(d);
  }
  return dots;
}

TEST(SolidVolume, PrusaSlicerReadsTheHelixAsOneManifoldPartOfTheUnionsVolume) {
  if (!solidMeshesBuilt) GTEST_SKIP() << "built without OpenVDB";
  if (!onPath("prusa-slicer")) GTEST_SKIP() << "prusa-slicer is not installed";
  testing::TempFolder folder;
  convert(folder.path, (sourceFolder / "examples" / "helix.zlk").string(), "helix.stl", {"/l"});
  const testing::ProgramRun info = testing::runProgram("prusa-slicer", folder.path, {"--info", "helix.stl"});
  ASSERT_EQ(info.status, 0) << info.console;
  EXPECT_NE(info.console.find("manifold = yes"), std::string::npos) << info.console;
  EXPECT_EQ(figure(info.console, "number_of_parts ="), 1) << info.console;
  const double reference = testing::referenceVolume(testing::referencePieces(helixDots()), 0.02);
  EXPECT_NEAR(figure(info.console, "volume ="), reference, 0.005 * reference) << info.console;
}

TEST(SolidVolume, PrusaSlicerReadsEach3mfObjectAsOneManifoldPart) {
  if (!solidMeshesBuilt) GTEST_SKIP() << "built without OpenVDB";
  if (!onPath("prusa-slicer")) GTEST_SKIP() << "prusa-slicer is not installed";
  testing::TempFolder folder;
  convert(folder.path, (sourceFolder / "examples" / "rainbow.zlk").string(), "rainbow.3mf", {"/3mf"});
  const testing::ProgramRun info = testing::runProgram("prusa-slicer", folder.path, {"--info", "rainbow.3mf"});
  ASSERT_EQ(info.status, 0) << info.console;
  EXPECT_NE(info.console.find("manifold = yes"), std::string::npos) << info.console;
  EXPECT_EQ(info.console.find("manifold = no"), std::string::npos) << info.console;
  EXPECT_EQ(figure(info.console, "number_of_parts ="), 1) << info.console;
}

TEST(SolidVolume, PrusaSlicerSlicesTheHelix) {
  if (!solidMeshesBuilt) GTEST_SKIP() << "built without OpenVDB";
  if (!onPath("prusa-slicer")) GTEST_SKIP() << "prusa-slicer is not installed";
  testing::TempFolder folder;
  convert(folder.path, (sourceFolder / "examples" / "helix.zlk").string(), "helix.stl", {"/l"});
  const testing::ProgramRun slice = testing::runProgram(
      "prusa-slicer", folder.path, {"--export-gcode", "--layer-height", "0.3", "--output", "helix.gcode", "helix.stl"});
  EXPECT_EQ(slice.status, 0) << slice.console;
  EXPECT_GT(std::filesystem::file_size(folder / "helix.gcode"), 1000U);
}

/// The signed volume of a binary STL.
double stlVolume(const std::filesystem::path& path) {
  const std::string bytes = testing::readFile(path);
  std::uint32_t count = 0;
  std::memcpy(&count, bytes.data() + 80, 4);
  double volume = 0;
  for (std::uint32_t t = 0; t < count; ++t) {
    float c[9];
    std::memcpy(c, bytes.data() + 84 + 50 * std::size_t{t} + 12, sizeof c);
    volume += (c[0] * (double{c[4]} * c[8] - double{c[5]} * c[7]) - c[1] * (double{c[3]} * c[8] - double{c[5]} * c[6]) +
               c[2] * (double{c[3]} * c[7] - double{c[4]} * c[6])) / 6;
  }
  return volume;
}

TEST(SolidVolume, ARandomWalksSolidsHoldTheirStrandsUnionVolume) {
  if (!solidMeshesBuilt) GTEST_SKIP() << "built without OpenVDB";
  testing::TempFolder folder;
  const auto strands = walk(200, 9);
  testing::writeFile(folder / "walk.zlk", dotText(strands));
  convert(folder.path, (folder / "walk.zlk").string(), "walk.stl", {"/l", "/m"});
  double reference = 0;
  for (const auto& strand : strands) reference += testing::referenceVolume(testing::referencePieces(strand), 0.025);
  EXPECT_NEAR(stlVolume(folder / "walk.stl"), reference, 0.005 * reference);
}

TEST(SolidFormats, TheGltfValidatorPassesEverySolidGlb) {
  if (!solidMeshesBuilt) GTEST_SKIP() << "built without OpenVDB";
  if (!onPath("node")) GTEST_SKIP() << "node is not installed";
  if (!std::filesystem::exists(sourceFolder / "tests" / "web" / "node_modules" / "gltf-validator"))
    GTEST_SKIP() << "gltf-validator is not installed (npm ci in tests/web)";
  testing::TempFolder folder;
  std::vector<std::string> arguments = {(sourceFolder / "tests" / "web" / "validate_glb.js").string()};
  for (const char* example : {"helix", "rainbow", "strands"}) {
    const std::string name = std::string(example) + ".glb";
    convert(folder.path, (sourceFolder / "examples" / (std::string(example) + ".zlk")).string(), name, {"/g"});
    arguments.push_back((folder / name).string());
  }
  convert(folder.path, (sourceFolder / "examples" / "strands.zlk").string(), "strands_m.glb", {"/g", "/m"});
  arguments.push_back((folder / "strands_m.glb").string());
  const testing::ProgramRun validator = testing::runProgram("node", folder.path, arguments);
  EXPECT_EQ(validator.status, 0) << validator.console;
}

/// A format Blender reads the helix's solid in: its name and its option.
struct SolidFormat {
  std::string name;
  std::string option;
};

void PrintTo(const SolidFormat& format, std::ostream* out) { *out << format.name; }

/// One format a test, so that ctest runs Blender's two imports side by side.
class SolidBlender : public ::testing::TestWithParam<SolidFormat> {};

TEST_P(SolidBlender, ImportsTheHelixAsManifoldAndCutsItWithACube) {
  if (!solidMeshesBuilt) GTEST_SKIP() << "built without OpenVDB";
  if (!onPath("blender")) GTEST_SKIP() << "blender is not installed";
  const SolidFormat& format = GetParam();
  testing::TempFolder folder;
  const std::string file = "helix." + format.name;
  convert(folder.path, (sourceFolder / "examples" / "helix.zlk").string(), file, {format.option});
  const std::string script = (sourceFolder / "tests" / "solid" / "blender_solid_check.py").string();
  const testing::ProgramRun blender = testing::runProgram(
      "env", folder.path,
      {"-i", "PATH=/usr/bin:/bin", "HOME=" + folder.path.string(), "blender", "-b", "--factory-startup",
       "-t", "2", "--python-exit-code", "1", "--python", script, "--", (folder / file).string()});
  ASSERT_EQ(blender.status, 0) << blender.console;
  const std::regex line("ZELKSOLID \\S*" + file + " objects=(\\d+) manifold=(\\w+) boolean=(\\w+)");
  std::smatch found;
  ASSERT_TRUE(std::regex_search(blender.console, found, line)) << blender.console;
  EXPECT_EQ(found[1], "1") << blender.console;
  EXPECT_EQ(found[2], "yes") << blender.console;
  EXPECT_EQ(found[3], "yes") << blender.console;
}

INSTANTIATE_TEST_SUITE_P(EachFormat, SolidBlender,
                         ::testing::Values(SolidFormat{"glb", "/g"}, SolidFormat{"ply", "/y"}),
                         [](const ::testing::TestParamInfo<SolidFormat>& info) { return info.param.name; });

}  // namespace
}  // namespace zelk

namespace zelk {
namespace {

TEST(SolidConsole, ATinyDotInAHugeSceneWarnsOfTheCoarserSizeOnce) {
  if (!solidMeshesBuilt) GTEST_SKIP() << "built without OpenVDB";
  testing::TempFolder folder;
  // A third of 0.001 over a sphere of radius 100 would be 10^11 voxels of
  // surface; the size is made coarser and said, with the option to set it.
  testing::writeFile(folder / "huge.zlk", "0 0 0 0.001\n300 0 0 100\n\n0 0 400 0.001\n300 0 400 100\n");
  const testing::ProgramRun run =
      testing::runProgram(ZELK_BINARY, folder.path, {"/l", "/u", "/m", "/ihuge.zlk", "/ohuge.stl"});
  ASSERT_EQ(run.status, 0) << run.console;
  const std::string warning = "ZELK WARN: the solid would take too long at a third of the smallest radius: "
                              "its voxel size is ";
  const std::size_t at = run.console.find(warning);
  ASSERT_NE(at, std::string::npos) << run.console;
  EXPECT_EQ(run.console.find(warning, at + 1), std::string::npos) << "warned twice";
  EXPECT_NE(run.console.find(", set another with /u<size>\n", at), std::string::npos) << run.console;
  // The console shows how far the solid is, as a percentage by the spinner.
  EXPECT_NE(run.console.find(" 100%"), std::string::npos) << run.console;
}

TEST(SolidConsole, AVoxelSizeGivenIsUsedWithoutAWarning) {
  if (!solidMeshesBuilt) GTEST_SKIP() << "built without OpenVDB";
  testing::TempFolder folder;
  testing::writeFile(folder / "huge.zlk", "0 0 0 0.001\n300 0 0 100\n\n0 0 400 0.001\n300 0 400 100\n");
  const testing::ProgramRun given =
      testing::runProgram(ZELK_BINARY, folder.path, {"/l", "/u2", "/m", "/ihuge.zlk", "/ohuge2.stl"});
  ASSERT_EQ(given.status, 0) << given.console;
  EXPECT_EQ(given.console.find("ZELK WARN"), std::string::npos) << given.console;
}

TEST(SolidConsole, ABuildWithoutOpenVdbSaysWhatToInstall) {
  if (solidMeshesBuilt) GTEST_SKIP() << "built with OpenVDB: the message is for builds without it";
  testing::TempFolder folder;
  const testing::ProgramRun run = testing::runProgram(ZELK_BINARY, folder.path, {"/l", "/u"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.console.find("libopenvdb-dev"), std::string::npos) << run.console;
}

}  // namespace
}  // namespace zelk
