#pragma once

#include <cstdint>

#include "geometry/mesh_shell.h"
#include "mesh/shell_floats.h"
#include "mesh/shell_vertices.h"
#include "scene_text/scene_text.h"

namespace zelk {

/// How far a format laid out from its counting pass has got, and what that
/// pass counted: vertices, and the elements that grow with the triangles
/// (glTF's indices, three a triangle; PLY's faces, one a triangle).
struct CountedProgress {
  std::uint64_t writtenVertices, totalVertices;
  std::uint64_t writtenElements, totalElements;
  std::uint64_t elementsPerTriangle;
};

/// A shell ready for an indexed format: its distinct vertices and their
/// float32 numbers; `vertices` is null where the shell is refused.
struct CountedShell {
  const IndexedShell* vertices = nullptr;
  ConvertedShell numbers{};
};

/// The start of the shell step of glTF and PLY, whose files are laid out
/// from a counting pass: the shell's vertices gathered; refused, with the
/// scene text marked failed, where they or its elements go beyond what the
/// pass counted (the file changed between the passes); then every number
/// converted, and one out of range thrown, before anything is written, so
/// that the output stays as it was.
inline CountedShell startCountedShell(SceneText& out, const MeshShell& shell,
                                      ShellVertices& vertices, ShellFloats& floats,
                                      const CountedProgress& progress) {
  const IndexedShell& indexed = gatherShellVertices(shell, vertices);
  const std::uint64_t elements = progress.elementsPerTriangle * shell.triangles.size();
  if (progress.writtenVertices + indexed.position.size() > progress.totalVertices ||
      progress.writtenElements + elements > progress.totalElements) {
    markSceneTextFailed(out);
    return {};
  }
  return {&indexed, convertShell(shell, indexed, floats)};
}

}  // namespace zelk
