#include "input/swc_tree.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "input/blanks.h"
#include "input/decimal.h"

namespace zelk {

namespace {

/// Ids and parents are kept exactly as whole numbers up to 2^53.
constexpr double largestId = 9007199254740992.0;

const char* const fieldNames[7] = {"id", "type", "x", "y", "z", "radius", "parent"};

/// The line without its comment.
std::string_view withoutComment(std::string_view line) { return line.substr(0, line.find('#')); }

/// The field as a message shows it, in quotes and cut short.
std::string quotedField(std::string_view field) {
  std::string shown = "\"";
  for (const char c : field.substr(0, 40)) {
    const auto byte = static_cast<unsigned char>(c);
    shown += byte >= 0x20 && byte < 0x7F ? c : '?';
  }
  if (field.size() > 40) shown += "...";
  return shown + "\"";
}

[[noreturn]] void fail(std::string message, long long lineNumber) {
  throw SwcFault{std::move(message), lineNumber};
}

/// The whole field as a number, or a fault.
double numberOf(std::string_view field, std::size_t index, long long lineNumber) {
  bool outOfRange = false;
  std::size_t used = 0;
  const double value = convertDecimal(field, outOfRange, used);
  if (used != field.size() || outOfRange)
    fail(std::string(fieldNames[index]) + " is not a number: " + quotedField(field), lineNumber);
  return value;
}

bool isWhole(double value) { return value >= 0 && value <= largestId && std::floor(value) == value; }

}  // namespace

bool isSwcNodeLine(std::string_view line) {
  const std::string_view text = withoutComment(line);
  return skipBlanks(text, 0) != text.size();
}

void reserveSwcTree(SwcTree& tree, std::size_t count) {
  tree.nodes.reserve(count);
  tree.ids.reserve(count);
}

void readSwcLine(SwcTree& tree, std::string_view line, long long lineNumber) {
  const std::string_view text = withoutComment(line);
  std::array<std::string_view, 7> fields;
  std::size_t count = 0;
  for (std::size_t pos = skipBlanks(text, 0); pos < text.size(); pos = skipBlanks(text, pos)) {
    std::size_t end = pos;
    while (end < text.size() && !isBlankOrTab(text[end])) ++end;
    if (count < fields.size()) fields[count] = text.substr(pos, end - pos);
    ++count;
    pos = end;
  }
  if (count == 0) return;
  if (count != 7)
    fail("a node has 7 fields (id type x y z radius parent), not " + std::to_string(count),
         lineNumber);
  std::array<double, 7> values{};
  for (std::size_t i = 0; i < 7; ++i) values[i] = numberOf(fields[i], i, lineNumber);
  if (!isWhole(values[0]))
    fail("the id is not a whole number of 0 or more: " + quotedField(fields[0]), lineNumber);
  if (values[5] < 0) fail("the radius is negative: " + quotedField(fields[5]), lineNumber);
  if (tree.nodes.size() >= noSwcNode) fail("too many nodes", lineNumber);
  SwcNode node;
  node.x = values[2];
  node.y = values[3];
  node.z = values[4];
  node.radius = values[5];
  node.lineNumber = lineNumber;
  const double type = values[1];
  node.type = type == 1 || type == 2 || type == 3 || type == 4 ? static_cast<std::uint8_t>(type) : 0;
  // A parent that is no whole number is no line's id: -2 keeps it apart
  // from the roots until finishSwcTree reports it.
  const double parent = values[6];
  node.parent = parent < 0 ? -1 : isWhole(parent) ? static_cast<long long>(parent) : -2;
  tree.ids.push_back({static_cast<long long>(values[0]), static_cast<std::uint32_t>(tree.nodes.size())});
  tree.nodes.push_back(node);
}

namespace {

/// The fault of a repeated id: of all the lines that repeat an id, the
/// first in the file, naming the line that gave the id first. `ids` is
/// sorted by id, then by line, so a run's first entry is its first line.
void checkRepeatedIds(const std::vector<SwcId>& ids, const std::vector<SwcNode>& nodes) {
  std::size_t worst = 0;  // the entry of the repeating line found first in the file
  std::size_t firstOfWorst = 0;
  std::size_t runStart = 0;
  for (std::size_t i = 1; i < ids.size(); ++i) {
    if (ids[i].id != ids[i - 1].id) {
      runStart = i;
      continue;
    }
    if (worst == 0 || ids[i].node < ids[worst].node) {
      worst = i;
      firstOfWorst = runStart;
    }
  }
  if (worst == 0) return;
  fail("the id " + std::to_string(ids[worst].id) + " is given again: line " +
           std::to_string(nodes[ids[firstOfWorst].node].lineNumber) + " has it first",
       nodes[ids[worst].node].lineNumber);
}

/// Each node's parent id becomes the parent's index; the first node in
/// the file whose parent no line has is a fault.
void findParents(SwcTree& tree) {
  for (SwcNode& node : tree.nodes) {
    if (node.parent == -1) continue;
    const long long wanted = node.parent;
    const auto found = std::lower_bound(tree.ids.begin(), tree.ids.end(), wanted,
                                        [](const SwcId& entry, long long id) { return entry.id < id; });
    if (wanted < 0) fail("the parent is not a whole number: no line has it as its id", node.lineNumber);
    if (found == tree.ids.end() || found->id != wanted)
      fail("the parent " + std::to_string(wanted) + " is the id of no line", node.lineNumber);
    node.parent = found->node;
  }
}

/// The children lists in line order, and the roots chained the same way.
void linkChildren(SwcTree& tree) {
  for (std::size_t i = tree.nodes.size(); i-- > 0;) {
    SwcNode& node = tree.nodes[i];
    std::uint32_t& head =
        node.parent < 0 ? tree.firstRoot : tree.nodes[static_cast<std::size_t>(node.parent)].firstChild;
    node.nextSibling = head;
    head = static_cast<std::uint32_t>(i);
    if (node.parent < 0) ++tree.roots;
  }
}

/// Every node must be reached from a root; one that is not lies on a cycle
/// of parents or below one. The fault names the cycle's first line.
void checkForCycles(SwcTree& tree) {
  std::size_t reached = 0;
  for (std::uint32_t i = tree.firstRoot; i != noSwcNode; i = nextSwcNode(tree, i)) {
    tree.nodes[i].seen = 1;
    ++reached;
  }
  if (reached == tree.nodes.size()) return;
  std::size_t walk = 0;
  while (tree.nodes[walk].seen != 0) ++walk;
  // Up from a node not reached, through nodes not reached, to the first
  // node met twice: it lies on the cycle.
  while (tree.nodes[walk].seen == 0) {
    tree.nodes[walk].seen = 2;
    walk = static_cast<std::size_t>(tree.nodes[walk].parent);
  }
  std::size_t first = walk;
  for (std::size_t i = static_cast<std::size_t>(tree.nodes[walk].parent); i != walk;
       i = static_cast<std::size_t>(tree.nodes[i].parent))
    first = std::min(first, i);
  fail("the parents form a cycle: this node is its own ancestor", tree.nodes[first].lineNumber);
}

}  // namespace

void finishSwcTree(SwcTree& tree) {
  std::sort(tree.ids.begin(), tree.ids.end(), [](const SwcId& a, const SwcId& b) {
    return a.id != b.id ? a.id < b.id : a.node < b.node;
  });
  checkRepeatedIds(tree.ids, tree.nodes);
  findParents(tree);
  std::vector<SwcId>().swap(tree.ids);
  linkChildren(tree);
  checkForCycles(tree);
}

std::uint32_t nextSwcNode(const SwcTree& tree, std::uint32_t node) {
  if (tree.nodes[node].firstChild != noSwcNode) return tree.nodes[node].firstChild;
  for (;;) {
    const SwcNode& at = tree.nodes[node];
    if (at.nextSibling != noSwcNode) return at.nextSibling;
    if (at.parent < 0) return noSwcNode;
    node = static_cast<std::uint32_t>(at.parent);
  }
}

DotColour swcTypeColour(std::uint8_t type) {
  switch (type) {
    case 1: return {0.9, 0.2, 0.2};   // soma: red
    case 2: return {0.2, 0.45, 0.9};  // axon: blue
    case 3: return {0.2, 0.7, 0.3};   // basal dendrite: green
    case 4: return {0.8, 0.3, 0.8};   // apical dendrite: magenta
    default: return {0.6, 0.6, 0.6};  // any other: grey
  }
}

DotPoint swcDot(const SwcNode& node) {
  DotPoint dot;
  dot.x = node.x;
  dot.y = node.y;
  dot.z = node.z;
  dot.radius = node.radius;
  dot.coloured = true;
  dot.colour = swcTypeColour(node.type);
  return dot;
}

}  // namespace zelk
