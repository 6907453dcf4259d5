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

}  // namespace zelk
