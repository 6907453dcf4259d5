// The SWC tree: what order its nodes are written in, whatever order the
// file gives them, and every fault of a file with the line it blames.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "input/swc_tree.h"

namespace zelk {
namespace {

/// Reads `text` line by line and finishes the tree.
SwcTree treeOf(const std::string& text) {
  // Faults leave here as an SwcFault, from the line loop or from finishSwcTree; nothing is caught,
  // so each test decides what a fault means to it.
  SwcTree tree;
  long long number = 0;
  // A newline at the very end opens no further line, since begin then equals the size, and an
  // empty text reads no line at all. Without a last newline, end becomes the size and begin steps
  // one past it, which ends the loop too.
  for (std::size_t begin = 0; begin < text.size();) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    readSwcLine(tree, std::string_view(text).substr(begin, end - begin), ++number);
    begin = end + 1;
  }
  // Must come after the last line: a child may stand before its parent, so a parent that no line
  // has, or a cycle, can't be told while lines are still to come.
  finishSwcTree(tree);
  return tree;
}

/// The written order as the x of each node (the tests give each node its
/// id as x), a root shown as "|x".
std::string orderOf(const SwcTree& tree) {
  std::string order;
  // One walk covers a whole forest: after the last node of one tree nextSwcNode goes on to the
  // next root, which is why "|1 2 3 |10 11" comes from a single loop.
  for (std::uint32_t n = tree.firstRoot; n != noSwcNode; n = nextSwcNode(tree, n)) {
    if (!order.empty()) order += ' ';
    if (tree.nodes[n].parent < 0) order += '|';
    // The cast drops any fraction, so an order case needs whole x values, different from each
    // other, to tell its nodes apart.
    order += std::to_string(static_cast<int>(tree.nodes[n].x));
  }
  return order;
}

struct OrderCase {
  const char* name;
  std::string file;
  std::string order;
};

// In the last case node 6 stands on the last line but is a child of 2, so it comes right after 2
// and before 3, the second child of 1: "|1 2 6 3 4 5".
TEST(SwcTree, WritesDepthFirstFromEachRootChildrenInLineOrder) {
  const std::vector<OrderCase> cases = {
      {"a chain", "1 1 1 0 0 1 -1\n2 3 2 0 0 1 1\n3 3 3 0 0 1 2\n", "|1 2 3"},
      {"a fork, each section one run", "1 1 1 0 0 1 -1\n2 3 2 0 0 1 1\n3 3 3 0 0 1 2\n"
       "4 3 4 0 0 1 1\n5 3 5 0 0 1 4\n", "|1 2 3 4 5"},
      {"children before their parents", "3 3 3 0 0 1 2\n2 3 2 0 0 1 1\n4 3 4 0 0 1 1\n1 1 1 0 0 1 -1\n",
       "|1 2 3 4"},
      {"children in the order of their lines, not of their ids",
       "1 1 1 0 0 1 -1\n9 3 9 0 0 1 1\n5 3 5 0 0 1 1\n7 3 7 0 0 1 5\n", "|1 9 5 7"},
      {"ids from 0, sparse, any negative parent a root",
       "0 1 1 0 0 1 -5\n1000000 3 2 0 0 1 0\n17 3 3 0 0 1 0\n", "|1 2 3"},
      {"a forest: the roots in line order", "1 1 1 0 0 1 -1\n2 3 2 0 0 1 1\n10 1 10 0 0 1 -1\n"
       "11 3 11 0 0 1 10\n3 3 3 0 0 1 1\n", "|1 2 3 |10 11"},
      {"a three-point soma", "1 1 1 0 0 5 -1\n2 1 2 5 0 5 1\n3 1 3 -5 0 5 1\n", "|1 2 3"},
      {"comments, blank lines and tabs",
       "# a neuron\n\n1\t1 1 0 0 1 -1   # the soma\n  \t\n2 3  2 0 0 1\t1\n#\n", "|1 2"},
      {"a deep chain after a fork",
       "1 1 1 0 0 1 -1\n2 3 2 0 0 1 1\n3 3 3 0 0 1 1\n4 3 4 0 0 1 3\n5 3 5 0 0 1 4\n6 3 6 0 0 1 2\n",
       "|1 2 6 3 4 5"},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // An unexpected fault is turned into a failure with its message and line, so the cases after
    // it still run.
    try {
      EXPECT_EQ(orderOf(treeOf(c.file)), c.order);
    } catch (const SwcFault& fault) {
      ADD_FAILURE() << fault.message << " at line " << fault.lineNumber;
    }
  }
}

TEST(SwcTree, KeepsEachNodesRecordAndTypeColour) {
  const SwcTree tree = treeOf("7 4 1.5 -2 3e1 0.25 -1\n8 9 0 0 0 0 7\n");
  // Nodes are found by the order of their lines, not by id: ids 7 and 8 are at indexes 0 and 1.
  ASSERT_EQ(tree.nodes.size(), 2u);
  const DotPoint dot = swcDot(tree.nodes[0]);
  EXPECT_EQ(dot.x, 1.5);
  EXPECT_EQ(dot.y, -2);
  EXPECT_EQ(dot.z, 30);
  EXPECT_EQ(dot.radius, 0.25);
  EXPECT_TRUE(dot.coloured);
  EXPECT_EQ(dot.colour.red, swcTypeColour(4).red);
  EXPECT_EQ(tree.nodes[1].type, 0);  // 9 is none of the four named types
  EXPECT_EQ(swcDot(tree.nodes[1]).radius, 0);  // a node of radius 0 is a dot of radius 0
  // The four types and the others have five different colours.
  for (std::uint8_t a = 0; a <= 4; ++a)
    for (std::uint8_t b = 0; b < a; ++b) {
      // Two colours are the same when all three channels agree, so one differing channel is
      // enough. With b below a, the five types give ten pairs, each compared once.
      const DotColour ca = swcTypeColour(a), cb = swcTypeColour(b);
      EXPECT_FALSE(ca.red == cb.red && ca.green == cb.green && ca.blue == cb.blue) << int(a) << int(b);
    }
}

// The message is compared whole, and the line counts from 1 as treeOf numbers it.
struct FaultCase {
  const char* name;
  std::string file;
  std::string message;
  long long line;
};

TEST(SwcTree, EveryFaultNamesWhatIsWrongAndItsLine) {
  const std::string root = "1 1 0 0 0 1 -1\n";
  const std::vector<FaultCase> cases = {
      {"fewer than seven fields", root + "2 3 0 0 0 1\n",
       "a node has 7 fields (id type x y z radius parent), not 6", 2},
      {"more than seven fields", root + "2 3 0 0 0 1 1 1\n",
       "a node has 7 fields (id type x y z radius parent), not 8", 2},
      {"a field that is not a number", root + "2 3 0 0 zero 1 1\n", "z is not a number: \"zero\"", 2},
      {"a number with text after it", root + "2 3 0 0 0 1.5mm 1\n", "radius is not a number: \"1.5mm\"", 2},
      {"a number beyond a double", root + "2 3 1e999 0 0 1 1\n", "x is not a number: \"1e999\"", 2},
      {"an id that is not whole", "1.5 1 0 0 0 1 -1\n", "the id is not a whole number of 0 or more: \"1.5\"", 1},
      {"a negative id", root + "-2 3 0 0 0 1 1\n", "the id is not a whole number of 0 or more: \"-2\"", 2},
      {"a negative radius", root + "2 3 0 0 0 -0.5 1\n", "the radius is negative: \"-0.5\"", 2},
      {"a repeated id, naming the first", root + "2 3 0 0 0 1 1\n# x\n2 3 0 0 0 1 1\n1 3 0 0 0 1 2\n",
       "the id 2 is given again: line 2 has it first", 4},
      {"a parent no line has", root + "2 3 0 0 0 1 1\n3 3 0 0 0 1 7\n", "the parent 7 is the id of no line", 3},
      {"a parent that is not whole", root + "2 3 0 0 0 1 1.5\n",
       "the parent is not a whole number: no line has it as its id", 2},
      {"a cycle, at its first line", root + "5 3 0 0 0 1 4\n3 3 0 0 0 1 5\n4 3 0 0 0 1 3\n6 3 0 0 0 1 5\n",
       "the parents form a cycle: this node is its own ancestor", 2},
      {"a node its own parent", "1 1 0 0 0 1 1\n", "the parents form a cycle: this node is its own ancestor", 1},
      {"below a cycle", root + "9 3 0 0 0 1 8\n8 3 0 0 0 1 7\n7 3 0 0 0 1 8\n",
       "the parents form a cycle: this node is its own ancestor", 3},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      treeOf(c.file);
      // Reached when treeOf returns, that is, when the faulty file was accepted.
      ADD_FAILURE() << "no fault";
    } catch (const SwcFault& fault) {
      EXPECT_EQ(fault.message, c.message);
      EXPECT_EQ(fault.lineNumber, c.line);
    }
  }
}

