#include "scene/shell_vertices.h"

#include <algorithm>
#include <limits>

#include "scene/mesh_colour.h"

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

void colourShellVertices(const MeshShell& shell, ShellVertices& vertices, const DotPoint& from,
                         const DotPoint& to) {
  const std::size_t count = vertices.position.size();
  vertices.colour.assign(count, vertexColourOf(from));
  if (&from == &to) return;
  auto along = [&](const MeshVector& p) {
    return (p.x - from.x) * (to.x - from.x) + (p.y - from.y) * (to.y - from.y) +
           (p.z - from.z) * (to.z - from.z);
  };
  double low = std::numeric_limits<double>::infinity(), high = -low;
  for (const MeshVector& p : shell.positions) {
    low = std::min(low, along(p));
    high = std::max(high, along(p));
  }
  const double split = (low + high) / 2;
  const DotColour first = vertexColourOf(from.coloured ? from : to), second = vertexColourOf(to);
  for (std::size_t v = 0; v < count; ++v)
    vertices.colour[v] = along(shell.positions[vertices.position[v]]) < split ? first : second;
}

}  // namespace zelk
