// The 3MF package from the built program, bytes in and out: its ZIP entries
// and their CRCs, the content types and relationships, the model's
// namespaces, and every object against the OBJ of the same run (the same
// numbers, the same triangles indexed from the object's first vertex),
// every index in range, every edge of an object in exactly two triangles of
// opposite direction; with colours, the colour group and the painting.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "support/zip_files.h"

namespace zelk::testing {
namespace {

const std::filesystem::path examplesFolder = std::filesystem::path(ZELK_SOURCE_DIR) / "examples";

/// An object as the OBJ or the 3MF holds it: its name, its vertices'
/// coordinates as text, their colours (0xRRGGBB, OBJ's rounded to bytes),
/// and its triangles by index within the object.
struct MeshObject {
  std::string name;
  std::vector<std::string> vertices;
  std::vector<std::uint32_t> vertexColours;
  std::vector<std::array<std::uint64_t, 3>> triangles;
  // 3MF only: the colour indices and the painting of each triangle.
  std::vector<std::array<std::uint64_t, 3>> colourIndices;
  std::vector<std::string> paint;
  std::uint64_t id = 0;
};

std::uint32_t byteOf(double component) {
  if (!(component > 0)) return 0;
  if (component >= 1) return 255;
  return static_cast<std::uint32_t>(component * 255 + 0.5);
}

std::vector<MeshObject> objectsOfObj(const std::string& text) {
  std::vector<MeshObject> objects;
  std::istringstream lines(text);
  std::string line;
  std::uint64_t base = 0, positions = 0;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "o") {
      objects.push_back({});
      words >> objects.back().name;
      base = positions;
    } else if (kind == "v") {
      std::string x, y, z;
      words >> x >> y >> z;
      objects.back().vertices.push_back(x + " " + y + " " + z);
      double r = 0, g = 0, b = 0;
      if (words >> r >> g >> b)
        objects.back().vertexColours.push_back(byteOf(r) << 16 | byteOf(g) << 8 | byteOf(b));
      ++positions;
    } else if (kind == "f") {
      std::array<std::uint64_t, 3> t{};
      for (auto& corner : t) {
        std::string c;
        words >> c;
        corner = std::stoull(c.substr(0, c.find('/'))) - 1 - base;
      }
      objects.back().triangles.push_back(t);
    }
  }
  return objects;
}

std::string attribute(const std::string& line, const std::string& name) {
  const std::string key = " " + name + "=\"";
  const std::size_t at = line.find(key);
  if (at == std::string::npos) return {};
  const std::size_t start = at + key.size();
  return line.substr(start, line.find('"', start) - start);
}

/// The model, line by line as the writer puts one element on each.
struct Model {
  std::string head;  ///< up to and with `<resources>`
  std::vector<std::uint32_t> colours;
  std::vector<MeshObject> objects;
  std::vector<std::uint64_t> items;
  std::string stray;  ///< the first line of no expected form
};

