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
/// (the 0 lands on the attribute word after a triangle's last corner); that
/// y and z widened back to double, for the flat test; and the position
/// itself, for the facet normal. One index finds all three.
struct StlCorner {
  alignas(16) float single[4];
  double wideY;
  double wideZ;
  Vector3 position;
};

/// Bytes past the records that writeStlFacets may overwrite: its last
/// corner is stored as 16 bytes.
inline constexpr std::size_t stlFacetSlack = 2;

/// Fills `corners` from `positions`. Throws NumberOutOfRange for a value
/// that float32 cannot hold, before any triangle is written.
void makeStlCorners(std::vector<StlCorner>& corners, std::span<const Vector3> positions);

/// The plain path of makeStlCorners.
void makeStlCornersPlain(std::vector<StlCorner>& corners, std::span<const Vector3> positions);

/// The unit normal of the triangle's plane, by its corners' order, in
/// float32; a triangle too small (or too large) for its normal to be found
/// gets 0 0 0, which readers take as "work it out from the corners".
void stlFacetNormal(float normal[3], const Vector3& a, const Vector3& b, const Vector3& c);

/// Writes the record of each of `triangles` from `at` on (50 bytes each, and
/// it may overwrite stlFacetSlack bytes after them): the normal from the
/// double positions, the corners in float32. True where a triangle has no
/// area in float32.
bool writeStlFacets(char* at, const StlCorner* corners, std::span<const MeshTriangle> triangles);

/// The plain path of writeStlFacets, one triangle at a time.
bool writeStlFacetsPlain(char* at, const StlCorner* corners, std::span<const MeshTriangle> triangles);

#if defined(__SSE2__)
/// The SSE2 path of makeStlCorners, a position at a time: the same corners,
/// and the same error.
void makeStlCornersSse2(std::vector<StlCorner>& corners, std::span<const Vector3> positions);

/// The SSE2 path of writeStlFacets, two triangles at a time; the same
/// bytes and result as writeStlFacetsPlain.
bool writeStlFacetsSse2(char* at, const StlCorner* corners, std::span<const MeshTriangle> triangles);
#endif

}  // namespace zelk
