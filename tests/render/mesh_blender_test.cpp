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

#include "render/client_run.h"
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
// headless Chromium, where it is installed) draws the GLB from the same
// views, and POV-Ray draws the program's POV-Ray output of the same dots
// from the same cameras: the pictures may differ in no more than 0.5 % of
// their pixels. POV-Ray's axes are left-handed, so its picture is the
// others' mirrored; it is turned back before comparing. The pictures stay in
// mesh-pictures/ beside the program. Each example is several tests, which
// ctest runs side by side: Blender's reading, Blender's pictures (of each
// view in a test of its own where the mesh is large, of all three in one
// Blender run where it is small and Blender's start is most of the work),
// three.js's pictures (skipped, with the reason, where it cannot run) and
// admesh's reading of the STL.

namespace zelk {
namespace {

/// The POV-Ray language drawn for reference. POV-Ray 1.0 text is drawn
/// inside "#version 1.0;" with split unions (+SU), as the render helper does.
enum class ReferenceLanguage { PovRay10, PovRay37 };
constexpr ReferenceLanguage referenceLanguage = ReferenceLanguage::PovRay37;

constexpr int width = 320;
constexpr int height = 240;
/// What a mesh of `segments` segments around a circle holds: a sphere has
/// segments / 2 + 1 bands, so 2 + segments x segments / 2 positions and
/// 2 x segments x segments / 2 faces; a capped connector 2 x segments + 2
/// positions and 4 x segments faces. GLB and PLY give a rim point two
/// vertices, one with the side's normal and one with its cap's: a capped
/// connector has 4 x segments + 2.
struct MeshCounts {
  std::size_t segments, spherePositions, sphereFaces, connectorPositions, connectorFaces,
      connectorVertices;
};

constexpr MeshCounts countsAt(std::size_t n) {
  return {n, 2 + n * (n / 2), 2 * n * (n / 2), 2 * n + 2, 4 * n, 4 * n + 2};
}

/// The pictures are drawn at 48 segments, so that the silhouettes match
/// closely; the files are read at the default 24, where Blender's Python
/// importers take a quarter of the time.
constexpr MeshCounts drawn = countsAt(48), read = countsAt(24);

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
void expectColours(const std::vector<std::string>& reported, const std::vector<Colour>& colours,
                   const MeshCounts& counts) {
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
    const std::size_t expected = counts.spherePositions + ends * counts.connectorVertices / 2;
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

/// Where three.js can draw: Node, the npm packages of tests/web and a Chromium.
std::string threeJsMissing() {
  if (!testing::onPath("node")) return "node is not installed";
  if (!std::filesystem::exists(sourceFolder / "tests" / "web" / "node_modules" / "three"))
    return "three is not installed (npm ci in tests/web)";
  if (!testing::onPath("chromium") && !testing::onPath("chromium-browser") &&
      !testing::onPath("google-chrome"))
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

/// The bounds of the whole object from the OBJ's last bounding summary:
/// its comment lines are read alone, not the whole mesh.
bool objectBounds(const std::string& objText, std::array<double, 3>& low,
                  std::array<double, 3>& high) {
  const std::string mark = "\n# Bounding Summary of MeshObject:\n";
  const std::size_t summary = objText.rfind(mark);
  if (summary == std::string::npos) return false;
  std::istringstream lines(objText.substr(summary + mark.size()));
  std::vector<double> values;
  for (std::string line; values.size() < 6 && std::getline(lines, line);) {
    const std::size_t colon = line.find(": ");
    if (line.empty() || line[0] != '#' || colon == std::string::npos) return false;
    values.push_back(std::stod(line.substr(colon + 2)));
  }
  if (values.size() < 6) return false;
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

/// What one test of an example checks, so that ctest spreads the work and
/// each client's test runs, or says it is skipped, on its own: Blender's
/// reading of the four mesh files, Blender's picture of one view or of all
/// three, three.js's pictures of all three (one page load), or admesh's
/// reading of the STL.
enum class MeshPart {
  Reads,
  BlenderPerspective,
  BlenderFront,
  BlenderAbove,
  BlenderEveryView,
  ThreeDraws,
  Admesh
};

struct MeshCheck {
  MeshExample example;
  MeshPart part;
};

const char* partName(MeshPart part) {
  switch (part) {
    case MeshPart::Reads: return "reads";
    case MeshPart::BlenderPerspective: return "blenderDrawsPerspective";
    case MeshPart::BlenderFront: return "blenderDrawsFront";
    case MeshPart::BlenderAbove: return "blenderDrawsAbove";
    case MeshPart::BlenderEveryView: return "blenderDrawsEveryView";
    case MeshPart::ThreeDraws: return "threeDraws";
    case MeshPart::Admesh: return "admeshFindsOnePartPerShell";
  }
  return "";
}

void PrintTo(const MeshCheck& check, std::ostream* out) {
  *out << check.example.file << " " << partName(check.part);
}

/// True where Blender draws the example's three views in one run: a mesh
/// of a few dozen shells takes Blender less to read and draw than to start,
/// while a larger one's views are spread over three tests.
bool drawnInOneRun(const MeshExample& example) { return example.dots + example.connectors <= 60; }

std::vector<MeshCheck> meshChecks() {
  std::vector<MeshCheck> checks;
  for (const MeshExample& example : examples) {
    std::vector<MeshPart> parts = {MeshPart::Reads};
    if (drawnInOneRun(example))
      parts.push_back(MeshPart::BlenderEveryView);
    else
      parts.insert(parts.end(),
                   {MeshPart::BlenderPerspective, MeshPart::BlenderFront, MeshPart::BlenderAbove});
    parts.insert(parts.end(), {MeshPart::ThreeDraws, MeshPart::Admesh});
    for (MeshPart part : parts) checks.push_back({example, part});
  }
  return checks;
}

/// An example converted in a fresh folder, with the dots' bounds from the
/// OBJ's bounding summary.
struct ConvertedExample {
  const MeshExample& example;
  testing::TempFolder folder;
  std::array<double, 3> low{}, high{};

  explicit ConvertedExample(const MeshExample& e) : example(e) {}

  /// Converts the example with `options` (and its own) to `output`, at
  /// `segments` segments around a circle.
  void convert(std::vector<std::string> options, const std::string& output, std::size_t segments) {
    const std::string dots = (sourceFolder / "examples" / (example.file + ".zlk")).string();
    options.insert(options.end(), example.options.begin(), example.options.end());
    options.insert(options.end(), {"/^", "/n", "MeshObject", "/r" + std::to_string(segments),
                                   "/i", dots, "/o", output});
    const testing::ProgramRun run = testing::runProgram(ZELK_BINARY, folder.path, options);
    ASSERT_EQ(run.status, 0) << output << ": " << run.console;
  }
};

/// Runs the Blender script on `job`, which must finish it ("done"); gives
/// the report lines. Blender's whole output is shown on any failure of the
/// test, so that a Blender that cannot run the script says why.
std::map<std::string, std::vector<std::string>> runBlenderJob(const testing::TempFolder& folder,
                                                              const std::string& job,
                                                              std::string& console) {
  testing::writeFile(folder / "job.txt", job);
  const testing::ProgramRun blender =
      testing::runBlender(folder.path, sourceFolder / "tests" / "render" / "blender_mesh_check.py",
                          {(folder / "job.txt").string()});
  console = blender.console;
  EXPECT_EQ(blender.status, 0) << "Blender's output:\n" << blender.console;
  auto lines = checkLines(blender.console);
  EXPECT_NE(blender.console.find("ZELKCHECK done"), std::string::npos)
      << "Blender did not finish the job; its output:\n" << blender.console;
  return lines;
}

class MeshBlenderTest : public ::testing::TestWithParam<MeshCheck> {
 protected:
  void TearDown() override {
    if (HasFailure() && !blenderConsole.empty())
      std::cout << "Blender's output:\n" << blenderConsole << "\n";
  }
  std::string blenderConsole;
};

/// Blender reads the mesh files: one mesh per strand from the OBJ and the
/// GLB, one mesh from the STL (its corners joined where they are equal) and
/// the PLY, every position and face, inside the dots' bounds, and in GLB
/// and PLY each dot's colour for a coloured example.
void checkReading(const MeshExample& example, std::string& console) {
  ConvertedExample converted(example);
  const testing::TempFolder& folder = converted.folder;
  const std::size_t n = read.segments;
  converted.convert({"/w", "/b"}, "mesh.obj", n);
  converted.convert({"/l"}, "mesh.stl", n);
  converted.convert({"/g"}, "mesh.glb", n);
  converted.convert({"/y"}, "mesh.ply", n);
  std::array<double, 3> low{}, high{};
  ASSERT_TRUE(objectBounds(testing::readFile(folder / "mesh.obj"), low, high));
  const testing::StlFile stl = testing::readStl(testing::readFile(folder / "mesh.stl"));
  std::string job;
  for (const char* kind : {"obj", "stl", "glb", "ply"})
    job += std::string(kind) + " " + (folder / (std::string("mesh.") + kind)).string() + "\n";
  job += "size " + std::to_string(width) + " " + std::to_string(height) + "\n";
  auto lines = runBlenderJob(folder, job, console);

  const std::size_t positions =
      example.dots * read.spherePositions + example.connectors * read.connectorPositions;
  const std::size_t faces = example.dots * read.sphereFaces + example.connectors * read.connectorFaces;
  const std::size_t vertices =
      example.dots * read.spherePositions + example.connectors * read.connectorVertices;
  std::set<std::array<float, 3>> corners;
  for (const auto& t : stl.triangles)
    for (const auto& c : t.corners) corners.insert(c);
  using Words = std::vector<std::string>;
  EXPECT_EQ(lines["obj meshes"], (Words{std::to_string(example.strands), "vertices",
                                        std::to_string(positions), "faces", std::to_string(faces)}));
  EXPECT_EQ(lines["stl meshes"], (Words{"1", "vertices", std::to_string(corners.size()), "faces",
                                        std::to_string(faces)}));
  EXPECT_EQ(stl.count, faces);
  EXPECT_EQ(lines["glb meshes"], (Words{std::to_string(example.strands), "vertices",
                                        std::to_string(vertices), "faces", std::to_string(faces)}));
  EXPECT_EQ(lines["ply meshes"], (Words{"1", "vertices", std::to_string(vertices), "faces",
                                        std::to_string(faces)}));
  Words names;
  for (std::size_t s = 1; s <= example.strands; ++s) names.push_back("MeshObject_" + std::to_string(s));
  EXPECT_EQ(lines["obj names"], names);
  EXPECT_EQ(lines["glb names"], names);
  if (!example.colours.empty()) {
    for (const char* kind : {"glb colours", "ply colours"}) {
      SCOPED_TRACE(kind);
      expectColours(lines[kind], example.colours, read);
    }
  }
  for (const char* kind : {"obj bounds", "stl bounds", "glb bounds", "ply bounds"}) {
    SCOPED_TRACE(kind);
    const Words& bounds = lines[kind];
    ASSERT_EQ(bounds.size(), 6u);
    const double size = std::max({high[0] - low[0], high[1] - low[1], high[2] - low[2]});
    for (int k = 0; k < 3; ++k) {
      // Inside the dots' bounds, short of them by no more than the mesh's
      // flattening of the spheres (under 1 % of a radius at 24 segments).
      EXPECT_GE(std::stod(bounds[k]), low[k] - 1e-6 * size);
      EXPECT_LE(std::stod(bounds[k]), low[k] + 2e-3 * size);
      EXPECT_LE(std::stod(bounds[3 + k]), high[k] + 1e-6 * size);
      EXPECT_GE(std::stod(bounds[3 + k]), high[k] - 2e-3 * size);
    }
  }
}

/// The job file of three.js for the views of the GLB, one page load for
/// all of them.
std::string threeJob(const testing::TempFolder& folder, const std::vector<View>& views,
                     const std::vector<Camera>& cameras) {
  std::string text = "{\"glb\": \"" + (folder / "mesh.glb").string() + "\", \"width\": " +
                     std::to_string(width) + ", \"height\": " + std::to_string(height) +
                     ", \"shading\": \"silhouette\", \"views\": [";
  for (std::size_t v = 0; v < views.size(); ++v) {
    const Camera& camera = cameras[v];
    text += (v ? ", " : "");
    text += "{\"ppm\": \"" + (folder / (views[v].name + "-three.ppm")).string() +
            "\", \"camera\": {\"orthographic\": " + (camera.orthographic ? "true" : "false") +
            ", \"from\": [";
    for (int k = 0; k < 3; ++k) text += (k ? ", " : "") + number(camera.from[k]);
    text += "], \"at\": [";
    for (int k = 0; k < 3; ++k) text += (k ? ", " : "") + number(camera.at[k]);
    text += "], \"size\": " + number(camera.size) + "}}";
  }
  return text + "]}\n";
}

/// Blender draws the OBJ, or three.js the GLB, from each of `views`,
/// POV-Ray the program's POV-Ray output of the same dots from the same
/// cameras, all at once; the pictures may differ in no more than 0.5 % of
/// their pixels.
void checkDrawing(const MeshExample& example, const std::string& renderer,
                  const std::vector<View>& views, std::string& console) {
  const bool blender = renderer == "blender";
  ConvertedExample converted(example);
  const testing::TempFolder& folder = converted.folder;
  const std::size_t n = drawn.segments;
  converted.convert({"/w", "/b"}, "mesh.obj", n);
  if (!blender) converted.convert({"/g"}, "mesh.glb", n);
  // The reference in flat white.
  std::vector<std::string> reference = {"/t", "MeshWhite"};
  if (referenceLanguage == ReferenceLanguage::PovRay37) reference.push_back("/p");
  converted.convert(reference, "reference.inc", n);
  std::array<double, 3> low{}, high{};
  ASSERT_TRUE(objectBounds(testing::readFile(folder / "mesh.obj"), low, high));

  // POV-Ray's pictures, drawn while the mesh's are.
  std::vector<std::future<int>> povray;
  std::vector<Camera> cameras;
  std::string job = "obj " + (folder / "mesh.obj").string() + "\nsize " + std::to_string(width) +
                    " " + std::to_string(height) + "\n";
  for (const View& view : views) {
    const Camera& camera = cameras.emplace_back(frame(view, low, high));
    testing::writeFile(folder / (view.name + ".pov"), povScene(camera));
    job += blenderView(view.name, camera, folder / (view.name + "-blender.ppm"));
    const std::string command =
        "cd '" + folder.path.string() + "' && povray +I" + view.name + ".pov +O" + view.name +
        "-povray.ppm +FP +W" + std::to_string(width) + " +H" + std::to_string(height) +
        " +WT2 -A -D -V" + (referenceLanguage == ReferenceLanguage::PovRay10 ? " +SU" : "") +
        " </dev/null >" + view.name + "-povray.log 2>&1";
    povray.push_back(std::async(std::launch::async, [command] { return std::system(command.c_str()); }));
  }
  if (blender) {
    runBlenderJob(folder, job, console);
  } else {
    const std::filesystem::path jobFile = folder / "three.json";
    testing::writeFile(jobFile, threeJob(folder, views, cameras));
    const testing::ProgramRun result = testing::runClient(
        "node", folder.path,
        {(sourceFolder / "tests" / "web" / "render_glb.js").string(), jobFile.string()});
    const std::size_t vertices =
        example.dots * drawn.spherePositions + example.connectors * drawn.connectorVertices;
    ASSERT_EQ(result.status, 0) << "three.js's output:\n" << result.console;
    EXPECT_NE(result.console.find("ZELKCHECK three meshes " + std::to_string(example.strands) +
                                  " vertices " + std::to_string(vertices)),
              std::string::npos)
        << "three.js's output:\n" << result.console;
  }
  for (std::size_t v = 0; v < views.size(); ++v)
    EXPECT_EQ(povray[v].get(), 0) << "POV-Ray failed: "
                                  << testing::readFile(folder / (views[v].name + "-povray.log"));

  const std::filesystem::path pictures = picturesFolder();
  for (const View& view : views) {
    SCOPED_TRACE(view.name + " " + renderer);
    const auto picture = testing::readPpmSilhouette(folder / (view.name + "-" + renderer + ".ppm"));
    const auto reference = mirrored(testing::readPpmSilhouette(folder / (view.name + "-povray.ppm")));
    ASSERT_EQ(picture.width, width);
    ASSERT_EQ(picture.height, height);
    ASSERT_EQ(reference.width, width);
    ASSERT_EQ(reference.height, height);
    EXPECT_GT(testing::coveredShare(reference), 0.02);
    EXPECT_LT(testing::coveredShare(reference), 0.8);
    const auto comparison = testing::compareSilhouettes(picture, reference);
    const std::filesystem::path png =
        pictures / (example.file + "-" + view.name + (blender ? "" : "-three") + ".png");
    EXPECT_TRUE(testing::writePngPicture(png, testing::comparisonPicture(picture, reference, comparison)));
    const std::size_t differing = comparison.edgeDifferences + comparison.strayDifferences;
    EXPECT_LE(differing, static_cast<std::size_t>(width * height / 200))
        << differing << " pixels differ (" << comparison.strayDifferences
        << " away from an edge); see " << png;
    std::cout << "[ mesh ] " << example.file << " " << view.name << " " << renderer << ": "
              << differing << " of " << width * height << " pixels differ\n";
  }
}

/// admesh reads the STL at 48 segments as one part per shell, with nothing
/// to mend.
void checkAdmesh(const MeshExample& example) {
  ConvertedExample converted(example);
  converted.convert({"/l"}, "mesh.stl", drawn.segments);
  const testing::AdmeshReport report = testing::runAdmesh(testing::readFile(converted.folder / "mesh.stl"));
  EXPECT_EQ(report.parts, static_cast<long>(example.dots + example.connectors)) << report.text;
  for (long mended : {report.degenerate, report.edgesFixed, report.facetsRemoved,
                      report.facetsAdded, report.facetsReversed, report.backwardsEdges,
                      report.normalsFixed})
    EXPECT_EQ(mended, 0) << report.text;
}

TEST_P(MeshBlenderTest, BlenderReadsAndDrawsTheMeshesAsPovRayDrawsTheDots) {
  const MeshCheck& check = GetParam();
  if (check.part == MeshPart::Admesh) {
    if (!testing::admeshAvailable()) GTEST_SKIP() << "admesh is not installed";
    checkAdmesh(check.example);
    return;
  }
  const bool drawing = check.part != MeshPart::Reads;
  if (check.part != MeshPart::ThreeDraws && !testing::onPath("blender"))
    GTEST_SKIP() << "blender is not installed";
  if (check.part == MeshPart::ThreeDraws) {
    const std::string missing = threeJsMissing();
    if (!missing.empty()) GTEST_SKIP() << "three.js cannot run: " << missing;
  }
  if (drawing && !testing::onPath("povray")) GTEST_SKIP() << "povray is not installed";
  switch (check.part) {
    case MeshPart::Reads:
      checkReading(check.example, blenderConsole);
      return;
    case MeshPart::BlenderPerspective:
      checkDrawing(check.example, "blender", {views[0]}, blenderConsole);
      return;
    case MeshPart::BlenderFront:
      checkDrawing(check.example, "blender", {views[1]}, blenderConsole);
      return;
    case MeshPart::BlenderAbove:
      checkDrawing(check.example, "blender", {views[2]}, blenderConsole);
      return;
    case MeshPart::BlenderEveryView:
      checkDrawing(check.example, "blender", views, blenderConsole);
      return;
    case MeshPart::ThreeDraws:
      checkDrawing(check.example, "three", views, blenderConsole);
      return;
    case MeshPart::Admesh:
      return;
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, MeshBlenderTest, ::testing::ValuesIn(meshChecks()),
                         [](const ::testing::TestParamInfo<MeshCheck>& info) {
                           return info.param.example.file + "_" + partName(info.param.part);
                         });

}  // namespace
}  // namespace zelk
