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
  std::vector<MeshTriangle> triangles;  ///< the shell's triangles it was made from
  std::size_t positions = 0;            ///< and its number of positions
  std::vector<std::uint32_t> position;  ///< per vertex: index into the shell's positions
  std::vector<std::uint32_t> normal;    ///< per vertex: index into the shell's normals
  std::vector<std::uint32_t> corners;   ///< three vertex indices per triangle, in the shell's order
};

/// What the indexed formats keep to index shells over a run. Every sphere
/// of a run has the same triangles, and every connector of a kind (capped,
/// or to a point at either end) too, so the last few indexings are kept and
/// reused: storage depends on the resolution only.
struct ShellVertices {
  std::array<IndexedShell, 4> known;    ///< the indexings made lately
  std::size_t nextKnown = 0;            ///< the one to replace next
  /// Per vertex: its position as the writer stored it (float32), widened to
  /// double once so that the flatness test of each triangle needs no
  /// conversion.
  std::vector<std::array<double, 3>> written;
  std::vector<std::uint32_t> firstAt;   ///< work space: per position, its first vertex, or none
  std::vector<std::uint32_t> nextOf;    ///< work space: per vertex, the next one of its position
};

/// The vertices of `shell` in the order of their first use: a kept indexing
/// of the same triangles, or a new one.
const IndexedShell& gatherShellVertices(const MeshShell& shell, ShellVertices& vertices);

/// True when a triangle's three corners, as `written` holds them (float32,
/// per vertex of `indexed`), coincide or lie on one line: a triangle of no
/// area in the file.
bool hasFlatTriangle(const IndexedShell& indexed, const ShellVertices& vertices);

}  // namespace zelk
