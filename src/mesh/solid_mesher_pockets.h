#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include <openvdb/openvdb.h>

#include "core/vector3.h"

namespace zelk {

/// Drops the pockets of a tile's triangles that only the sampling closes,
/// where pieces nearly touch: a closed part facing inward where the
/// pieces close all round less than a voxel of space, looked at eight
/// times finer than the voxels, or that is itself no bigger than a voxel.
/// A cavity that the pieces really enclose is kept. Only parts within sixteen voxels every
/// way are judged, so that every tile that owns a triangle of one sees
/// the whole of it, and all of them judge it alike. `owned` goes along
/// with `triangles`; `outside` tells whether a point (in the tile's
/// axes) lies outside every piece.
using OutsideTest = std::function<bool(const Vector3&)>;
void dropSamplingPockets(std::vector<std::array<std::uint32_t, 3>>& triangles, std::vector<bool>& owned,
                         const openvdb::Vec3s* points, std::size_t pointCount, double h,
                         const OutsideTest& outside);

}  // namespace zelk
