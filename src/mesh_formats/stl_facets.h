#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "core/vector3.h"
#include "geometry/mesh_shell.h"

namespace zelk {

// The inner loop of the binary STL writer: each triangle's facet normal and
// corners as the 50 bytes of its record. It runs once per triangle of the
// whole mesh, so it has a plain path, the same bytes on every machine, and
// on x86-64 a path that works on two triangles at a time with the same
// IEEE operations lane by lane.

/// A shell position as STL needs it, made once though it is a corner of
/// several triangles: its float32 x, y, z and a 0, 16 bytes stored whole
/// (the 0 lands on the attribute word after a triangle's last corner), and
/// the position itself, for the facet normal. One index finds both, and
/// 32-byte alignment makes it 64 bytes, so an index is one shift away.
struct alignas(32) StlCorner {
  alignas(16) float single[4];
  Vector3 position;
};

/// A shell's corners, reused from shell to shell.
struct StlCorners {
  std::vector<StlCorner> list;  ///< from the shell's first position on; any after its last are old
  /// A facet size (the length of the cross product of two edges, as the
  /// normal is found) above which no triangle of the shell can be flat in
  /// float32: rounding to float32 moves a corner by a bounded amount, which
  /// can only take so much area away. From the shell's largest coordinate
  /// and its extent, with room to spare.
  double flatSizeBound = 0;
};

/// Bytes past the records that writeStlFacets may overwrite: its last
/// corner is stored as 16 bytes.
inline constexpr std::size_t stlFacetSlack = 2;

/// Fills `corners` from `positions`. Throws NumberOutOfRange for a value
/// that float32 cannot hold, before any triangle is written.
void makeStlCorners(StlCorners& corners, std::span<const Vector3> positions);

/// The unit normal of the triangle's plane, by its corners' order, in
/// float32; a triangle too small (or too large) for its normal to be found
/// gets 0 0 0, which readers take as "work it out from the corners".
void stlFacetNormal(float normal[3], const Vector3& a, const Vector3& b, const Vector3& c);

/// Writes the record of each of `triangles` from `at` on (50 bytes each, and
/// it may overwrite stlFacetSlack bytes after them): the normal from the
/// double positions, the corners in float32. True where a triangle has no
/// area in float32.
bool writeStlFacets(char* at, const StlCorners& corners, std::span<const MeshTriangle> triangles);

}  // namespace zelk
