/*
 * Reads STL bytes, OBJ text and admesh reports into plain structs that a test can inspect. Much of
 * what does not fit is recorded rather than refused: a flag for an STL size, stray lines for OBJ,
 * -1 for a number absent from the admesh report. Triangles from readStl feed countStlParts, which
 * finds the number of parts without admesh.
 */
#include "support/mesh_files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <numeric>
#include <regex>
#include <sstream>
#include <tuple>

#include "support/program_run.h"

namespace zelk::testing {

namespace {

// Works from the highest byte down, whatever the host's byte order: 01 02 00 00 gives 0x0201, or
// 513. The caller must make sure that four bytes follow from `at`.
std::uint32_t littleEndian32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int b = 3; b >= 0; --b) value = value << 8 | static_cast<unsigned char>(bytes[at + b]);
  return value;
}

float littleEndianFloat(const std::string& bytes, std::size_t at) {
  const std::uint32_t bits = littleEndian32(bytes, at);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Points each entry it visits at its grandparent while climbing, so later searches are shorter.
std::size_t findRoot(std::vector<std::size_t>& parent, std::size_t i) {
  while (parent[i] != i) i = parent[i] = parent[parent[i]];
  return i;
}

}  // namespace

StlFile readStl(const std::string& bytes) {
  StlFile stl;
  if (bytes.size() < 84) return stl;
  stl.header = bytes.substr(0, 80);
  stl.count = littleEndian32(bytes, 80);
  // The count is widened before the product, which in 32 bits would wrap from 85,899,346 triangles
  // on.
  stl.wellFormed = bytes.size() == 84 + 50 * static_cast<std::size_t>(stl.count);
  // Goes by the size, not the count, so a wrong count still yields every whole record: 184 bytes
  // give those at 84 and 134.
  for (std::size_t at = 84; at + 50 <= bytes.size(); at += 50) {
    StlTriangle t;
    for (int k = 0; k < 3; ++k) t.normal[k] = littleEndianFloat(bytes, at + 4 * k);
    for (int c = 0; c < 3; ++c)
      for (int k = 0; k < 3; ++k) t.corners[c][k] = littleEndianFloat(bytes, at + 12 + 12 * c + 4 * k);
    t.attribute = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at + 48]) |
                                             static_cast<unsigned char>(bytes[at + 49]) << 8);
    stl.triangles.push_back(t);
  }
  return stl;
}

// Union-find over the triangles: each starts as its own part, and one that meets an edge already
// seen joins the part of that edge's first owner. A shared corner alone joins nothing.
std::size_t countStlParts(const StlFile& stl) {
  using Corner = std::array<float, 3>;
  std::vector<std::size_t> parent(stl.triangles.size());
  std::iota(parent.begin(), parent.end(), 0);
  std::map<std::pair<Corner, Corner>, std::size_t> firstOwner;
  for (std::size_t i = 0; i < stl.triangles.size(); ++i) {
    for (int c = 0; c < 3; ++c) {
      Corner a = stl.triangles[i].corners[c], b = stl.triangles[i].corners[(c + 1) % 3];
      // Neighbours may run along an edge in opposite directions, so its ends are sorted to give
      // one key. Coordinates must match exactly.
      if (b < a) std::swap(a, b);
      auto [it, fresh] = firstOwner.insert({{a, b}, i});
      if (!fresh) parent[findRoot(parent, i)] = findRoot(parent, it->second);
    }
  }
  std::size_t parts = 0;
  // One entry per part is its own root; no triangles give 0.
  for (std::size_t i = 0; i < parent.size(); ++i) parts += findRoot(parent, i) == i;
  return parts;
}

ObjFile readObj(const std::string& text) {
  ObjFile obj;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string keyword;
    words >> keyword;
    if (keyword.empty()) {
      obj.strayLines.push_back(line);
    } else if (keyword[0] == '#') {
      obj.comments.push_back(line.substr(1));
    } else if (keyword == "o") {
      obj.objects.push_back({line.substr(2), "", obj.positions.size(), {}});
    } else if (keyword == "usemtl" && !obj.objects.empty()) {
      obj.objects.back().material = line.substr(7);
    } else if (keyword == "v" || keyword == "vn") {
      std::array<double, 3> v{};
      std::string rest;
      // A stray line still adds its vector below, so later vertices keep their 1-based numbers. A
      // fourth word makes the line stray too.
      if (!(words >> v[0] >> v[1] >> v[2]) || (words >> rest)) obj.strayLines.push_back(line);
      (keyword == "v" ? obj.positions : obj.normals).push_back(v);
    } else if (keyword == "f" && !obj.objects.empty()) {
      static const std::regex corner(R"(([0-9]+)//([0-9]+))");
      ObjFace face{};
      std::string word;
      int corners = 0;
      bool good = true;
      while (words >> word) {
        std::smatch match;
        // Only the position//normal form passes, such as 3//7, and a fourth corner spoils the
        // face.
        if (corners == 3 || !std::regex_match(word, match, corner)) {
          good = false;
          break;
        }
        face.position[corners] = std::stoll(match[1]);
        face.normal[corners] = std::stoll(match[2]);
        ++corners;
      }
      if (good && corners == 3)
        obj.objects.back().faces.push_back(face);
      else
        obj.strayLines.push_back(line);
    } else {
      obj.strayLines.push_back(line);
    }
  }
  return obj;
}

bool admeshAvailable() { return std::system("command -v admesh >/dev/null 2>&1") == 0; }

AdmeshReport runAdmesh(const std::string& bytes) {
  AdmeshReport report;
  TempFolder folder;
  writeFile(folder / "mesh.stl", bytes);
  const ProgramRun run = runProgram("admesh", folder.path, {"mesh.stl"});
  report.text = run.console;
  report.ran = run.status == 0;
  // The label enters the pattern unescaped, so it must hold no regex signs. The first match
  // counts, and a missing label gives -1, distinct from a reported 0.
  auto number = [&](const std::string& label) {
    const std::regex pattern(label + R"(\s*:\s*([0-9]+))");
    std::smatch match;
    return std::regex_search(report.text, match, pattern) ? std::stol(match[1]) : -1L;
  };
  report.facets = number("Number of facets");
  report.parts = number("Number of parts");
  report.degenerate = number("Degenerate facets");
  report.edgesFixed = number("Edges fixed");
  report.facetsRemoved = number("Facets removed");
  report.facetsAdded = number("Facets added");
  report.facetsReversed = number("Facets reversed");
  report.backwardsEdges = number("Backwards edges");
  report.normalsFixed = number("Normals fixed");
  return report;
}

}  // namespace zelk::testing
