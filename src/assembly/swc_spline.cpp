/*
 * Turns each parent-to-node connector of an SWC tree into a spline segment, carrying in
 * `approaches` the ancestor that shapes its start; startSwcSpline must run first, and parents
 * before their children.
 */
#include "assembly/swc_spline.h"

namespace zelk {

void startSwcSpline(SwcSpline& spline, const SwcTree& tree) {
  spline.approaches.assign(tree.nodes.size(), noSwcNode);
}

bool prepareSwcSplineSegment(SwcSpline& spline, const SwcTree& tree, std::uint32_t node,
                             SplineSegment& segment) {
  // The node must have a parent: the index is used unchecked.
  const auto parent = static_cast<std::uint32_t>(tree.nodes[node].parent);
  const DotPoint from = swcDot(tree.nodes[parent]);
  const DotPoint to = swcDot(tree.nodes[node]);
  const bool moves = !atOnePlace(from, to);
  // Stored before the early return because children read it: with A, B, C in line and C on B's
  // centre, C takes over A, so the segment after C still bends from A.
  spline.approaches[node] = moves ? parent : spline.approaches[parent];
  if (!moves) return false;
  DotPoint before;
  const std::uint32_t approach = spline.approaches[parent];
  if (approach != noSwcNode) before = swcDot(tree.nodes[approach]);
  // The section goes on through first children, past those at its centre.
  std::uint32_t next = tree.nodes[node].firstChild;
  DotPoint after;
  while (next != noSwcNode) {
    after = swcDot(tree.nodes[next]);
    if (!atOnePlace(after, to)) break;
    next = tree.nodes[next].firstChild;
  }
  if (approach == noSwcNode && next == noSwcNode) return false;
  segment = makeSplineSegment(approach != noSwcNode ? &before : nullptr, from, to,
                              next != noSwcNode ? &after : nullptr);
  return true;
}

}  // namespace zelk
