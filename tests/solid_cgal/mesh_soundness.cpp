// Reads a Wavefront OBJ mesh (v and f lines; a face's corners by their
// position index) and reports, per object, whether it is closed and
// 2-manifold by its indices, and how many pairs of its faces intersect,
// with CGAL's Polygon Mesh Processing. Prints one line per object:
//   <name> faces=<n> closed=<yes|no> manifold=<yes|no> intersecting_pairs=<n>
// and exits 1 where any object fails.
//
// A solid of the neuron has some 700,000 faces: the file is read whole and
// its numbers parsed in place, the edges are counted in a sorted list, and
// CGAL's two checks run side by side where the edges allow it.
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/orient_polygon_soup.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Polygon_mesh_processing/repair_polygon_soup.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Surface_mesh.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iostream>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_3;
using Mesh = CGAL::Surface_mesh<Point>;
namespace PMP = CGAL::Polygon_mesh_processing;

struct ObjObject {
  std::string name;
  std::vector<std::array<std::size_t, 3>> faces;  // file-wide position indices, from 0
};

/// The OBJ's positions and objects, the file read whole. A face's corner is
/// its position index, before any "/" of a texture or normal index.
bool readObj(const char* path, std::vector<Point>& points, std::vector<ObjObject>& objects) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  objects.assign(1, {});
  const char* at = text.c_str();
  const char* const end = at + text.size();
  auto skipBlanks = [&] {
    while (at < end && (*at == ' ' || *at == '\t')) ++at;
  };
  while (at < end) {
    const char* const lineEnd = std::find(at, end, '\n');
    skipBlanks();
    if (at + 1 < lineEnd && at[0] == 'v' && (at[1] == ' ' || at[1] == '\t')) {
      char* next = nullptr;
      const double x = std::strtod(at + 1, &next);
      const double y = std::strtod(next, &next);
      const double z = std::strtod(next, &next);
      points.emplace_back(x, y, z);
    } else if (at + 1 < lineEnd && at[0] == 'o' && (at[1] == ' ' || at[1] == '\t')) {
      if (!objects.back().faces.empty() || !objects.back().name.empty()) objects.emplace_back();
      at += 1;
      skipBlanks();
      const char* nameEnd = at;
      while (nameEnd < lineEnd && *nameEnd != ' ' && *nameEnd != '\t' && *nameEnd != '\r') ++nameEnd;
      objects.back().name.assign(at, nameEnd);
    } else if (at + 1 < lineEnd && at[0] == 'f' && (at[1] == ' ' || at[1] == '\t')) {
      std::array<std::size_t, 3> face{};
      char* next = const_cast<char*>(at + 1);
      for (auto& corner : face) {
        corner = std::strtoull(next, &next, 10) - 1;
        while (next < lineEnd && *next != ' ' && *next != '\t') ++next;  // past "/vt/vn"
      }
      objects.back().faces.push_back(face);
    }
    at = lineEnd + 1;
  }
  return true;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: mesh_soundness FILE.obj\n";
    return 2;
  }
  std::vector<Point> points;
  std::vector<ObjObject> objects;
  if (!readObj(argv[1], points, objects)) {
    std::cerr << "mesh_soundness: cannot read " << argv[1] << "\n";
    return 2;
  }
  constexpr std::size_t none = std::numeric_limits<std::size_t>::max();
  std::vector<std::size_t> local(points.size(), none);
  bool sound = true;
  for (const ObjObject& object : objects) {
    if (object.faces.empty()) continue;
    // The object's own points, renumbered.
    std::vector<Point> own;
    std::vector<std::size_t> used;
    std::vector<std::array<std::size_t, 3>> polygons;
    polygons.reserve(object.faces.size());
    for (const auto& face : object.faces) {
      std::array<std::size_t, 3> polygon{};
      for (int c = 0; c < 3; ++c) {
        const std::size_t corner = face[c];
        if (local.at(corner) == none) {
          local[corner] = own.size();
          own.push_back(points[corner]);
          used.push_back(corner);
        }
        polygon[c] = local[corner];
      }
      polygons.push_back(polygon);
    }
    for (std::size_t corner : used) local[corner] = none;
    // CGAL's check of the soup on a thread of its own from the start: it
    // takes as long as the rest of the object's checks together.
    std::future<bool> soupIsMesh = std::async(std::launch::async, [&polygons] {
      return PMP::is_polygon_soup_a_polygon_mesh(polygons);
    });
    // Manifold by indices: every directed edge once, its reverse once.
    std::vector<std::pair<std::size_t, std::size_t>> edges;
    edges.reserve(3 * polygons.size());
    for (const auto& p : polygons)
      for (int c = 0; c < 3; ++c) edges.emplace_back(p[c], p[(c + 1) % 3]);
    std::sort(edges.begin(), edges.end());
    bool closed = true;
    for (std::size_t e = 0; e < edges.size() && closed; ++e) {
      if (e + 1 < edges.size() && edges[e + 1] == edges[e]) closed = false;  // an edge twice
      const std::pair<std::size_t, std::size_t> back{edges[e].second, edges[e].first};
      if (!std::binary_search(edges.begin(), edges.end(), back)) closed = false;
    }
    const bool threeCorners = std::all_of(polygons.begin(), polygons.end(), [](const auto& p) {
      return p[0] != p[1] && p[1] != p[2] && p[2] != p[0];
    });
    // The mesh of the soup, whether it is closed and the pairs of its faces
    // that intersect.
    auto search = [&own, &polygons](bool& meshClosed) {
      Mesh mesh;
      PMP::polygon_soup_to_polygon_mesh(own, polygons, mesh);
      meshClosed = CGAL::is_closed(mesh);
      std::vector<std::pair<Mesh::Face_index, Mesh::Face_index>> found;
      PMP::self_intersections(mesh, std::back_inserter(found));
      return found.size();
    };
    bool meshClosed = false;
    std::size_t pairs = 0;
    bool manifold = false;
    if (closed && threeCorners) {
      // Sound by its edges, the soup makes a mesh that CGAL can search
      // while it checks the soup itself; the search's answer is kept only
      // where the check passes.
      const std::size_t found = search(meshClosed);
      manifold = soupIsMesh.get();
      if (manifold) pairs = found;
    } else {
      manifold = soupIsMesh.get();
      if (manifold) pairs = search(meshClosed);
    }
    if (manifold) closed = closed && meshClosed;
    std::printf("%s faces=%zu closed=%s manifold=%s intersecting_pairs=%zu\n", object.name.c_str(),
                polygons.size(), closed ? "yes" : "no", manifold ? "yes" : "no", pairs);
    if (!closed || !manifold || pairs != 0) sound = false;
  }
  return sound ? 0 : 1;
}
