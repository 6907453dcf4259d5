#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/dot_point.h"

namespace zelk {

/// No node: the end of a list of children, or of the order.
inline constexpr std::uint32_t noSwcNode = UINT32_MAX;

/// One line of an SWC file ("id type x y z radius parent"), as the tree
/// keeps it: 64 bytes, so that with its entry in the ids a node costs 80.
struct SwcNode {
  double x = 0, y = 0, z = 0, radius = 0;
  /// The parent's id as read (negative for a root); once the tree is
  /// finished, the parent's index in `nodes` (-1 for a root).
  long long parent = -1;
  long long lineNumber = 0;
  std::uint32_t firstChild = noSwcNode;   ///< its first child in line order
  std::uint32_t nextSibling = noSwcNode;  ///< the next child of its parent (of a root: the next root)
  std::uint8_t type = 0;  ///< 1 soma, 2 axon, 3 basal dendrite, 4 apical dendrite, 0 any other
  std::uint8_t seen = 0;  ///< for the checks of finishSwcTree
};

/// An id and the node that has it, sorted by id to find the parents.
struct SwcId {
  long long id = 0;
  std::uint32_t node = 0;
};

/// The nodes of a file in line order, and, once finished, the children
/// lists and the first root. The whole file must be known before it is
/// written, so memory grows with the node count: 80 bytes a node at most
/// while it is read (`reserveSwcTree` sizes both lists exactly), 64 after.
struct SwcTree {
  std::vector<SwcNode> nodes;
  std::vector<SwcId> ids;  ///< emptied by finishSwcTree
  std::uint32_t firstRoot = noSwcNode;
  std::size_t roots = 0;
};

/// A fault of an SWC file: what is wrong and the number of the line to
/// blame (which may be another than the line read last).
struct SwcFault {
  std::string message;
  long long lineNumber = 0;
};

/// True for a line that holds a node: anything but blanks and tabs before a
/// "#", which starts a comment.
bool isSwcNodeLine(std::string_view line);

/// Makes room for `count` nodes, so that reading them allocates no more.
void reserveSwcTree(SwcTree& tree, std::size_t count);

/// Reads line `lineNumber` into the tree: a blank or comment line adds
/// nothing, any other must be a node. Throws SwcFault for fewer or more
/// than seven fields, a field that is not a number, an id that is not a
/// whole number of 0 or more, a negative radius.
void readSwcLine(SwcTree& tree, std::string_view line, long long lineNumber);

/// Links the tree once every line is read: each parent found by its id, the
/// children of every node and the roots in line order. Throws SwcFault for
/// a repeated id (naming the line of the first), a parent that no line has
/// and a cycle of parents.
void finishSwcTree(SwcTree& tree);

/// The node after `node` in the written order: depth first from each root,
/// the children in line order, the roots one after another; noSwcNode after
/// the last. Each step climbs at most as far as the last one descended, so
/// the whole order takes time in proportion to the nodes.
std::uint32_t nextSwcNode(const SwcTree& tree, std::uint32_t node);

/// The colour of an SWC type, from the palette the README shows.
DotColour swcTypeColour(std::uint8_t type);

/// The dot of a node: its place, radius and its type's colour.
DotPoint swcDot(const SwcNode& node);

}  // namespace zelk
