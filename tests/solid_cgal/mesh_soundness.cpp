// Reads a Wavefront OBJ mesh (v and f lines; a face's corners by their
// position index) and reports, per object, whether it is closed and
// 2-manifold by its indices, and how many pairs of its faces intersect,
// with CGAL's Polygon Mesh Processing. Prints one line per object:
//   <name> faces=<n> closed=<yes|no> manifold=<yes|no> intersecting_pairs=<n>
// and exits 1 where any object fails.
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/orient_polygon_soup.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Polygon_mesh_processing/repair_polygon_soup.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Surface_mesh.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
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

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: mesh_soundness FILE.obj\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  std::vector<Point> points;
  std::vector<ObjObject> objects(1);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string tag;
    fields >> tag;
    if (tag == "v") {
      double x, y, z;
      fields >> x >> y >> z;
      points.emplace_back(x, y, z);
    } else if (tag == "o") {
      if (!objects.back().faces.empty() || !objects.back().name.empty()) objects.emplace_back();
      fields >> objects.back().name;
    } else if (tag == "f") {
      std::array<std::size_t, 3> face{};
      for (auto& corner : face) {
        std::string text;
        fields >> text;
        corner = std::stoull(text.substr(0, text.find('/'))) - 1;
      }
      objects.back().faces.push_back(face);
    }
  }
  bool sound = true;
  for (const ObjObject& object : objects) {
    if (object.faces.empty()) continue;
    // The object's own points, renumbered.
    std::map<std::size_t, std::size_t> local;
    std::vector<Point> own;
    std::vector<std::vector<std::size_t>> polygons;
    for (const auto& face : object.faces) {
      std::vector<std::size_t> polygon;
      for (std::size_t corner : face) {
        auto [at, fresh] = local.emplace(corner, own.size());
        if (fresh) own.push_back(points.at(corner));
        polygon.push_back(at->second);
      }
      polygons.push_back(polygon);
    }
    // Manifold by indices: every directed edge once, its reverse once.
    std::map<std::pair<std::size_t, std::size_t>, int> edges;
    for (const auto& p : polygons)
      for (int c = 0; c < 3; ++c) ++edges[{p[c], p[(c + 1) % 3]}];
    bool closed = true;
    for (const auto& [edge, count] : edges) {
      const auto back = edges.find({edge.second, edge.first});
      if (count != 1 || back == edges.end() || back->second != 1) closed = false;
    }
    bool manifold = PMP::is_polygon_soup_a_polygon_mesh(polygons);
    Mesh mesh;
    std::size_t pairs = 0;
    if (manifold) {
      PMP::polygon_soup_to_polygon_mesh(own, polygons, mesh);
      closed = closed && CGAL::is_closed(mesh);
      std::vector<std::pair<Mesh::Face_index, Mesh::Face_index>> found;
      PMP::self_intersections(mesh, std::back_inserter(found));
      pairs = found.size();
      if (std::getenv("ZELK_SHOW_PAIRS") != nullptr)
        for (const auto& [f, g] : found)
          for (const auto face : {f, g}) {
            std::printf("  face");
            for (const auto v : mesh.vertices_around_face(mesh.halfedge(face)))
              std::printf(" (%.6f %.6f %.6f)", CGAL::to_double(mesh.point(v).x()), CGAL::to_double(mesh.point(v).y()),
                          CGAL::to_double(mesh.point(v).z()));
            std::printf("\n");
          }
    }
    std::printf("%s faces=%zu closed=%s manifold=%s intersecting_pairs=%zu\n", object.name.c_str(),
                polygons.size(), closed ? "yes" : "no", manifold ? "yes" : "no", pairs);
    if (!closed || !manifold || pairs != 0) sound = false;
  }
  return sound ? 0 : 1;
}
