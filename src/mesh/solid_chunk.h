#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/dot_point.h"
#include "core/vector3.h"
#include "mesh/little_endian.h"

namespace zelk {

/// One slab's part of an object's solid, as a mesh format receives it. Its
/// vertices are numbered over the whole object: the first `fresh` local
/// vertices are new, numbered on from the object's vertices so far in
/// order; the others were given by an earlier chunk (the vertices on the
/// seam with the slab before), listed again only for their positions and
/// numbers. An indexed format writes the fresh ones and indexes by
/// `number`; STL reads every corner's position here.
struct SolidChunk {
  std::vector<Vector3> positions;        ///< per local vertex
  std::vector<Vector3> normals;          ///< per fresh vertex: outward, unit, from the field's gradient
  std::vector<DotColour> colours;        ///< per local vertex, where the file has colours
  std::vector<std::uint64_t> number;     ///< per local vertex: its number in the object
  std::size_t fresh = 0;                 ///< local vertices [0, fresh) are new
  std::vector<std::array<std::uint32_t, 3>> triangles;  ///< local corners, counter-clockwise from outside
};

/// What a format counts of a chunk in its counting pass.
struct SolidChunkSize {
  std::uint64_t vertices = 0;   ///< fresh vertices
  std::uint64_t triangles = 0;
};

/// The chunk's positions as float32, three to a local vertex, into
/// `floats` (kept by the format and reused from chunk to chunk).
inline void positionFloatsOf(const SolidChunk& chunk, std::vector<float>& floats) {
  floats.resize(3 * chunk.positions.size());
  for (std::size_t p = 0; p < chunk.positions.size(); ++p) {
    floats[3 * p] = float32Of(chunk.positions[p].x);
    floats[3 * p + 1] = float32Of(chunk.positions[p].y);
    floats[3 * p + 2] = float32Of(chunk.positions[p].z);
  }
}

inline SolidChunkSize sizeOf(const SolidChunk& chunk) {
  return {chunk.fresh, chunk.triangles.size()};
}

}  // namespace zelk