Model readModel(const std::string& text) {
  Model model;
  const std::size_t resources = text.find("<resources>\n");
  model.head = text.substr(0, resources + 12);
  std::istringstream lines(text.substr(resources + 12));
  std::string line;
  const std::set<std::string> plain = {"<mesh>", "<vertices>", "</vertices>", "<triangles>",
                                       "</triangles>", "</mesh>", "</object>", "</m:colorgroup>",
                                       "</resources>", "<build>", "</build>", "</model>"};
  while (std::getline(lines, line)) {
    if (line.rfind("<vertex ", 0) == 0) {
      model.objects.back().vertices.push_back(attribute(line, "x") + " " + attribute(line, "y") +
                                              " " + attribute(line, "z"));
    } else if (line.rfind("<triangle ", 0) == 0) {
      MeshObject& o = model.objects.back();
      o.triangles.push_back({std::stoull(attribute(line, "v1")), std::stoull(attribute(line, "v2")),
                             std::stoull(attribute(line, "v3"))});
      if (!attribute(line, "pid").empty()) {
        const std::uint64_t p1 = std::stoull(attribute(line, "p1"));
        const std::string p2 = attribute(line, "p2"), p3 = attribute(line, "p3");
        o.colourIndices.push_back({p1, p2.empty() ? p1 : std::stoull(p2),
                                   p3.empty() ? p1 : std::stoull(p3)});
        o.paint.push_back(attribute(line, "slic3rpe:mmu_segmentation"));
      }
    } else if (line.rfind("<object ", 0) == 0) {
      model.objects.push_back({});
      model.objects.back().name = attribute(line, "name");
      model.objects.back().id = std::stoull(attribute(line, "id"));
      if (attribute(line, "type") != "model") model.stray = line;
    } else if (line.rfind("<m:color ", 0) == 0) {
      model.colours.push_back(std::stoul(attribute(line, "color").substr(1), nullptr, 16));
    } else if (line.rfind("<item ", 0) == 0) {
      model.items.push_back(std::stoull(attribute(line, "objectid")));
    } else if (!plain.count(line) && line != "<m:colorgroup id=\"1\">" && model.stray.empty()) {
      model.stray = line;
    }
  }
  return model;
}

struct Package {
  std::vector<ZipEntry> entries;
  Model model;
};

