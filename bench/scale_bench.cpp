// zelk_scale_bench: the figures of meshes that scale.
//
// 1. 100,000 generated dots in strands of 100 at /r24: the size of /g, /gi,
//    /gz and /gi /gz, each against /g, and the time of each (median of 5
//    rounds, the four run in turn within a round).
// 2. 1,000,000 generated dots at /r24: /gi /gz's size and peak memory,
//    against those of 100,000 dots (memory stays flat).
// 3. A walk whose radii run from 0.02 to 1 at /a0.001: its triangles (STL,
//    /l) against /r24 alone, and the largest distance from the middle of an
//    edge on a shell's circles to the true circle or sphere, made by the
//    program's own shell makers, against the tolerance.
//
//   zelk_scale_bench [--work FOLDER] [--rounds N]

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "child_run.h"
#include "geometry/mesh_shell.h"

namespace zelk {
namespace {

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Variant {
  const char* name;
  std::vector<std::string> options;
};

/// Converts `dots` with `options` into `output`; its run.
ChildRun convert(const std::filesystem::path& dots, const std::vector<std::string>& options,
                 const std::filesystem::path& output) {
  std::vector<std::string> arguments = {ZELK_BINARY, "/^", "/q", "/i", dots.string(), "/o",
                                        output.string()};
  arguments.insert(arguments.end(), options.begin(), options.end());
  return runChild(arguments, ConsoleSink::DevNull, {});
}

void generate(const std::filesystem::path& file, long long dots, bool walk) {
  std::vector<std::string> arguments = {ZELK_DOTGEN, "--dots", std::to_string(dots), "--strand",
                                        "100", "--output", file.string()};
  if (walk) arguments.push_back("--walk");
  runChild(arguments, ConsoleSink::DevNull, {});
}

/// The walk of part 3: 2,000 dots of one strand, the radius running from
/// 0.02 to 1 and back, steps of about the larger radius.
std::vector<DotPoint> radiusWalk() {
  std::vector<DotPoint> dots;
  double x = 0, y = 0, z = 0;
  for (int i = 0; i < 2000; ++i) {
    const double phase = static_cast<double>(i % 400) / 399.0;
    const double r = 0.02 + 0.98 * (phase < 0.5 ? 2 * phase : 2 - 2 * phase);
    DotPoint dot;
    dot.x = x;
    dot.y = y;
    dot.z = z;
    dot.radius = r;
    dots.push_back(dot);
    x += 0.6 * std::cos(0.01 * i);
    y += 0.6 * std::sin(0.013 * i);
    z += 0.2 * std::sin(0.007 * i);
  }
  return dots;
}

/// The largest distance from the middle of an edge along a ring or a
/// meridian of every sphere, and of a chord of every connector's larger
/// circle, to the true surface, with the shells /a makes.
double largestChordDistance(const std::vector<DotPoint>& dots, double tolerance, int most) {
  MeshMaker maker;
  startMeshMaker(maker, most, tolerance);
  double worst = 0;
  for (const DotPoint& dot : dots) {
    makeDotShell(maker, dot);
    const MeshShell& sphere = *maker.shell;
    const std::size_t n = static_cast<std::size_t>(segmentsOfLayout(sphere.layout));
    for (std::size_t v = 1; v + 1 < sphere.positions.size(); ++v) {
      const std::size_t ring = (v - 1) / n, along = (v - 1) % n;
      for (std::size_t other : {1 + ring * n + (along + 1) % n, v + n}) {
        if (other + 1 >= sphere.positions.size()) continue;
        const Vector3 middle = (sphere.positions[v] + sphere.positions[other]) * 0.5;
        worst = std::max(worst, dot.radius - length(middle - sphere.centre));
      }
    }
  }
  // A connector's circles: a chord of n segments about its larger rim.
  for (std::size_t i = 1; i < dots.size(); ++i) {
    const double rim = std::max(dots[i - 1].radius, dots[i].radius);
    const int n = resolutionFor(maker, rim).segments;
    worst = std::max(worst, rim - rim * std::cos(std::acos(-1.0) / n));
  }
  return worst;
}

std::string writeDots(const std::filesystem::path& file, const std::vector<DotPoint>& dots) {
  std::ofstream out(file);
  char line[160];
  for (const DotPoint& d : dots) {
    std::snprintf(line, sizeof line, "%.9g %.9g %.9g %.9g\n", d.x, d.y, d.z, d.radius);
    out << line;
  }
  return file.string();
}

int run(int argc, char** argv) {
  std::filesystem::path work = std::filesystem::temp_directory_path() / "zelk-scale-bench";
  int rounds = 5;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--work") work = argv[i + 1];
    if (flag == "--rounds") rounds = std::max(1, std::atoi(argv[i + 1]));
  }
  std::filesystem::create_directories(work);

