#include "scene/shell_vertices.h"

#include <limits>

namespace zelk {

void gatherShellVertices(const MeshShell& shell, ShellVertices& vertices) {
  constexpr std::uint32_t none = std::numeric_limits<std::uint32_t>::max();
  vertices.position.clear();
  vertices.normal.clear();
  vertices.corners.clear();
  vertices.nextOf.clear();
  vertices.firstAt.assign(shell.positions.size(), none);
  for (const MeshTriangle& t : shell.triangles) {
    for (int c = 0; c < 3; ++c) {
      // A position has one or two normals: a short chain finds the pair.
      std::uint32_t v = vertices.firstAt[t.position[c]];
      while (v != none && vertices.normal[v] != t.normal[c]) v = vertices.nextOf[v];
      if (v == none) {
        v = static_cast<std::uint32_t>(vertices.position.size());
        vertices.position.push_back(t.position[c]);
        vertices.normal.push_back(t.normal[c]);
        vertices.nextOf.push_back(vertices.firstAt[t.position[c]]);
        vertices.firstAt[t.position[c]] = v;
      }
      vertices.corners.push_back(v);
    }
  }
}

bool hasFlatTriangle(const ShellVertices& vertices) {
  for (std::size_t t = 0; t + 2 < vertices.corners.size(); t += 3) {
    const auto& a = vertices.written[vertices.corners[t]];
    const auto& b = vertices.written[vertices.corners[t + 1]];
    const auto& c = vertices.written[vertices.corners[t + 2]];
    // Exact in double for the floats of one shell.
    const double u[3] = {double{b[0]} - a[0], double{b[1]} - a[1], double{b[2]} - a[2]};
    const double v[3] = {double{c[0]} - a[0], double{c[1]} - a[1], double{c[2]} - a[2]};
    if (u[1] * v[2] - u[2] * v[1] == 0 && u[2] * v[0] - u[0] * v[2] == 0 &&
        u[0] * v[1] - u[1] * v[0] == 0)
      return true;
  }
  return false;
}

}  // namespace zelk