/// Converts `input` with `options` to 3MF and to OBJ; the package's ZIP is
/// read and checked on the way.
Package convert(const std::filesystem::path& input, const std::vector<std::string>& options,
                std::vector<MeshObject>& obj) {
  TempFolder folder;
  for (const char* language : {"/w", "/3mf"}) {
    std::vector<std::string> arguments = {"/^", language, "/i", input.string(), "/o", "out"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const ProgramRun run = runZelk(folder.path, arguments);
    EXPECT_EQ(run.status, 0) << run.console;
    if (std::string(language) == "/w") {
      obj = objectsOfObj(readFile(folder / "out"));
      continue;
    }
    Package package;
    std::string error;
    package.entries = readZip(readFile(folder / "out"), error);
    EXPECT_EQ(error, "");
    if (package.entries.size() != 3) {
      ADD_FAILURE() << "entries: " << package.entries.size();
      return {};
    }
    EXPECT_EQ(package.entries[0].name, "[Content_Types].xml");
    EXPECT_EQ(package.entries[0].data, threeMfContentTypesText);
    EXPECT_EQ(package.entries[1].name, "_rels/.rels");
    EXPECT_EQ(package.entries[1].data, threeMfRelationshipsText);
    EXPECT_EQ(package.entries[2].name, "3D/3dmodel.model");
    EXPECT_EQ(package.entries[2].method, 8);
    package.model = readModel(package.entries[2].data);
    return package;
  }
  return {};
}

/// Every edge of the object in exactly two triangles, once each way.
void expectClosedAndOriented(const MeshObject& object) {
  std::map<std::pair<std::uint64_t, std::uint64_t>, int> edges;
  for (const auto& t : object.triangles)
    for (int c = 0; c < 3; ++c) ++edges[{t[c], t[(c + 1) % 3]}];
  for (const auto& [edge, count] : edges) {
    ASSERT_EQ(count, 1) << object.name << ": edge " << edge.first << "-" << edge.second;
    const auto back = edges.find({edge.second, edge.first});
    ASSERT_TRUE(back != edges.end() && back->second == 1)
        << object.name << ": edge " << edge.first << "-" << edge.second << " has no opposite";
  }
}

/// The checks shared by every package against the OBJ of the same run.
void expectObjectsOfObj(const Model& model, const std::vector<MeshObject>& obj) {
  EXPECT_EQ(model.stray, "");
  ASSERT_EQ(model.objects.size(), obj.size());
  std::vector<std::uint64_t> ids;
  for (std::size_t k = 0; k < obj.size(); ++k) {
    const MeshObject& object = model.objects[k];
    SCOPED_TRACE(object.name);
    EXPECT_EQ(object.name, obj[k].name);
    EXPECT_EQ(object.id, 2 + k);
    ids.push_back(object.id);
    EXPECT_EQ(object.vertices, obj[k].vertices);
    EXPECT_EQ(object.triangles, obj[k].triangles);
    for (const auto& t : object.triangles)
      for (std::uint64_t v : t) ASSERT_LT(v, object.vertices.size());
    expectClosedAndOriented(object);
  }
  EXPECT_EQ(model.items, ids);
}

TEST(ThreeMfOutput, StrandsAreObjectsOfTheObjMeshInAWellFormedPackage) {
  std::vector<MeshObject> obj;
  const Package package = convert(examplesFolder / "strands.zlk", {"/m", "/r8"}, obj);
  const Model& model = package.model;
  EXPECT_EQ(model.head,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<model unit=\"millimeter\" "
            "xml:lang=\"en-US\" xmlns=\"http://schemas.microsoft.com/3dmanufacturing/core/2015/02\">\n"
            "<metadata name=\"Application\">ZELK 2.3</metadata>\n"
            "<metadata name=\"Title\">YourThing</metadata>\n"
            "<metadata name=\"Description\">8 segments around every circle, one closed shell per "
            "sphere and connector, one object per strand.</metadata>\n<resources>\n");
  EXPECT_EQ(obj.size(), 6u);
  expectObjectsOfObj(model, obj);
  EXPECT_TRUE(model.colours.empty());
}

TEST(ThreeMfOutput, ColoursMakeAColourGroupAndThePaintingOfTheNearestFilament) {
  std::vector<MeshObject> obj;
  const Package package = convert(examplesFolder / "rainbow.zlk", {"/r6", "/3"}, obj);
  const Model& model = package.model;
  EXPECT_NE(model.head.find(" xmlns:m=\"http://schemas.microsoft.com/3dmanufacturing/material/"
                            "2015/02\" xmlns:slic3rpe=\"http://schemas.slic3r.org/3mf/2017/06\">"),
            std::string::npos);
  expectObjectsOfObj(model, obj);
  // The group: every colour the triangles name, once, in the order of
  // their values.
  std::set<std::uint64_t> named;
  for (const MeshObject& o : model.objects)
    for (const auto& c : o.colourIndices) named.insert(c.begin(), c.end());
  EXPECT_EQ(named.size(), model.colours.size());
  EXPECT_TRUE(std::is_sorted(model.colours.begin(), model.colours.end()));
  EXPECT_EQ(std::adjacent_find(model.colours.begin(), model.colours.end()), model.colours.end());
  EXPECT_NE(model.head.find("Colours: " + std::to_string(model.colours.size()) +
                            " in the colour group"),
            std::string::npos);

  // The filaments as the description names them: the foot's red first,
  // then each the colour farthest from those before.
  const std::regex filament(" ([1-4]) #([0-9A-F]{6})");
  std::vector<std::uint32_t> filaments;
  for (std::sregex_iterator m(model.head.begin(), model.head.end(), filament), end; m != end; ++m)
    filaments.push_back(std::stoul((*m)[2].str(), nullptr, 16));
  ASSERT_EQ(filaments.size(), 4u);
  EXPECT_EQ(filaments[0], 0xFF0000u);
  const auto distance = [](std::uint32_t a, std::uint32_t b) {
    long sum = 0;
    for (int s = 0; s < 24; s += 8) {
      const long d = static_cast<long>((a >> s) & 0xFF) - static_cast<long>((b >> s) & 0xFF);
      sum += d * d;
    }
    return sum;
  };
  const char* codes[] = {"4", "8", "0C", "1C"};
  std::set<std::string> painted;
  for (std::size_t k = 0; k < obj.size(); ++k) {
    const MeshObject& object = model.objects[k];
    ASSERT_EQ(object.colourIndices.size(), object.triangles.size());
    for (std::size_t t = 0; t < object.triangles.size(); ++t) {
      std::array<std::uint32_t, 3> corner{};
      for (int c = 0; c < 3; ++c) {
        ASSERT_LT(object.colourIndices[t][c], model.colours.size());
        corner[c] = model.colours[object.colourIndices[t][c]];
        // OBJ's colour has four decimals: its byte may be one off.
        const std::uint32_t objColour = obj[k].vertexColours[object.triangles[t][c]];
        for (int s = 0; s < 24; s += 8)
          EXPECT_LE(std::abs(static_cast<int>((corner[c] >> s) & 0xFF) -
                             static_cast<int>((objColour >> s) & 0xFF)),
                    1);
      }
      const std::uint32_t colour = corner[1] == corner[2] ? corner[1] : corner[0];
      std::size_t nearest = 0;
      for (std::size_t f = 1; f < filaments.size(); ++f)
        if (distance(colour, filaments[f]) < distance(colour, filaments[nearest])) nearest = f;
      EXPECT_EQ(object.paint[t], codes[nearest]);
      painted.insert(object.paint[t]);
    }
  }
  EXPECT_EQ(painted.size(), 4u);
}

TEST(ThreeMfOutput, AFileWithoutDotsLeavesTheOutputEmpty) {
  TempFolder folder;
  writeFile(folder / "in.zlk", "; nothing here\n");
  const ProgramRun run = runZelk(folder.path, {"/3mf", "/iin.zlk", "/oout.3mf"});
  EXPECT_NE(run.console.find("No data found"), std::string::npos) << run.console;
  EXPECT_EQ(readFile(folder / "out.3mf"), "");
}

}  // namespace
}  // namespace zelk::testing

