// The figures of solid meshes (/u): for the helix example and random walks
// of 10,000 and 100,000 dots (strands of 100, radii 0.2 to 0.5, steps 0.3
// to 0.6), the time, peak memory, triangles, parts and the volume's error
// against a reference computed here by grid integration of the pieces
// (written out below, apart from the program's own), next to /l /r24.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "child_run.h"
#include "solid/reference_volume.h"

namespace {

struct Dot { double x, y, z, r; };
using Strands = std::vector<std::vector<Dot>>;

Strands readDots(const std::filesystem::path& path) {
  Strands strands(1);
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) {
      if (!strands.back().empty()) strands.emplace_back();
      continue;
    }
    if (line[0] == ';') continue;
    std::istringstream fields(line);
    Dot d{};
    if (fields >> d.x >> d.y >> d.z >> d.r) strands.back().push_back(d);
  }
  if (strands.back().empty()) strands.pop_back();
  return strands;
}

Strands makeWalk(int dots, unsigned seed) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> unit(0, 1), radius(0.2, 0.5), step(0.3, 0.6);
  Strands strands;
  double x = 0, y = 0, z = 0;
  for (int i = 0; i < dots; ++i) {
    if (i % 100 == 0) strands.emplace_back();
    const double u = 2 * unit(random) - 1, a = 2 * 3.14159265358979 * unit(random), s = std::sqrt(1 - u * u);
    const double l = step(random);
    x += l * s * std::cos(a);
    y += l * s * std::sin(a);
    z += l * u;
    strands.back().push_back({x, y, z, radius(random)});
  }
  return strands;
}

void writeDots(const Strands& strands, const std::filesystem::path& path) {
  std::FILE* out = std::fopen(path.c_str(), "w");
  for (std::size_t s = 0; s < strands.size(); ++s) {
    if (s > 0) std::fputs("\n", out);
    for (const Dot& d : strands[s]) std::fprintf(out, "%.6f %.6f %.6f %.6f\n", d.x, d.y, d.z, d.r);
  }
  std::fclose(out);
}

/// A piece of the union and the test of a point against it, shared with
/// the tests' own reference so that both integrate the same pieces.
using Piece = zelk::testing::ReferencePiece;
using zelk::testing::insidePiece;

/// ZELK's pieces of one strand, an object of its own under /m.
std::vector<Piece> piecesOf(const std::vector<Dot>& strand) {
  std::vector<Piece> pieces;
  const Dot* last = nullptr;
    for (const Dot& d : strand) {
      pieces.push_back({d.x, d.y, d.z, d.x, d.y, d.z, d.r, d.r, false});
      if (last != nullptr) {
        const bool cylinder = last->r == d.r;
        pieces.push_back({last->x, last->y, last->z, d.x, d.y, d.z, last->r, d.r, cylinder});
      }
      last = &d;
    }
  return pieces;
}

/// The union's volume by the midpoint rule on a lattice of spacing g, the
/// lattice points found by buckets of one unit.
double latticeVolume(const std::vector<Piece>& pieces, double g) {
  std::map<std::array<long, 3>, std::vector<std::uint32_t>> buckets;
  for (std::uint32_t n = 0; n < pieces.size(); ++n) {
    const Piece& p = pieces[n];
    const double r = std::max(p.ra, p.rb);
    for (long i = std::lround(std::floor(std::min(p.ax, p.bx) - r)); i <= std::lround(std::floor(std::max(p.ax, p.bx) + r)); ++i)
      for (long j = std::lround(std::floor(std::min(p.ay, p.by) - r)); j <= std::lround(std::floor(std::max(p.ay, p.by) + r)); ++j)
        for (long k = std::lround(std::floor(std::min(p.az, p.bz) - r)); k <= std::lround(std::floor(std::max(p.az, p.bz) + r)); ++k)
          buckets[{i, j, k}].push_back(n);
  }
  std::vector<const std::pair<const std::array<long, 3>, std::vector<std::uint32_t>>*> list;
  for (const auto& entry : buckets) list.push_back(&entry);
  const long per = std::lround(1 / g);
  std::vector<double> counts(std::thread::hardware_concurrency(), 0);
  std::vector<std::thread> workers;
  for (std::size_t w = 0; w < counts.size(); ++w)
    workers.emplace_back([&, w] {
      for (std::size_t b = w; b < list.size(); b += counts.size()) {
        const auto& [cell, members] = *list[b];
        for (long i = 0; i < per; ++i)
          for (long j = 0; j < per; ++j)
            for (long k = 0; k < per; ++k) {
              const double x = cell[0] + (i + 0.5) * g, y = cell[1] + (j + 0.5) * g, z = cell[2] + (k + 0.5) * g;
              for (std::uint32_t n : members)
                if (insidePiece(pieces[n], x, y, z)) { counts[w] += 1; break; }
            }
      }
    });
  for (auto& worker : workers) worker.join();
  return std::accumulate(counts.begin(), counts.end(), 0.0) * g * g * g;
}

struct StlFigures { std::uint64_t triangles = 0; double volume = 0; std::size_t parts = 0; };

