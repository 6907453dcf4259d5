#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "geometry/mesh_shell.h"
#include "mesh/shell_vertices.h"

// A shell's numbers as the indexed formats (glTF, PLY) write them: float32,
// each position and normal converted and checked for range once, then put
// as vertex bytes; and the test for triangles of no area in those numbers.

namespace zelk {

/// What the flat test of spheres knows of the run's unit shell (a sphere's
/// normals, on which every sphere's positions are made), measured once with
/// the normals, each number rounded to the safe side: for each triangle
/// t = (a, b, c) of unit corners, A_t, the length of the cross product of
/// its edges b - a and c - a (twice its area), and S_t, the sum of their
/// lengths. Infinite where unknown, which lets no sphere skip the test.
struct UnitShellMeasure {
  double ratio = INFINITY;        ///< at least every S_t / A_t
  double inverseArea = INFINITY;  ///< at least every 1 / A_t
  double edges = INFINITY;        ///< at least every S_t
  double largest = INFINITY;      ///< at least every |component| of a normal
};

/// The measure of the unit shell whose corners are `normals` at the
/// position indices of `triangles` (a sphere's).
UnitShellMeasure measureUnitShell(const std::vector<Vector3>& normals,
                                  const std::vector<MeshTriangle>& triangles);

/// False only where no triangle of the sphere `shell` (its centre, radius,
/// and normals measured as `unit`) can be flat in float32: then the exact
/// test need not run. True where it may be, or where unsure.
bool sphereMayHaveFlatTriangle(const MeshShell& shell, const UnitShellMeasure& unit);

/// A shell's numbers as float32, each position and normal converted once
/// however many vertices share it: x, y, z and a 0, 16 bytes apiece, so
/// that a vertex's 12 bytes are copied whole.
struct ShellFloats {
  std::vector<float> positions;  ///< per position of the shell
  std::vector<float> normals;    ///< per normal of the shell
  /// Per position: its float32 y and z widened to double, side by side,
  /// for the flatness test.
  std::vector<double> yz;
  /// The normals of the spheres of layout `sphereLayout`, as float32: every
  /// sphere of a run has the same, so they are converted once.
  std::vector<float> sphereNormals;
  std::uint32_t sphereLayout = 0;
  /// The unit shell of the spheres of `sphereLayout`, for the flat test.
  UnitShellMeasure sphereMeasure;
  /// The shell converted last is a sphere that cannot have a flat triangle
  /// (sphereMayHaveFlatTriangle): its `yz` are not made, nor tested.
  bool flatFree = false;
};

/// Where the float32 numbers of `shell` (indexed as `indexed`) are: its
/// positions in `floats`, its normals there or, for a sphere, in the run's
/// sphere normals.
struct ConvertedShell {
  const float* positions;  ///< 4 floats per position
  const float* normals;    ///< 4 floats per normal
};

/// Room putVertices needs past the last vertex: it copies 16 bytes at a time.
inline constexpr std::size_t putVerticesSlack = 4;

/// Puts each vertex of `indexed` at `at`, `stride` bytes apart: its
/// position and its normal, 12 bytes each. Copies 16 bytes at a time, so
/// that `at` needs putVerticesSlack bytes of room past the last vertex, and
/// the 4 bytes after each normal are left as 0 or to be written next.
inline void putVertices(char* at, std::size_t stride, const IndexedShell& indexed,
                        const ConvertedShell& numbers) {
  const std::size_t count = indexed.position.size();
  const float* const positions = numbers.positions;
  const float* const normals = numbers.normals;
  if (indexed.inOrder) {
    for (std::size_t v = 0; v < count; ++v, at += stride) {
      std::memcpy(at, positions + 4 * v, 16);
      std::memcpy(at + 12, normals + 4 * v, 16);
    }
    return;
  }
  const std::uint32_t* const positionOf = indexed.position.data();
  const std::uint32_t* const normalOf = indexed.normal.data();
  for (std::size_t v = 0; v < count; ++v, at += stride) {
    std::memcpy(at, positions + 4 * std::size_t{positionOf[v]}, 16);
    std::memcpy(at + 12, normals + 4 * std::size_t{normalOf[v]}, 16);
  }
}

/// putVertices, and widens `low` and `high` (x, y, z) to the positions of
/// the vertices as std::min and std::max take them in vertex order, so
/// that of a 0 and a -0 the one met first stays (glTF's accessors give
/// their bounds). Each position is loaded once.
void putBoundedVertices(char* at, std::size_t stride, const IndexedShell& indexed,
                        const ConvertedShell& numbers, float low[3], float high[3]);

/// Converts the positions and normals of `shell` to float32. Throws
/// NumberOutOfRange, before anything is written, where a number that a
/// vertex uses is beyond the float32 range or not finite, as float32Of does.
ConvertedShell convertShell(const MeshShell& shell, const IndexedShell& indexed,
                            ShellFloats& floats);

/// True when a triangle of `shell` (indexed as `indexed`), its corners as
/// `floats` holds them (float32, converted by convertShell last), has
/// corners that coincide or lie on one line: a triangle of no area in the
/// file. A sphere far from flat is known not to without a look at them.
bool hasFlatTriangle(const MeshShell& shell, const IndexedShell& indexed, const ShellFloats& floats);

}  // namespace zelk
