#pragma once

#include "app/run_options.h"
#include "geometry/segment_geometry.h"
#include "input/dot_point.h"
#include "scene/scene_text.h"

namespace zelk {

/// Writes the plain connector from `currentDot` to `nextDot`. POV-Ray: the
/// unit cylinder `Connector_1` scaled to the segment's length and the current
/// dot's radius, turned onto the segment and moved to the current dot.
/// Vivid and PolyRay: the dialect's cone between the two centres, each end
/// with its own dot's radius. A segment of length 0 gets nothing: there is
/// no direction to draw it in.
void emitStraightConnector(SceneText& out, const RunOptions& options, const DotPoint& currentDot,
                           const DotPoint& nextDot, const SegmentGeometry& geometry);

}  // namespace zelk
