// 3MF packages in the real clients: lib3mf's reader (in the tests only)
// reads every package with no error and finds its objects, vertices,
// triangles and colours; PrusaSlicer sees the strands as six manifold
// objects, and slices the coloured example with four extruders into G-code
// that changes to every filament the colours are painted with. Each test
// reports skipped with the reason where its client is missing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/zip_files.h"

#if defined(ZELK_HAVE_LIB3MF)
#include <Model/COM/NMR_DLLInterfaces.h>
#endif

#if defined(ZELK_HAVE_LIB3MF) && defined(__SANITIZE_ADDRESS__)
// lib3mf 1.8 leaves a few small blocks of libzip's unfreed for each entry it
// reads (its own fault, not the package's): the leak checker passes over
// those, and only those.
extern "C" const char* __lsan_default_suppressions() { return "leak:libzip.so\n"; }
#endif

namespace zelk::testing {
namespace {

const std::filesystem::path examplesFolder = std::filesystem::path(ZELK_SOURCE_DIR) / "examples";

bool onPath(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

/// Converts an example to `name` in `folder`.
void convertExample(const TempFolder& folder, const std::string& example,
                    const std::vector<std::string>& options, const std::string& name) {
  std::vector<std::string> arguments = {"/^", "/3mf", "/i", (examplesFolder / example).string(),
                                        "/o", name};
  arguments.insert(arguments.end(), options.begin(), options.end());
  const ProgramRun run = runProgram(ZELK_BINARY, folder.path, arguments);
  ASSERT_EQ(run.status, 0) << run.console;
}

/// What the package's own model says: the objects' vertex and triangle
/// counts, and the colour group's size.
struct ModelCounts {
  std::vector<std::pair<unsigned long, unsigned long>> objects;
  unsigned long colours = 0;
};

ModelCounts countsOfModel(const std::filesystem::path& package) {
  std::string error;
  const std::vector<ZipEntry> entries = readZip(readFile(package), error);
  EXPECT_EQ(error, "");
  ModelCounts counts;
  if (entries.size() != 3) return counts;
  const std::string& model = entries[2].data;
  for (std::size_t at = model.find("<object "); at != std::string::npos;
       at = model.find("<object ", at + 1)) {
    const std::size_t end = model.find("</object>", at);
    unsigned long vertices = 0, triangles = 0;
    for (std::size_t v = model.find("<vertex ", at); v < end; v = model.find("<vertex ", v + 1))
      ++vertices;
    for (std::size_t t = model.find("<triangle ", at); t < end; t = model.find("<triangle ", t + 1))
      ++triangles;
    counts.objects.emplace_back(vertices, triangles);
  }
  for (std::size_t at = model.find("<m:color "); at != std::string::npos;
       at = model.find("<m:color ", at + 1))
    ++counts.colours;
  return counts;
}

#if defined(ZELK_HAVE_LIB3MF)
/// What lib3mf reads of a package: per mesh object its vertices and
/// triangles, and the distinct colours of the triangles' corners.
struct Lib3mfRead {
  std::string error;
  std::vector<std::pair<unsigned long, unsigned long>> objects;
  std::set<unsigned long> colours;
};

Lib3mfRead readWithLib3mf(const std::filesystem::path& package) {
  using namespace NMR;
  Lib3mfRead read;
  PLib3MFModel* model = nullptr;
  PLib3MFModelReader* reader = nullptr;
  if (lib3mf_createmodel(&model) != 0 || lib3mf_model_queryreader(model, "3mf", &reader) != 0)
    return read.error = "lib3mf could not start", read;
  if (lib3mf_reader_readfromfileutf8(reader, package.c_str()) != 0) {
    read.error = "lib3mf could not read the package";
  } else {
    DWORD warnings = 0;
    lib3mf_reader_getwarningcount(reader, &warnings);
    for (DWORD w = 0; w < warnings; ++w) {
      DWORD code = 0;
      char text[512] = {};
      ULONG needed = 0;
      lib3mf_reader_getwarningutf8(reader, w, &code, text, sizeof text, &needed);
      read.error += "lib3mf warns: " + std::string(text) + "\n";
    }
    PLib3MFModelResourceIterator* iterator = nullptr;
    lib3mf_model_getmeshobjects(model, &iterator);
    BOOL more = false;
    while (iterator && lib3mf_resourceiterator_movenext(iterator, &more) == 0 && more) {
      PLib3MFModelResource* mesh = nullptr;
      lib3mf_resourceiterator_getcurrent(iterator, &mesh);
      DWORD vertices = 0, triangles = 0;
      lib3mf_meshobject_getvertexcount(mesh, &vertices);
      lib3mf_meshobject_gettrianglecount(mesh, &triangles);
      read.objects.emplace_back(vertices, triangles);
      PLib3MFPropertyHandler* properties = nullptr;
      if (lib3mf_meshobject_createpropertyhandler(mesh, &properties) == 0) {
        for (DWORD t = 0; t < triangles; ++t) {
          MODELMESH_TRIANGLECOLOR_SRGB colour{};
          if (lib3mf_propertyhandler_getcolor(properties, t, &colour) != 0) continue;
          for (const MODELMESHCOLOR_SRGB& c : colour.m_Colors)
            if (c.m_Alpha != 0)
              read.colours.insert(static_cast<unsigned long>(c.m_Red) << 16 |
                                  static_cast<unsigned long>(c.m_Green) << 8 | c.m_Blue);
        }
        lib3mf_release(properties);
      }
      lib3mf_release(mesh);
    }
    if (iterator) lib3mf_release(iterator);
  }
  lib3mf_release(reader);
  lib3mf_release(model);
  return read;
}
#endif

TEST(ThreeMfClients, Lib3mfReadsEveryPackage) {
#if !defined(ZELK_HAVE_LIB3MF)
  GTEST_SKIP() << "lib3mf (lib3mf-dev) was not found when the tests were built";
#else
  TempFolder folder;
  struct Case {
    const char* example;
    std::vector<std::string> options;
    std::size_t objects;
  };
  for (const Case& c : {Case{"strands.zlk", {"/m", "/r8"}, 6}, Case{"rainbow.zlk", {"/r8"}, 1},
                        Case{"knot.zlk", {}, 1}, Case{"strands.zlk", {"/so", "/m", "/n", "a&b"}, 6}}) {
    SCOPED_TRACE(c.example);
    convertExample(folder, c.example, c.options, "out.3mf");
    const ModelCounts counts = countsOfModel(folder / "out.3mf");
    const Lib3mfRead read = readWithLib3mf(folder / "out.3mf");
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(read.objects.size(), c.objects);
    EXPECT_EQ(read.objects, counts.objects);
    EXPECT_EQ(read.colours.size(), counts.colours);
  }
#endif
}

/// PrusaSlicer's command line, its settings kept in `folder`.
ProgramRun runPrusaSlicer(const TempFolder& folder, const std::vector<std::string>& arguments) {
  return runProgram("prusa-slicer", folder.path, arguments,
                    "HOME=" + folder.path.string() + " LC_ALL=C.UTF-8");
}

TEST(ThreeMfClients, PrusaSlicerSeesEachStrandAsAManifoldObject) {
  if (!onPath("prusa-slicer")) GTEST_SKIP() << "prusa-slicer is not installed";
  TempFolder folder;
  convertExample(folder, "strands.zlk", {"/m", "/r12"}, "strands.3mf");
  const ProgramRun info = runPrusaSlicer(folder, {"--info", "strands.3mf"});
  ASSERT_EQ(info.status, 0) << info.console;
  const std::regex object(R"(\[strands\.3mf\])"), manifold("manifold = yes");
  const auto count = [&](const std::regex& pattern) {
    return std::distance(std::sregex_iterator(info.console.begin(), info.console.end(), pattern),
                         std::sregex_iterator());
  };
  EXPECT_EQ(count(object), 6) << info.console;
  EXPECT_EQ(count(manifold), 6) << info.console;
}

TEST(ThreeMfClients, PrusaSlicerPrintsTheColoursWithFourExtruders) {
  if (!onPath("prusa-slicer")) GTEST_SKIP() << "prusa-slicer is not installed";
  TempFolder folder;
  convertExample(folder, "rainbow.zlk", {"/r12"}, "rainbow.3mf");
  const ProgramRun slice = runPrusaSlicer(
      folder, {"--export-gcode", "--nozzle-diameter", "0.4,0.4,0.4,0.4", "--layer-height", "0.3",
               "--center", "100,100", "-o", "rainbow.gcode", "rainbow.3mf"});
  ASSERT_EQ(slice.status, 0) << slice.console;
  const std::string gcode = readFile(folder / "rainbow.gcode");
  // The four filaments the description names, each a tool of its own.
  std::set<std::string> tools;
  const std::regex change(R"((^|\n)(T[0-9]+)\b)");
  for (std::sregex_iterator m(gcode.begin(), gcode.end(), change), end; m != end; ++m)
    tools.insert((*m)[2].str());
  EXPECT_EQ(tools, (std::set<std::string>{"T0", "T1", "T2", "T3"}));
}

}  // namespace
}  // namespace zelk::testing
