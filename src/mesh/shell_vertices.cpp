/*
 * Turns triangles whose corners name a position and a normal separately into one vertex per
 * distinct pair, and keeps the result for later shells with the same triangles. The kept indexings
 * are searched first; a miss refills one slot, with firstAt and nextOf as work space, then derives
 * the flags and the y-z lists.
 */
#include "mesh/shell_vertices.h"

#include <cstring>
#include <limits>

namespace zelk {

namespace {

constexpr std::uint32_t none = std::numeric_limits<std::uint32_t>::max();

bool sameTriangles(const IndexedShell& known, const MeshShell& shell) {
  // Equal triangle counts also keep the memcmp below within both arrays.
  if (known.positions != shell.positions.size() || known.normals != shell.normals.size() ||
      known.triangles.size() != shell.triangles.size())
    return false;
  // Makers stamp their layouts: equal stamps, equal triangles.
  if (shell.layout != 0) return known.layout == shell.layout;
  return std::memcmp(known.triangles.data(), shell.triangles.data(),
                     shell.triangles.size() * sizeof(MeshTriangle)) == 0;
}

}  // namespace

const IndexedShell& gatherShellVertices(const MeshShell& shell, ShellVertices& vertices) {
  for (const IndexedShell& known : vertices.known)
    if (sameTriangles(known, shell)) return known;
  // Slots are refilled in turn, so the returned reference holds this shell's indexing only until
  // the fourth new one after it.
  IndexedShell& indexed = vertices.known[vertices.nextKnown];
  vertices.nextKnown = (vertices.nextKnown + 1) % vertices.known.size();
  indexed.layout = shell.layout;
  indexed.triangles = shell.triangles;
  indexed.positions = shell.positions.size();
  indexed.normals = shell.normals.size();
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
        // The new vertex heads its position's chain: if position 5 has vertex 0 and now gets
        // vertex 9, firstAt[5] is 9, nextOf[9] is 0 and nextOf[0] stays none.
        vertices.nextOf.push_back(vertices.firstAt[t.position[c]]);
        vertices.firstAt[t.position[c]] = v;
      }
      indexed.corners.push_back(v);
    }
  }
  indexed.everyPosition = true;
  for (const std::uint32_t first : vertices.firstAt) indexed.everyPosition &= first != none;
  // The chains are finished with, so firstAt now marks the normals in use; 0 is just a value other
  // than none.
  vertices.firstAt.assign(shell.normals.size(), none);
  for (const std::uint32_t n : indexed.normal) vertices.firstAt[n] = 0;
  indexed.everyNormal = true;
  for (const std::uint32_t first : vertices.firstAt) indexed.everyNormal &= first != none;
  indexed.pairYz.clear();
  indexed.singleYz.clear();
  const std::vector<MeshTriangle>& t = shell.triangles;
  for (std::size_t k = 0; k < t.size(); ++k) {
    const std::uint32_t* const p = t[k].position;
    // (4, 5, 6) followed by (4, 6, 7) gives 8, 10, 12, 14; only triangles next to each other in
    // the list are paired.
    if (k + 1 < t.size() && t[k + 1].position[0] == p[0] && t[k + 1].position[1] == p[2]) {
      for (const std::uint32_t corner : {p[0], p[1], p[2], t[k + 1].position[2]})
        indexed.pairYz.push_back(2 * corner);
      ++k;
    } else {
      for (int c = 0; c < 3; ++c) indexed.singleYz.push_back(2 * p[c]);
    }
  }
  indexed.inOrder = true;
  for (std::uint32_t v = 0; v < indexed.position.size(); ++v)
    indexed.inOrder &= indexed.position[v] == v && indexed.normal[v] == v;
  return indexed;
}

}  // namespace zelk
