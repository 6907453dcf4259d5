#pragma once

#include <cmath>
#include <cstdio>
#include <string>

#include "core/console.h"
#include "core/dot_point.h"
#include "core/run_options.h"
#include "geometry/bounds.h"
#include "geometry/connector_shape.h"
#include "geometry/solid_piece.h"
#include "mesh/mesh_format.h"
#include "mesh/mesh_scene.h"
#include "mesh/solid_builder.h"
#include "scene_text/connector_rules.h"
#include "scene_text/dot_role.h"
#include "scene_text/scene_text.h"
#include "scene_text/scene_writer.h"

namespace zelk {

/// The mesh adapter of /u: a scene writer for any mesh format that, in
/// place of a shell per sphere and connector, gathers each object's pieces
/// into a store and, at the object's end, builds the one closed surface of
/// their union and hands it to the format slab by slab
/// (mesh/solid_builder.h). The object is the whole file, named as the first
/// strand is, since without /m connectors join the strands across blank
/// lines; under /m each strand is an object of its own.
template <MeshFormat F>
struct SolidScene {
  F format;
  MeshStrand strand;
  BoundsBox objectBounds{};       ///< without /m: the bounds of its strands so far
  bool boundsStarted = false;     ///< without /m: objectBounds holds a strand's
  bool coloured = false;
  bool zeroArea = false;          ///< a chunk since the last takeWriterNotes had a flat triangle
  double coarseVoxelSize = 0;     ///< the size /u chose coarser than the pieces need, not yet told
  SolidPieceStore store;
  Console* console = nullptr;     ///< where the progress goes, where the assembly gives one
  SolidScene() = default;
  SolidScene(const SolidScene&) = delete;
  SolidScene& operator=(const SolidScene&) = delete;
  ~SolidScene() { closePieceStore(store); }
};

/// Gives the writer the console for its progress.
template <MeshFormat F>
void attachConsole(SolidScene<F>& scene, Console& console) {
  scene.console = &console;
}

template <MeshFormat F>
void writeSceneStart(SolidScene<F>& scene, SceneText& out, const RunOptions& options,
                     const SceneFacts& facts) {
  scene.strand = {};  // a counting pass went through the strands before
  scene.boundsStarted = false;
  scene.coloured = facts.hasColours;
  startPieceStore(scene.store);
  startMesh(scene.format, out, options, facts);
}

template <MeshFormat F>
void writeStrandStart(SolidScene<F>& scene, SceneText&, const RunOptions& options) {
  if (!options.multipleComposites) return;  // the file's one object goes on
  ++scene.strand.number;
  scene.strand.drawn = false;
  clearPieceStore(scene.store);
}

/// True where every number of the piece is finite: pieces beyond the range
/// of doubles draw nothing, as their shells do.
inline bool isFinitePiece(const SolidPiece& piece) {
  return std::isfinite(piece.a.x) && std::isfinite(piece.a.y) && std::isfinite(piece.a.z) &&
         std::isfinite(piece.b.x) && std::isfinite(piece.b.y) && std::isfinite(piece.b.z) &&
         std::isfinite(piece.ra) && std::isfinite(piece.rb);
}

/// A dot's sphere; a radius of 0 or less adds nothing.
template <MeshFormat F>
void writeDot(SolidScene<F>& scene, SceneText&, const RunOptions&, const DotPoint& dot, DotRole) {
  if (!(dot.radius > 0)) return;
  SolidPiece piece;
  piece.kind = SolidPiece::Kind::Sphere;
  piece.a = piece.b = {dot.x, dot.y, dot.z};
  piece.ra = piece.rb = dot.radius;
  piece.colourA = piece.colourB = vertexColourOf(dot);
  if (isFinitePiece(piece)) addPiece(scene.store, piece);
}

/// A cylinder as drawn (the first dot's radius, flat end discs), or the
/// round cone that holds a tapered connector and both its spheres.
template <MeshFormat F>
void writeConnector(SolidScene<F>& scene, SceneText&, const RunOptions&, const DotPoint& from,
                    const DotPoint& to, const ConnectorShape& connector) {
  SolidPiece piece;
  piece.a = {from.x, from.y, from.z};
  piece.b = {to.x, to.y, to.z};
  piece.colourA = vertexColourOf(from.coloured ? from : to);
  piece.colourB = vertexColourOf(to);
  if (connector.kind == ConnectorKind::Cylinder) {
    piece.kind = SolidPiece::Kind::Cylinder;
    piece.ra = piece.rb = from.radius;
    if (!(from.radius > 0)) return;
  } else {
    piece.kind = SolidPiece::Kind::RoundCone;
    piece.ra = std::fmax(from.radius, 0.0);
    piece.rb = std::fmax(to.radius, 0.0);
    if (!(piece.ra > 0 || piece.rb > 0)) return;
  }
  if (piece.a == piece.b || !isFinitePiece(piece)) return;
  addPiece(scene.store, piece);
}

/// Shows how far the solid is: the spinner's frame and a percentage.
template <MeshFormat F>
void showSolidProgress(SolidScene<F>& scene, double done, int& frame) {
  if (scene.console == nullptr) return;
  static constexpr const char* frames[] = {"\\", "|", "/", "-"};
  char text[32];
  std::snprintf(text, sizeof text, "\r%s %3d%%\r", frames[frame++ % 4],
                static_cast<int>(std::floor(done * 100)));
  sayProgress(*scene.console, text);
}

/// The object's end (under /m each strand's, else the last strand's): its
/// solid, built and handed on, then the strand's end with the object's
/// bounds.
template <MeshFormat F>
void writeStrandEnd(SolidScene<F>& scene, SceneText& out, const RunOptions& options,
                    const BoundsBox& strandBounds, bool lastStrand) {
  if (!options.multipleComposites) {
    if (scene.boundsStarted) {
      mergeBounds(scene.objectBounds, strandBounds);
    } else {
      scene.objectBounds = strandBounds;
      scene.boundsStarted = true;
    }
    if (!lastStrand) return;
  }
  const BoundsBox& bounds = options.multipleComposites ? strandBounds : scene.objectBounds;
  if (scene.store.count > 0) {
    SolidSettings settings;
    settings.coloured = scene.coloured;
    settings.adaptivity = solidAdaptivity;
    if (options.voxelSize > 0) {
      settings.voxelSize = options.voxelSize;
    } else {
      bool coarsened = false;
      settings.voxelSize = chooseVoxelSize(scene.store, coarsened);
      if (coarsened) scene.coarseVoxelSize = settings.voxelSize;
    }
    int frame = 0;
    buildSolid(
        scene.store, settings,
        [&](const SolidChunk& chunk) {
          if (chunk.triangles.empty()) return;
          if (!scene.strand.drawn) startMeshStrand(scene.format, out, options, scene.strand);
          scene.strand.drawn = true;
          if (isCountingShells(scene.format)) {
            countSolidChunk(scene.format, sizeOf(chunk));
          } else {
            if (writeSolidChunk(scene.format, out, options, chunk)) scene.zeroArea = true;
            flushSceneTextIfFull(out);
          }
        },
        [&](double done) { showSolidProgress(scene, done, frame); });
    if (scene.console != nullptr) sayProgress(*scene.console, "\r      \r");
  }
  endMeshStrand(scene.format, out, options, scene.strand, bounds);
}

template <MeshFormat F>
void writeSceneEnd(SolidScene<F>& scene, SceneText& out, const RunOptions& options,
                   const BoundsBox& overall) {
  endMesh(scene.format, out, options, overall);
}

template <MeshFormat F>
bool drawsReadAheadFrames(const SolidScene<F>&) {
  return false;
}

/// The pieces are taken as the shells are: every connector, whatever its
/// radius; the store leaves out what draws nothing.
template <MeshFormat F>
ConnectorRules connectorRules(const SolidScene<F>&) {
  return {false, ConnectorRules::Radius::AnyDraws, false, false, false};
}

template <MeshFormat F>
WriterNotes takeWriterNotes(SolidScene<F>& scene) {
  WriterNotes notes{scene.zeroArea};
  notes.coarseVoxelSize = scene.coarseVoxelSize;
  scene.zeroArea = false;
  scene.coarseVoxelSize = 0;
  return notes;
}

template <MeshFormat F>
std::string_view countsPatchedFormat(const SolidScene<F>& scene) {
  return countsPatchedFormat(scene.format);
}

template <MeshFormat F>
bool writesColours(const SolidScene<F>& scene) {
  return writesColours(scene.format);
}

/// A format that lays its file out from counts has each solid built twice:
/// counted in the rehearsal, written in the real pass.
template <MeshFormat F>
bool wantsRehearsal(const SolidScene<F>& scene, const RunOptions&, const SceneFacts&) {
  return wantsCountingPass(scene.format);
}
template <MeshFormat F>
bool isRehearsalSettled(const SolidScene<F>&) {
  return false;
}
template <MeshFormat F>
void endRehearsal(SolidScene<F>& scene) {
  endCountingPass(scene.format);
}

}  // namespace zelk
