/*
 * Turns a shell's separate position and normal indices into single vertex indices, and looks for
 * triangles without area among the stored vertices. Indexings sit in a small ring inside
 * ShellVertices, so a shell with the same triangles skips the work. hasFlatTriangle reads
 * `written`, which must already hold an entry for each vertex of that same indexing.
 */
#include "scene/shell_vertices.h"

#include <cstring>
#include <limits>

#include "scene/flat_triangle.h"

namespace zelk {

const IndexedShell& gatherShellVertices(const MeshShell& shell, ShellVertices& vertices) {
  for (const IndexedShell& known : vertices.known) {
    if (known.positions == shell.positions.size() &&
        known.triangles.size() == shell.triangles.size() &&
        std::memcmp(known.triangles.data(), shell.triangles.data(),
                    shell.triangles.size() * sizeof(MeshTriangle)) == 0)
      return known;
  }
  // The oldest slot is overwritten, so a reference returned earlier changes its contents at the
  // fourth new indexing after it.
  IndexedShell& indexed = vertices.known[vertices.nextKnown];
  vertices.nextKnown = (vertices.nextKnown + 1) % vertices.known.size();
  indexed.triangles = shell.triangles;
  indexed.positions = shell.positions.size();
  constexpr std::uint32_t none = std::numeric_limits<std::uint32_t>::max();
  indexed.position.clear();
  indexed.normal.clear();
  indexed.corners.clear();
  vertices.nextOf.clear();
  vertices.firstAt.assign(shell.positions.size(), none);
  for (const MeshTriangle& t : shell.triangles) {
    for (int c = 0; c < 3; ++c) {
      // A position has one or two normals: a short chain finds the pair.
      std::uint32_t v = vertices.firstAt[t.position[c]];
      while (v != none && indexed.normal[v] != t.normal[c]) v = vertices.nextOf[v];
      if (v == none) {
        v = static_cast<std::uint32_t>(indexed.position.size());
        indexed.position.push_back(t.position[c]);
        indexed.normal.push_back(t.normal[c]);
        // The new vertex heads its position's chain: if a position's first two normals make
        // vertices 0 and 7, firstAt is 7, nextOf[7] is 0 and nextOf[0] is `none`.
        vertices.nextOf.push_back(vertices.firstAt[t.position[c]]);
        vertices.firstAt[t.position[c]] = v;
      }
      indexed.corners.push_back(v);
    }
  }
  return indexed;
}

bool hasFlatTriangle(const IndexedShell& indexed, const ShellVertices& vertices) {
  for (std::size_t t = 0; t + 2 < indexed.corners.size(); t += 3) {
    const auto& a = vertices.written[indexed.corners[t]];
    const auto& b = vertices.written[indexed.corners[t + 1]];
    const auto& c = vertices.written[indexed.corners[t + 2]];
    if (isFlatTriangle(a.data(), b.data(), c.data())) return true;
  }
  return false;
}

}  // namespace zelk
