#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/vector3.h"

namespace zelk {

/// Moves back to where the mesher put them (`raw`) the corners of every
/// two triangles around a point that cut through each other once the
/// points were moved onto the exact surface (`placed`): where big merged
/// cells meet small ones at a crease, a fan of small triangles can fold
/// through a big one. In rounds, until no such pair is left or the
/// rounds run out. Each point's place depends on the triangles near it
/// only, the same in the tiles on either side of a seam.
void unfoldPoints(std::vector<Vector3>& placed, const std::vector<Vector3>& raw,
                  const std::vector<std::array<std::uint32_t, 3>>& triangles);

}  // namespace zelk