/// Triangles, signed volume and parts (joined by shared corners) of a binary STL.
StlFigures readStl(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  StlFigures f;
  std::uint32_t count = 0;
  std::memcpy(&count, bytes.data() + 80, 4);
  f.triangles = count;
  std::unordered_map<std::string, std::uint32_t> ids;
  std::vector<std::uint32_t> parent;
  auto find = [&](std::uint32_t v) { while (parent[v] != v) v = parent[v] = parent[parent[v]]; return v; };
  for (std::uint32_t t = 0; t < count; ++t) {
    const char* at = bytes.data() + 84 + 50 * std::size_t{t} + 12;
    float c[3][3];
    std::memcpy(c, at, 36);
    f.volume += (c[0][0] * (double{c[1][1]} * c[2][2] - double{c[1][2]} * c[2][1]) -
                 c[0][1] * (double{c[1][0]} * c[2][2] - double{c[1][2]} * c[2][0]) +
                 c[0][2] * (double{c[1][0]} * c[2][1] - double{c[1][1]} * c[2][0])) / 6;
    std::uint32_t v[3];
    for (int k = 0; k < 3; ++k) {
      auto [it, fresh] = ids.emplace(std::string(at + 12 * k, 12), static_cast<std::uint32_t>(parent.size()));
      if (fresh) parent.push_back(it->second);
      v[k] = it->second;
    }
    parent[find(v[1])] = find(v[0]);
    parent[find(v[2])] = find(v[0]);
  }
  for (std::uint32_t v = 0; v < parent.size(); ++v) f.parts += find(v) == v;
  return f;
}

/// The sum of the strands' volumes, each strand's union apart.
double referenceVolume(const Strands& strands, double g) {
  double sum = 0;
  for (const auto& strand : strands) sum += latticeVolume(piecesOf(strand), g);
  return sum;
}

/// The union's volume of all the strands together, one object without /m.
double wholeVolume(const Strands& strands, double g) {
  std::vector<Piece> pieces;
  for (const auto& strand : strands) {
    const std::vector<Piece> more = piecesOf(strand);
    pieces.insert(pieces.end(), more.begin(), more.end());
  }
  return referenceVolume(pieces, g);
}

/// Runs /l /u with /m (each strand an object, against `reference`) and
/// without it (the whole file one object, against `whole`), and /l /r24.
/// Every run comes before any output is read back: a child's peak counts
/// the pages it shares with the bench until it starts the program.
void measure(const char* name, const std::filesystem::path& dots, const std::filesystem::path& work,
             double reference, double whole) {
  const auto split = work / "split.stl", joined = work / "joined.stl", shells = work / "shells.stl";
  const zelk::ChildRun um = zelk::runChild({ZELK_BINARY, "/i" + dots.string(), "/o" + split.string(), "/l", "/u", "/m", "/^"},
                                          zelk::ConsoleSink::DevNull, {});
  const zelk::ChildRun uw = zelk::runChild({ZELK_BINARY, "/i" + dots.string(), "/o" + joined.string(), "/l", "/u", "/^"},
                                          zelk::ConsoleSink::DevNull, {});
  const zelk::ChildRun r = zelk::runChild({ZELK_BINARY, "/i" + dots.string(), "/o" + shells.string(), "/l", "/r24", "/m", "/^"},
                                         zelk::ConsoleSink::DevNull, {});
  const StlFigures fr = readStl(shells);
  for (const bool strands : {true, false}) {
    const zelk::ChildRun& u = strands ? um : uw;
    const StlFigures fu = readStl(strands ? split : joined);
    const double against = strands ? reference : whole;
    std::printf("%-10s /l /u%s: %6.2f s  %7.1f MB  %10llu triangles (%.2fx /r24)  %5zu parts  volume %.4f, reference %.4f, error %+.3f %% (status %d)\n",
                name, strands ? " /m" : "   ", u.seconds, u.maxRssKb / 1024.0, static_cast<unsigned long long>(fu.triangles),
                static_cast<double>(fu.triangles) / static_cast<double>(fr.triangles), fu.parts, fu.volume, against,
                100 * (fu.volume - against) / against, u.status);
  }
  std::printf("%-10s /l /r24 /m: %6.2f s  %7.1f MB  %10llu triangles (status %d)\n", name, r.seconds,
              r.maxRssKb / 1024.0, static_cast<unsigned long long>(fr.triangles), r.status);
  std::fflush(stdout);
}

}  // namespace

int main() {
  const auto work = std::filesystem::temp_directory_path() / "zelk_solid_bench";
  std::filesystem::create_directories(work);
  const std::filesystem::path helix = std::filesystem::path(ZELK_SOURCE_DIR) / "examples" / "helix.zlk";
  measure("helix", helix, work, referenceVolume(readDots(helix), 0.01), wholeVolume(readDots(helix), 0.01));
  const Strands walk10k = makeWalk(10000, 7);
  writeDots(walk10k, work / "walk10k.zlk");
  measure("walk 10k", work / "walk10k.zlk", work, referenceVolume(walk10k, 0.02), wholeVolume(walk10k, 0.02));
  const Strands walk100k = makeWalk(100000, 11);
  writeDots(walk100k, work / "walk100k.zlk");
  measure("walk 100k", work / "walk100k.zlk", work, referenceVolume(walk100k, 0.04), wholeVolume(walk100k, 0.04));
  std::filesystem::remove_all(work);
}
