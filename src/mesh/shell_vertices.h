#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "geometry/mesh_shell.h"

namespace zelk {

/// A shell as the indexed formats (glTF, PLY) hold it: one vertex for each
/// distinct pair of position and normal that its corners use, and three
/// vertex indices per triangle. A sphere keeps its vertices as they are; a
/// capped connector's rim points become two vertices each, one with the
/// side's normal and one with the cap's, so that the caps stay flat.
struct IndexedShell {
  std::uint32_t layout = 0;             ///< the shell's layout stamp (0: compare the triangles)
  std::vector<MeshTriangle> triangles;  ///< the shell's triangles it was made from
  std::size_t positions = 0;            ///< and its numbers of positions
  std::size_t normals = 0;              ///< and of normals
  std::vector<std::uint32_t> position;  ///< per vertex: index into the shell's positions
  std::vector<std::uint32_t> normal;    ///< per vertex: index into the shell's normals
  std::vector<std::uint32_t> corners;   ///< three vertex indices per triangle, in the shell's order
  /// Every position (normal) is some vertex's: then converting them all
  /// checks exactly the numbers that are written.
  bool everyPosition = false, everyNormal = false;
  /// Vertex v is position v with normal v (a sphere's): no lookups.
  bool inOrder = false;
  /// The triangles for the flatness test (shell_floats.h), where their
  /// positions' y and z are in ShellFloats::yz (twice the position): pairs that share an edge
  /// from their first corner, (a, b, c) and (a, c, d), as a, b, c, d; then
  /// the others, three corners each.
  std::vector<std::uint32_t> pairYz, singleYz;
};

/// What the indexed formats keep to index shells over a run. Every sphere
/// of a run has the same triangles, and every connector of a kind (capped,
/// or to a point at either end) too, so the last few indexings are kept and
/// reused: storage depends on the resolution only.
struct ShellVertices {
  std::array<IndexedShell, 4> known;    ///< the indexings made lately
  std::size_t nextKnown = 0;            ///< the one to replace next
  std::vector<std::uint32_t> firstAt;   ///< work space: per position, its first vertex, or none
  std::vector<std::uint32_t> nextOf;    ///< work space: per vertex, the next one of its position
};

/// The vertices of `shell` in the order of their first use: a kept indexing
/// of the same triangles, or a new one.
const IndexedShell& gatherShellVertices(const MeshShell& shell, ShellVertices& vertices);

}  // namespace zelk
