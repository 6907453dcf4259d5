#pragma once

#include "app/run_options.h"
#include "input/dot_point.h"
#include "scene/scene_text.h"

namespace zelk {

/// The extent of what has been written: the extreme centre coordinates, each
/// pushed out by its dot's radius. Always handled in this field order.
struct BoundsBox {
  double maxX, minX, maxY, minY, maxZ, minZ;
};

/// Sets the box to exactly the one dot: its centre plus and minus its radius.
/// The radius is used as it stands, sign and all.
void startBounds(BoundsBox& box, const DotPoint& dot);

/// Widens the box, where strictly needed, to take in the dot.
void extendBounds(BoundsBox& box, const DotPoint& dot);

/// Widens the overall box, where strictly needed, to take in a strand's box.
void mergeBounds(BoundsBox& overall, const BoundsBox& strand);

/// Writes a bounded_by block for `bounds`: a box, or with sphere bounds a
/// sphere (a primitive or a scaled quadric `Dot`, as the dots themselves are),
/// enlarged by the fudge percentage, then the optional placeholder transforms
/// and the optional bounding summary comment. `nested` is true for the block
/// of a strand composite, which sits three blanks deeper than the outer one.
void emitBoundingVolume(SceneText& out, const RunOptions& options, bool nested,
                        const BoundsBox& bounds);

}  // namespace zelk
