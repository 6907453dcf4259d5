#pragma once

#include <cstdint>
#include <vector>

#include "geometry/smooth_spline.h"
#include "input/swc_tree.h"

namespace zelk {

// The spline of /k through an SWC tree. Every unbranched section is a chain
// of its own: a node's chain goes on to its first child (the node written
// next), and a child after the first starts a chain at its parent. A
// segment's dot before is the one its parent's chain came from, so every
// child of a fork leaves it alike; its dot after is its first child. Nodes
// at one centre are read past, as in a dot file.

/// What the spline keeps of a tree: for every node written so far, how its
/// chain reached it, the index of its nearest ancestor at another centre
/// (noSwcNode for none). 4 bytes a node, under /k only.
struct SwcSpline {
  std::vector<std::uint32_t> approaches;
};

/// Makes room for the nodes of `tree`, none reached yet.
void startSwcSpline(SwcSpline& spline, const SwcTree& tree);

/// The spline of the connector from the parent of `node` to `node`, into
/// `segment`; the nodes must come in the written order. False when it is
/// straight: no length, or a section of two nodes.
bool prepareSwcSplineSegment(SwcSpline& spline, const SwcTree& tree, std::uint32_t node,
                             SplineSegment& segment);

}  // namespace zelk
