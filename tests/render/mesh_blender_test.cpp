#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "render/comparison_picture.h"
#include "render/png_picture.h"
#include "render/silhouette.h"
#include "render/silhouette_compare.h"
#include "support/mesh_files.h"
#include "support/program_run.h"

// Each example is converted to OBJ, STL, GLB and PLY at 48 segments and read
// by Blender, which must find the meshes, vertices and faces worked out here
// from the example's dots and connectors, inside the dots' bounds, and for a
// coloured example each dot's colour on its vertices in GLB and PLY. Blender
// then draws the OBJ as a flat silhouette from three views, three.js (in
// headless Chromium; a test of its own, skipped where it cannot run) draws
// the GLB from the same views, and POV-Ray draws the program's POV-Ray output of the same dots
// from the same cameras: the pictures may differ in no more than 0.5 % of
// their pixels. POV-Ray's axes are left-handed, so its picture is the
// others' mirrored; it is turned back before comparing. The pictures stay in
// mesh-pictures/ beside the program.

namespace zelk {
namespace {

/// The POV-Ray language drawn for reference. POV-Ray 1.0 text is drawn
/// inside "#version 1.0;" with split unions (+SU), as the render helper does.
enum class ReferenceLanguage { PovRay10, PovRay37 };
constexpr ReferenceLanguage referenceLanguage = ReferenceLanguage::PovRay37;

constexpr int width = 320;
constexpr int height = 240;
constexpr int resolution = 48;
// At 48 segments a sphere has 25 bands: 2 + 48 x 24 positions and
// 2 x 48 x 24 faces; a capped connector 2 x 48 + 2 positions and 4 x 48 faces.
constexpr std::size_t spherePositions = 2 + 48 * 24, sphereFaces = 2 * 48 * 24;
constexpr std::size_t connectorPositions = 2 * 48 + 2, connectorFaces = 4 * 48;
// GLB and PLY give a rim point two vertices, one with the side's normal and
// one with its cap's: a capped connector has 4 x 48 + 2.
constexpr std::size_t connectorVertices = 4 * 48 + 2;

const std::filesystem::path sourceFolder = ZELK_SOURCE_DIR;

using Colour = std::array<double, 3>;

struct MeshExample {
  std::string file;
  std::vector<std::string> options;
  std::size_t dots;        ///< of radius above 0
  std::size_t connectors;  ///< drawn
  std::size_t strands;     ///< with anything to draw
  std::vector<Colour> colours = {};  ///< each dot's sRGB colour, in order, for a coloured example
};

void PrintTo(const MeshExample& example, std::ostream* out) { *out << example.file; }

/// rainbow.zlk's colours, worked out from its lines: 73 dots whose hue h
/// climbs evenly from 0 (red) through yellow, green and cyan to 4 (blue).
std::vector<Colour> rainbowColours() {
  std::vector<Colour> colours;
  for (int k = 0; k <= 72; ++k) {
    const double h = k / 18.0;
    auto clamped = [](double v) { return std::min(std::max(v, 0.0), 1.0); };
    colours.push_back({clamped(std::abs(h - 3) - 1), clamped(2 - std::abs(h - 2)),
                       clamped(2 - std::abs(h - 4))});
  }
  return colours;
}

// The counts of the example tests, from the examples' own comments: the
// ZELK 2 loops make 120 dots (closed by /c, so 120 connectors) and 4 x 24 + 1
// and 3 x 24 + 1 dots in one strand each.
const std::vector<MeshExample> examples = {
    {"helix", {}, 73, 72, 1},          {"strands", {"/m"}, 18, 12, 6},
    {"ring", {"/c"}, 16, 16, 1},       {"variables", {}, 13, 12, 1},
    {"bumpy", {}, 25, 24, 1},          {"knot", {"/c"}, 120, 120, 1},
    {"coil", {}, 97, 96, 1},           {"rainbow", {}, 73, 72, 1, rainbowColours()},
};

/// Checks a "KIND colours" report against the dots' colours of an open
/// strand: each dot's sphere has its colour, and each connector gives half
/// its vertices to each end's colour. A byte may differ by one, for a colour
/// that falls half way between two bytes.
void expectColours(const std::vector<std::string>& reported, const std::vector<Colour>& colours) {
  struct Counted {
    std::array<int, 3> bytes;
    std::size_t count;
  };
  std::vector<Counted> found;
  for (const std::string& word : reported) {
    Counted c{};
    ASSERT_EQ(std::sscanf(word.c_str(), "%d,%d,%d:%zu", &c.bytes[0], &c.bytes[1], &c.bytes[2], &c.count), 4)
        << word;
    found.push_back(c);
  }
  EXPECT_EQ(found.size(), colours.size());
  for (std::size_t d = 0; d < colours.size(); ++d) {
    SCOPED_TRACE("dot " + std::to_string(d + 1));
    const std::size_t ends = d == 0 || d + 1 == colours.size() ? 1 : 2;
    const std::size_t expected = spherePositions + ends * connectorVertices / 2;
    auto near = [&](const Counted& c) {
      for (int k = 0; k < 3; ++k)
        if (std::abs(c.bytes[k] - colours[d][k] * 255) > 1) return false;
      return true;
    };
    const auto match = std::find_if(found.begin(), found.end(), near);
    ASSERT_NE(match, found.end());
    EXPECT_EQ(match->count, expected);
  }
}

struct View {
  std::string name;
  bool orthographic;
  std::array<double, 3> toward;  ///< from the centre toward the camera
};

const std::vector<View> views = {
    {"perspective", false, {0.45, 0.55, -1}},
    {"front", true, {0, 0, -1}},
    {"above", true, {0.3, 1, 0.2}},
};

bool onPath(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

/// Where three.js can draw: Node, the npm packages of tests/web and a Chromium.
std::string threeJsMissing() {
  if (!onPath("node")) return "node is not installed";
  if (!std::filesystem::exists(sourceFolder / "tests" / "web" / "node_modules" / "three"))
    return "three is not installed (npm ci in tests/web)";
  if (!onPath("chromium") && !onPath("chromium-browser") && !onPath("google-chrome"))
    return "chromium is not installed";
  return "";
}

std::string number(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

/// One camera for both renderers: where it is, what it looks at, and the
/// horizontal field in degrees or the orthographic width.
struct Camera {
  std::array<double, 3> from, at;
  bool orthographic;
  double size;
};

/// Frames the box from `view`: far enough for the sphere around the box to
/// fit in the picture's height.
Camera frame(const View& view, const std::array<double, 3>& low, const std::array<double, 3>& high) {
  const double pi = std::acos(-1.0);
  std::array<double, 3> centre{}, toward = view.toward;
  double radius = 0, length = 0;
  for (int k = 0; k < 3; ++k) {
    centre[k] = (low[k] + high[k]) / 2;
    radius += (high[k] - low[k]) * (high[k] - low[k]) / 4;
    length += toward[k] * toward[k];
  }
  radius = std::sqrt(radius);
  length = std::sqrt(length);
  const double aspect = static_cast<double>(width) / height;
  Camera camera{{}, centre, view.orthographic, 0};
  double distance;
  if (view.orthographic) {
    camera.size = 2.1 * radius * aspect;
    distance = 3 * radius + 1;
  } else {
    camera.size = 40;
    const double halfUp = std::atan(std::tan(20 * pi / 180) / aspect);
    distance = 1.05 * radius / std::sin(halfUp);
  }
  for (int k = 0; k < 3; ++k) camera.from[k] = centre[k] + toward[k] / length * distance;
  return camera;
}

std::string povVector(const std::array<double, 3>& v) {
  std::string text = "<";  // by appends: g++ 12 warns falsely on "<" + ...
  text += number(v[0]);
  text += ", ";
  text += number(v[1]);
  text += ", ";
  text += number(v[2]);
  text += ">";
  return text;
}

std::string povScene(const Camera& camera) {
  const double aspect = static_cast<double>(width) / height;
  std::string text =
      "#version 3.7;\nglobal_settings { assumed_gamma 1.0 }\n"
      "#declare MeshWhite = texture { pigment { color rgb 1 } finish { ambient 1 diffuse 0 } }\n";
  text += referenceLanguage == ReferenceLanguage::PovRay10
              ? "#version 1.0;\n#include \"reference.inc\"\n#version 3.7;\n"
              : "#include \"reference.inc\"\n";
  text += "camera {\n";
  if (camera.orthographic)
    text += "  orthographic\n  right x * " + number(camera.size) + "\n  up y * " +
            number(camera.size / aspect) + "\n";
  else
    text += "  right x * " + number(aspect) + "\n  up y\n  angle " + number(camera.size) + "\n";
  text += "  location " + povVector(camera.from) + "\n  look_at " + povVector(camera.at) +
          "\n}\nobject { MeshObject }\n";
  return text;
}

std::string blenderView(const std::string& name, const Camera& camera,
                        const std::filesystem::path& picture) {
  std::string text = "view ";  // by appends: g++ 12 warns falsely on "view " + ...
  text += name;
  text += camera.orthographic ? " orthographic" : " perspective";
  for (double v : camera.from) (text += ' ') += number(v);
  for (double v : camera.at) (text += ' ') += number(v);
  (text += ' ') += number(camera.size);
  (text += ' ') += picture.string();
  text += '\n';
  return text;
}

/// The "ZELKCHECK" lines of the Blender run, by their first two words.
std::map<std::string, std::vector<std::string>> checkLines(const std::string& console) {
  std::map<std::string, std::vector<std::string>> lines;
  std::istringstream text(console);
  std::string line;
  while (std::getline(text, line)) {
    std::istringstream words(line);
    std::string mark, kind, what, word;
    if (!(words >> mark >> kind >> what) || mark != "ZELKCHECK") continue;
    auto& values = lines[kind + " " + what];
    while (words >> word) values.push_back(word);
  }
  return lines;
}

/// The bounds of the whole object from the OBJ's last bounding summary.
bool objectBounds(const testing::ObjFile& obj, std::array<double, 3>& low,
                  std::array<double, 3>& high) {
  std::vector<double> values;
  bool inSummary = false;
  for (const std::string& comment : obj.comments) {
    if (comment == " Bounding Summary of MeshObject:") {
      inSummary = true;
      values.clear();
    } else if (inSummary && values.size() < 9) {
      values.push_back(std::stod(comment.substr(comment.find(": ") + 2)));
    }
  }
  if (values.size() < 9) return false;
  high = {values[0], values[1], values[2]};
  low = {values[3], values[4], values[5]};
  return true;
}

std::filesystem::path picturesFolder() {
  const std::filesystem::path folder = std::filesystem::current_path() / "mesh-pictures";
  std::filesystem::create_directories(folder);
  return folder;
}

testing::Silhouette mirrored(testing::Silhouette picture) {
  for (int y = 0; y < picture.height; ++y) {
    auto row = picture.covered.begin() + static_cast<std::ptrdiff_t>(y) * picture.width;
    std::reverse(row, row + picture.width);
  }
  return picture;
}

/// Converts the example with `options` into `output` in `folder`.
void convertExample(const MeshExample& example, const testing::TempFolder& folder,
                    std::vector<std::string> options, const std::string& output) {
  const std::string dots = (sourceFolder / "examples" / (example.file + ".zlk")).string();
  options.insert(options.end(), example.options.begin(), example.options.end());
  options.insert(options.end(), {"/^", "/n", "MeshObject", "/r" + std::to_string(resolution),
                                 "/i", dots, "/o", output});
  const testing::ProgramRun run = testing::runProgram(ZELK_BINARY, folder.path, options);
  ASSERT_EQ(run.status, 0) << output << ": " << run.console;
}

/// The OBJ and the reference in flat white, the cameras of the views framed
/// on the OBJ's bounds, and POV-Ray's pictures of the reference from them,
/// drawn in the background.
struct Reference {
  std::array<double, 3> low{}, high{};
  std::vector<Camera> cameras;
  std::vector<std::future<int>> povray;
};

void startReference(const MeshExample& example, const testing::TempFolder& folder,
                    Reference& reference) {
  ASSERT_NO_FATAL_FAILURE(convertExample(example, folder, {"/w", "/b"}, "mesh.obj"));
  std::vector<std::string> white = {"/t", "MeshWhite"};
  if (referenceLanguage == ReferenceLanguage::PovRay37) white.push_back("/p");
  ASSERT_NO_FATAL_FAILURE(convertExample(example, folder, white, "reference.inc"));
  const testing::ObjFile obj = testing::readObj(testing::readFile(folder / "mesh.obj"));
  ASSERT_TRUE(objectBounds(obj, reference.low, reference.high));
  for (const View& view : views) {
    reference.cameras.push_back(frame(view, reference.low, reference.high));
    testing::writeFile(folder / (view.name + ".pov"), povScene(reference.cameras.back()));
    const std::string command =
        "cd '" + folder.path.string() + "' && povray +I" + view.name + ".pov +O" + view.name +
        "-povray.ppm +FP +W" + std::to_string(width) + " +H" + std::to_string(height) +
        " -A -D -V" + (referenceLanguage == ReferenceLanguage::PovRay10 ? " +SU" : "") +
        " </dev/null >" + view.name + "-povray.log 2>&1";
    reference.povray.push_back(
        std::async(std::launch::async, [command] { return std::system(command.c_str()); }));
  }
}

/// Compares the silhouette that `renderer` drew of each view with
/// POV-Ray's, and keeps the comparison pictures.
void compareWithPovRay(const MeshExample& example, const testing::TempFolder& folder,
                       const std::string& renderer) {
  const std::filesystem::path pictures = picturesFolder();
  for (const View& view : views) {
    SCOPED_TRACE(view.name + " " + renderer);
    const auto drawn = testing::readPpmSilhouette(folder / (view.name + "-" + renderer + ".ppm"));
    const auto reference = mirrored(testing::readPpmSilhouette(folder / (view.name + "-povray.ppm")));
    ASSERT_EQ(drawn.width, width);
    ASSERT_EQ(drawn.height, height);
    ASSERT_EQ(reference.width, width);
    ASSERT_EQ(reference.height, height);
    EXPECT_GT(testing::coveredShare(reference), 0.02);
    EXPECT_LT(testing::coveredShare(reference), 0.8);
    const auto comparison = testing::compareSilhouettes(drawn, reference);
    const std::filesystem::path picture =
        pictures / (example.file + "-" + view.name + (renderer == "three" ? "-three" : "") + ".png");
    EXPECT_TRUE(testing::writePngPicture(picture, testing::comparisonPicture(drawn, reference, comparison)));
    const std::size_t differing = comparison.edgeDifferences + comparison.strayDifferences;
    EXPECT_LE(differing, static_cast<std::size_t>(width * height / 200))
        << differing << " pixels differ (" << comparison.strayDifferences
        << " away from an edge); see " << picture;
    std::cout << "[ mesh ] " << example.file << " " << view.name << " " << renderer << ": "
              << differing << " of " << width * height << " pixels differ\n";
  }
}

class MeshBlenderTest : public ::testing::TestWithParam<MeshExample> {};

TEST_P(MeshBlenderTest, BlenderReadsAndDrawsTheMeshesAsPovRayDrawsTheDots) {
  for (const char* program : {"blender", "povray"}) {
    if (!onPath(program)) GTEST_SKIP() << program << " is not installed";
  }
  const MeshExample& example = GetParam();
  testing::TempFolder folder;
  // POV-Ray's three pictures, drawn while Blender works.
  Reference reference;
  ASSERT_NO_FATAL_FAILURE(startReference(example, folder, reference));
  ASSERT_NO_FATAL_FAILURE(convertExample(example, folder, {"/l"}, "mesh.stl"));
  ASSERT_NO_FATAL_FAILURE(convertExample(example, folder, {"/g"}, "mesh.glb"));
  ASSERT_NO_FATAL_FAILURE(convertExample(example, folder, {"/y"}, "mesh.ply"));
  const std::array<double, 3>& low = reference.low;
  const std::array<double, 3>& high = reference.high;

  const testing::StlFile stl = testing::readStl(testing::readFile(folder / "mesh.stl"));

  std::string job = "obj " + (folder / "mesh.obj").string() + "\nstl " +
                    (folder / "mesh.stl").string() + "\nglb " + (folder / "mesh.glb").string() +
                    "\nply " + (folder / "mesh.ply").string() + "\nsize " + std::to_string(width) +
                    " " + std::to_string(height) + "\n";
  for (std::size_t v = 0; v < views.size(); ++v)
    job += blenderView(views[v].name, reference.cameras[v], folder / (views[v].name + "-blender.ppm"));
  testing::writeFile(folder / "job.txt", job);
  const std::string script = (sourceFolder / "tests" / "render" / "blender_mesh_check.py").string();
  const std::vector<std::string> blenderArguments = {"-b", "--factory-startup", "--python", script,
                                                     "--", (folder / "job.txt").string()};
  testing::ProgramRun blender = testing::runProgram("blender", folder.path, blenderArguments);
  if (blender.status != 0 && onPath("xvfb-run")) {
    std::vector<std::string> wrapped = {"-a", "blender"};
    wrapped.insert(wrapped.end(), blenderArguments.begin(), blenderArguments.end());
    blender = testing::runProgram("xvfb-run", folder.path, wrapped);
  }
  for (auto& run : reference.povray) EXPECT_EQ(run.get(), 0) << "POV-Ray failed";
  ASSERT_EQ(blender.status, 0) << blender.console;
  auto lines = checkLines(blender.console);
  // What Blender read: one mesh per strand from the OBJ, every position and
  // face; one mesh from the STL, its corners joined where they are equal.
  const std::size_t positions = example.dots * spherePositions + example.connectors * connectorPositions;
  const std::size_t faces = example.dots * sphereFaces + example.connectors * connectorFaces;
  std::set<std::array<float, 3>> corners;
  for (const auto& t : stl.triangles)
    for (const auto& c : t.corners) corners.insert(c);
  using Words = std::vector<std::string>;
  EXPECT_EQ(lines["obj meshes"], (Words{std::to_string(example.strands), "vertices",
                                        std::to_string(positions), "faces", std::to_string(faces)}));
  EXPECT_EQ(lines["stl meshes"], (Words{"1", "vertices", std::to_string(corners.size()), "faces",
                                        std::to_string(faces)}));
  EXPECT_EQ(stl.count, faces);
  const std::size_t vertices = example.dots * spherePositions + example.connectors * connectorVertices;
  EXPECT_EQ(lines["glb meshes"], (Words{std::to_string(example.strands), "vertices",
                                        std::to_string(vertices), "faces", std::to_string(faces)}));
  EXPECT_EQ(lines["ply meshes"], (Words{"1", "vertices", std::to_string(vertices), "faces",
                                        std::to_string(faces)}));
  Words names;
  for (std::size_t s = 1, n = 0; n < example.strands; ++s, ++n) names.push_back("MeshObject_" + std::to_string(s));
  EXPECT_EQ(lines["obj names"], names);
  EXPECT_EQ(lines["glb names"], names);
  if (!example.colours.empty()) {
    for (const char* kind : {"glb colours", "ply colours"}) {
      SCOPED_TRACE(kind);
      expectColours(lines[kind], example.colours);
    }
  }
  for (const char* kind : {"obj bounds", "stl bounds", "glb bounds", "ply bounds"}) {
    SCOPED_TRACE(kind);
    const Words& bounds = lines[kind];
    ASSERT_EQ(bounds.size(), 6u);
    const double size = std::max({high[0] - low[0], high[1] - low[1], high[2] - low[2]});
    for (int k = 0; k < 3; ++k) {
      // Inside the dots' bounds, short of them by no more than the mesh's
      // flattening of the spheres (under 0.2 % of a radius).
      EXPECT_GE(std::stod(bounds[k]), low[k] - 1e-6 * size);
      EXPECT_LE(std::stod(bounds[k]), low[k] + 2e-3 * size);
      EXPECT_LE(std::stod(bounds[3 + k]), high[k] + 1e-6 * size);
      EXPECT_GE(std::stod(bounds[3 + k]), high[k] - 2e-3 * size);
    }
  }

  compareWithPovRay(example, folder, "blender");
}

// admesh reads the STL of every example as one part per shell, with
// nothing to mend.
TEST_P(MeshBlenderTest, AdmeshFindsOnePartPerShellAndNothingToMend) {
  if (!testing::admeshAvailable()) GTEST_SKIP() << "admesh is not installed";
  const MeshExample& example = GetParam();
  testing::TempFolder folder;
  ASSERT_NO_FATAL_FAILURE(convertExample(example, folder, {"/l"}, "mesh.stl"));
  const testing::AdmeshReport report = testing::runAdmesh(testing::readFile(folder / "mesh.stl"));
  EXPECT_EQ(report.parts, static_cast<long>(example.dots + example.connectors)) << report.text;
  for (long mended : {report.degenerate, report.edgesFixed, report.facetsRemoved,
                      report.facetsAdded, report.facetsReversed, report.backwardsEdges,
                      report.normalsFixed})
    EXPECT_EQ(mended, 0) << report.text;
}

// three.js (the npm package, in headless Chromium) draws the GLB from the
// same cameras; a test of its own, so that where it cannot run it says so
// as skipped.
TEST_P(MeshBlenderTest, ThreeJsDrawsTheGlbAsPovRayDrawsTheDots) {
  if (!onPath("povray")) GTEST_SKIP() << "povray is not installed";
  const std::string threeMissing = threeJsMissing();
  if (!threeMissing.empty()) GTEST_SKIP() << "three.js cannot run: " << threeMissing;
  const MeshExample& example = GetParam();
  testing::TempFolder folder;
  Reference reference;
  ASSERT_NO_FATAL_FAILURE(startReference(example, folder, reference));
  ASSERT_NO_FATAL_FAILURE(convertExample(example, folder, {"/g"}, "mesh.glb"));
  const std::size_t vertices = example.dots * spherePositions + example.connectors * connectorVertices;
  for (std::size_t v = 0; v < views.size(); ++v) {
    const Camera& camera = reference.cameras[v];
    std::string text = "{\"glb\": \"" + (folder / "mesh.glb").string() + "\", \"ppm\": \"" +
                       (folder / (views[v].name + "-three.ppm")).string() + "\", \"width\": " +
                       std::to_string(width) + ", \"height\": " + std::to_string(height) +
                       ", \"shading\": \"silhouette\", \"camera\": {\"orthographic\": " +
                       (camera.orthographic ? "true" : "false") + ", \"from\": [";
    for (int k = 0; k < 3; ++k) text += (k ? ", " : "") + number(camera.from[k]);
    text += "], \"at\": [";
    for (int k = 0; k < 3; ++k) text += (k ? ", " : "") + number(camera.at[k]);
    text += "], \"size\": " + number(camera.size) + "}}\n";
    testing::writeFile(folder / (views[v].name + "-three.json"), text);
    const testing::ProgramRun three = testing::runProgram(
        "node", folder.path,
        {(sourceFolder / "tests" / "web" / "render_glb.js").string(),
         (folder / (views[v].name + "-three.json")).string()});
    ASSERT_EQ(three.status, 0) << three.console;
    EXPECT_NE(three.console.find("ZELKCHECK three meshes " + std::to_string(example.strands) +
                                 " vertices " + std::to_string(vertices)),
              std::string::npos)
        << three.console;
  }
  for (auto& run : reference.povray) EXPECT_EQ(run.get(), 0) << "POV-Ray failed";
  compareWithPovRay(example, folder, "three");
}

INSTANTIATE_TEST_SUITE_P(Examples, MeshBlenderTest, ::testing::ValuesIn(examples),
                         [](const ::testing::TestParamInfo<MeshExample>& info) {
                           return info.param.file;
                         });

}  // namespace
}  // namespace zelk
