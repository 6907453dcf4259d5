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
/// Reused from shell to shell: its storage depends on the resolution only.
struct ShellVertices {
  std::vector<std::uint32_t> position;  ///< per vertex: index into the shell's positions
  std::vector<std::uint32_t> normal;    ///< per vertex: index into the shell's normals
  std::vector<std::uint32_t> corners;   ///< three vertex indices per triangle, in the shell's order
  std::vector<std::array<float, 3>> written;  ///< per vertex: its position as the writer stored it
  std::vector<std::uint32_t> firstAt;   ///< work space: per position, its first vertex, or none
  std::vector<std::uint32_t> nextOf;    ///< work space: per vertex, the next one of its position
};

/// Gathers the vertices of `shell` in the order of their first use.
void gatherShellVertices(const MeshShell& shell, ShellVertices& vertices);

/// True when a triangle's three corners, as `written` holds them (float32),
/// coincide or lie on one line: a triangle of no area in the file.
bool hasFlatTriangle(const ShellVertices& vertices);

}  // namespace zelk
