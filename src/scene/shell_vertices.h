#pragma once

#include <cstdint>
#include <vector>

#include "core/dot_point.h"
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
  std::vector<DotColour> colour;        ///< per vertex, from colourShellVertices
  std::vector<std::uint32_t> firstAt;   ///< work space: per position, its first vertex, or none
  std::vector<std::uint32_t> nextOf;    ///< work space: per vertex, the next one of its position
};

/// Gathers the vertices of `shell` in the order of their first use.
void gatherShellVertices(const MeshShell& shell, ShellVertices& vertices);

/// Gives every vertex its colour: a sphere's (`from` and `to` the same dot)
/// that of its dot; a connector's that of the end it lies at, its first
/// end taking the second's colour where the first dot has none. Every
/// position of a connector lies on one of its two end planes, so the plane
/// half way between them tells the ends apart. A dot without a colour
/// gives white.
void colourShellVertices(const MeshShell& shell, ShellVertices& vertices, const DotPoint& from,
                         const DotPoint& to);

}  // namespace zelk
