#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/dot_point.h"
#include "core/run_options.h"
#include "geometry/bounds.h"
#include "geometry/connector_shape.h"
#include "geometry/mesh_shell.h"
#include "scene_text/dot_role.h"
#include "mesh/mesh_format.h"
#include "scene_text/connector_rules.h"
#include "scene_text/scene_text.h"
#include "scene_text/scene_writer.h"

namespace zelk {

/// The one mesh adapter: a scene writer (as scene_language.h lists) for any
/// mesh format. It makes each sphere and connector as a closed shell, keeps
/// which strand is being written and whether it has drawn anything yet, and
/// gives each shell's vertices their colours when the file has colours:
/// a sphere its dot's, a connector's vertices the colour of the end they
/// belong to, so that the colour runs along it; white where a dot has none.
template <MeshFormat F>
struct MeshScene {
  F format;                         ///< what the file format keeps
  MeshMaker mesh;                   ///< makes each shell in turn
  MeshStrand strand;                ///< the strand being written
  bool coloured = false;            ///< the file has colours: every vertex gets one
  bool zeroArea = false;            ///< a shell since the last takeWriterNotes had a flat triangle
  std::vector<DotColour> colours;   ///< the shell's vertex colours, reused
};

/// True for the scene writers that write a mesh, whose strands are not
/// told apart by anything but their connectors.
template <typename L>
inline constexpr bool isMeshScene = false;
template <MeshFormat F>
inline constexpr bool isMeshScene<MeshScene<F>> = true;

/// The colour a dot's vertices take: its own, or white.
inline DotColour vertexColourOf(const DotPoint& dot) {
  return dot.coloured ? dot.colour : DotColour{1.0, 1.0, 1.0};
}

/// Writes the shell just made, opening its strand first where it is the
/// strand's first. The strand counts as drawn only once the shell is written.
template <MeshFormat F>
void writeMadeShell(MeshScene<F>& scene, SceneText& out, const RunOptions& options) {
  const MeshShell& shell = *scene.mesh.shell;
  if (shell.triangles.empty()) return;
  if (!scene.strand.drawn) startMeshStrand(scene.format, out, options, scene.strand);
  if (writeMeshShell(scene.format, out, options, shell,
                     scene.coloured ? ShellColours(scene.colours) : ShellColours()))
    scene.zeroArea = true;
  scene.strand.drawn = true;
}

/// Counts a shell of `kind` (none: nothing to draw) whose largest radius is
/// `radius` in the format's counting pass, opening its strand first where
/// it is the strand's first, as writeMadeShell does, without making the
/// shell.
template <MeshFormat F>
void countShell(MeshScene<F>& scene, SceneText& out, const RunOptions& options,
                std::optional<ShellKind> kind, double radius, bool straight = false) {
  if (!kind) return;
  if (!scene.strand.drawn) startMeshStrand(scene.format, out, options, scene.strand);
  ShellSize size =
      shellSizeOf(*kind, resolutionFor(scene.mesh, radius, *kind == ShellKind::Sphere));
  size.straight = straight;
  countMeshShell(scene.format, size);
  scene.strand.drawn = true;
}

/// The colours of a connector's vertices from `from` to `to`; a connector
/// whose first dot has no colour takes the second's.
template <MeshFormat F>
void colourConnector(MeshScene<F>& scene, const DotPoint& from, const DotPoint& to) {
  if (!scene.coloured) return;
  const DotColour ends[2] = {vertexColourOf(from.coloured ? from : to), vertexColourOf(to)};
  scene.colours.clear();
  for (const std::uint8_t end : scene.mesh.shell->ends) scene.colours.push_back(ends[end]);
}

template <MeshFormat F>
void writeSceneStart(MeshScene<F>& scene, SceneText& out, const RunOptions& options,
                     const SceneFacts& facts) {
  startMeshMaker(scene.mesh, static_cast<int>(options.meshResolution), options.meshTolerance);
  scene.strand = {};  // a counting pass went through the strands before
  scene.coloured = facts.hasColours;
  startMesh(scene.format, out, options, facts);
}

template <MeshFormat F>
void writeStrandStart(MeshScene<F>& scene, SceneText&, const RunOptions&) {
  ++scene.strand.number;
  scene.strand.drawn = false;
}

template <MeshFormat F>
void writeStrandEnd(MeshScene<F>& scene, SceneText& out, const RunOptions& options,
                    const BoundsBox& strand, bool) {
  endMeshStrand(scene.format, out, options, scene.strand, strand);
}

template <MeshFormat F>
void writeSceneEnd(MeshScene<F>& scene, SceneText& out, const RunOptions& options,
                   const BoundsBox& overall) {
  endMesh(scene.format, out, options, overall);
}

/// A sphere shell; a dot of radius 0 or less draws nothing.
template <MeshFormat F>
void writeDot(MeshScene<F>& scene, SceneText& out, const RunOptions& options, const DotPoint& dot,
              DotRole) {
  if (isCountingShells(scene.format))
    return countShell(scene, out, options, dotShellKind(dot), dot.radius);
  if (!makeDotShell(scene.mesh, dot)) return;
  if (scene.coloured) scene.colours.assign(scene.mesh.shell->positions.size(), vertexColourOf(dot));
  writeMadeShell(scene, out, options);
}

/// The cylinder or cone as decided, as a closed shell; a connector with
/// no shell to draw writes nothing.
template <MeshFormat F>
void writeConnector(MeshScene<F>& scene, SceneText& out, const RunOptions& options,
                    const DotPoint& from, const DotPoint& to, const ConnectorShape& connector) {
  const bool tapered = connector.kind == ConnectorKind::Cone;
  if (isCountingShells(scene.format))
    return tapered ? countShell(scene, out, options,
                                taperedShellKind(from, connector.geometry, connector.taper),
                                taperedShellRadius(from, connector.geometry, connector.taper))
                   : countShell(scene, out, options, straightShellKind(from, to),
                                straightShellRadius(from), true);
  scene.mesh.turns.branch = connector.branch;
  const bool made =
      tapered ? makeTaperedConnectorShell(scene.mesh, from, to, connector.geometry, connector.taper)
              : makeStraightConnectorShell(scene.mesh, from, to, connector.geometry);
  if (!made) return;
  colourConnector(scene, from, to);
  writeMadeShell(scene, out, options);
}

/// A mesh has no spinner of its own to show while reading ahead.
template <MeshFormat F>
bool drawsReadAheadFrames(const MeshScene<F>&) {
  return false;
}

/// Every connector reaches the mesh, so that each one counts in the turns
/// of the connector circles (nextConnectorTurn); the shell maker finds
/// where there is nothing to draw (a radius of 0 or less, ends beyond the
/// range of doubles), by the same geometry for every mesh format. A
/// cylinder's shell is made from its ends and direction (makeStraightShell),
/// so its segment needs no angles.
template <MeshFormat F>
ConnectorRules connectorRules(const MeshScene<F>&) {
  return {.printedConeKeepsSlope = false,
          .cylinderRadius = ConnectorRules::Radius::AnyDraws,
          .coneEndsFinite = false,
          .printedEndsDiffer = false,
          .cylinderAngles = false};
}

/// Whether a shell written since the last call has a triangle of zero area.
/// Shells are made at once: no progress of their own to show.
template <MeshFormat F>
void attachConsole(MeshScene<F>&, Console&) {}

template <MeshFormat F>
WriterNotes takeWriterNotes(MeshScene<F>& scene) {
  WriterNotes notes{scene.zeroArea};
  scene.zeroArea = false;
  return notes;
}

template <MeshFormat F>
std::string_view countsPatchedFormat(const MeshScene<F>& scene) {
  return countsPatchedFormat(scene.format);
}

/// Whether the format stores the colours the shells are given.
template <MeshFormat F>
bool writesColours(const MeshScene<F>& scene) {
  return writesColours(scene.format);
}

/// A format that lays its file out from counts asks for a rehearsal (its
/// counting pass), which goes through the whole scene.
template <MeshFormat F>
bool wantsRehearsal(const MeshScene<F>& scene, const RunOptions&, const SceneFacts&) {
  return wantsCountingPass(scene.format);
}
template <MeshFormat F>
bool isRehearsalSettled(const MeshScene<F>&) {
  return false;
}

template <MeshFormat F>
void endRehearsal(MeshScene<F>& scene) {
  endCountingPass(scene.format);
}

}  // namespace zelk
