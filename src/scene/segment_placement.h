#pragma once

#include "geometry/segment_geometry.h"
#include "input/dot_point.h"
#include "scene/scene_text.h"

namespace zelk {

/// The lines that carry a connector modelled along +x from the origin onto
/// its segment: the turn about z, the turn about y and the move to the
/// segment's start, each at nine blanks and each left out when it is the
/// identity. Shared by the straight and the tapered POV-Ray connector.
void emitSegmentPlacement(SceneText& out, int precision, const DotPoint& currentDot,
                          const SegmentGeometry& geometry);

}  // namespace zelk