  // 1. Sizes and times.
  const std::filesystem::path dots = work / "dots100k.zlk";
  generate(dots, 100000, false);
  const std::vector<Variant> variants = {
      {"/g", {"/g"}}, {"/gi", {"/gi"}}, {"/gz", {"/gz"}}, {"/gi /gz", {"/gi", "/gz"}}};
  std::vector<std::vector<double>> seconds(variants.size());
  std::vector<long long> sizes(variants.size());
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t v = 0; v < variants.size(); ++v) {
      const std::filesystem::path output = work / ("out" + std::to_string(v) + ".glb");
      const ChildRun child = convert(dots, variants[v].options, output);
      if (child.status != 0) std::printf("%s failed (%d)\n", variants[v].name, child.status);
      seconds[v].push_back(child.seconds);
      sizes[v] = fileSize(output);
      std::filesystem::remove(output);
    }
  }
  std::printf("100,000 dots, strands of 100, /r24 (median of %d rounds):\n", rounds);
  for (std::size_t v = 0; v < variants.size(); ++v)
    std::printf("  %-8s %14lld bytes  %6.2f %% of /g  %7.3f s  %5.2f x /g's time\n",
                variants[v].name, sizes[v], 100.0 * static_cast<double>(sizes[v]) / static_cast<double>(sizes[0]),
                median(seconds[v]), median(seconds[v]) / median(seconds[0]));

  // 2. A million dots.
  const std::filesystem::path million = work / "dots1m.zlk";
  generate(million, 1000000, false);
  const ChildRun small = convert(dots, {"/gi", "/gz"}, work / "small.glb");
  const ChildRun large = convert(million, {"/gi", "/gz"}, work / "large.glb");
  std::printf("1,000,000 dots /gi /gz: status %d, %lld bytes, %.2f s, peak memory %ld kB "
              "(100,000 dots: %ld kB)\n",
              large.status, fileSize(work / "large.glb"), large.seconds, large.maxRssKb,
              small.maxRssKb);
  std::filesystem::remove(work / "small.glb");
  std::filesystem::remove(work / "large.glb");
  std::filesystem::remove(million);

  // 3. Segments from the tolerance.
  const std::vector<DotPoint> walk = radiusWalk();
  const std::string walkFile = writeDots(work / "walk.zlk", walk);
  convert(walkFile, {"/l"}, work / "r24.stl");
  const long long full = (fileSize(work / "r24.stl") - 84) / 50;
  std::printf("walk of 2,000 dots, radii 0.02 to 1: /r24 alone %lld triangles, largest chord "
              "distance %.6g\n", full, largestChordDistance(walk, 0, 24));
  // /a within the default /r24, which caps the large radii, and with the
  // cap out of the way (/r1000), where every circle keeps the tolerance.
  for (const int most : {24, 1000}) {
    convert(walkFile, {"/l", "/a0.001", "/r" + std::to_string(most)}, work / "a.stl");
    const long long count = (fileSize(work / "a.stl") - 84) / 50;
    std::printf("  /a0.001 /r%d: %lld triangles (%.1f %% of /r24), largest chord distance %.6g "
                "(tolerance 0.001)\n",
                most, count, 100.0 * static_cast<double>(count) / static_cast<double>(full),
                largestChordDistance(walk, 0.001, most));
  }
  std::filesystem::remove_all(work);
  return 0;
}

}  // namespace
}  // namespace zelk

int main(int argc, char** argv) { return zelk::run(argc, argv); }