TEST(SwcTree, ANodeCostsAtMost80BytesWhileItIsRead) {
  // While lines are read the tree holds a node and an id for each of them, so the two sizes count
  // together.
  EXPECT_LE(sizeof(SwcNode) + sizeof(SwcId), 80u);
  SwcTree tree;
  reserveSwcTree(tree, 3);
  // Kept to show that the vector doesn't move: growing past its reserved room would give it
  // another block.
  const auto* nodes = tree.nodes.data();
  // Makes a chain: node 1 gets parent -1, node 2 parent 1 and node 3 parent 2, so finishSwcTree
  // has parents to find.
  for (int i = 1; i <= 3; ++i)
    readSwcLine(tree, std::to_string(i) + " 3 0 0 0 1 " + std::to_string(i - 1 > 0 ? i - 1 : -1), i);
  EXPECT_EQ(tree.nodes.data(), nodes) << "the room made was enough";
  EXPECT_EQ(tree.nodes.capacity(), 3u);
  finishSwcTree(tree);
  // A capacity of 0 asks for the memory itself to be given back; emptying the vector with clear()
  // would leave its capacity as it was.
  EXPECT_EQ(tree.ids.capacity(), 0u) << "the ids are let go once the parents are found";
}

}  // namespace
}  // namespace zelk