namespace zelk::testing {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool peaksJudged = false;  // the sanitizers' bookkeeping drowns the figure
#else
constexpr bool peaksJudged = true;
#endif

/// `dots` dots along a line, in one strand.
void writeLine(const std::filesystem::path& path, int dots) {
  std::string text;
  for (int i = 0; i < dots; ++i) text += std::to_string(i) + " 0 0 0.7\n";
  writeFile(path, text);
}

TEST(ThreeMfOutput, MemoryStaysFlatForAnObjectOfAnySize) {
  // One object four times as long: its triangles wait in the side store,
  // which goes to a temporary file past a few mebibytes.
  TempFolder folder;
  writeLine(folder / "short.zlk", 50000);
  writeLine(folder / "long.zlk", 200000);
  long peaks[2] = {0, 0};
  int k = 0;
  for (const char* input : {"short.zlk", "long.zlk"}) {
    ChildSetup setup;
    setup.outputTo = folder / "console.txt";
    const ChildRun run = runChild(zelkBinary, folder.path,
                                  {"/^", "/3mf", "/r3", "/i", input, "/o", "out.3mf"}, setup);
    ASSERT_EQ(run.status, 0);
    peaks[k++] = run.peakMemoryKb;
    std::string error;
    const std::vector<ZipEntry> entries = readZip(readFile(folder / "out.3mf"), error);
    EXPECT_EQ(error, "") << input;
    ASSERT_EQ(entries.size(), 3u);
    const std::string& model = entries[2].data;
    EXPECT_EQ(model.find("<object ", model.find("<object ") + 1), std::string::npos);
    EXPECT_NE(model.find("</triangles>\n</mesh>\n</object>\n</resources>"), std::string::npos);
  }
  if (peaksJudged) {
    // Held in memory, the longer object's triangles would take some 50 MB
    // more; the pieces in flight on the workers (up to 16 of a quarter
    // mebibyte and their output) vary with how busy the machine is.
    EXPECT_LT(peaks[1], peaks[0] + 12 * 1024) << peaks[0] << " KB, then " << peaks[1];
  }
}

}  // namespace
}  // namespace zelk::testing
