#pragma once

#include <string>
#include <vector>

namespace zelk::testing {

/// A dot as a test states it: a centre and a radius.
struct RenderDot {
  double x = 0;
  double y = 0;
  double z = 0;
  double radius = 0;
};

/// The dots of a dot file, strand by strand. An empty strand stands for one
/// more blank line in a row.
using StrandList = std::vector<std::vector<RenderDot>>;

/// How the chain is joined: whether a strand break cuts it (/m) and whether
/// the last dot is joined back to the first (/c).
struct ChainJoins {
  bool cutAtStrandBreaks = false;
  bool closeLoop = false;
};

/// One solid of the reference scene, in POV-Ray 3.7's own primitives.
struct ReferenceShape {
  enum class Kind { Sphere, Cylinder, Cone };
  Kind kind = Kind::Sphere;
  RenderDot first;   ///< the sphere, or the first end of a cylinder or cone with its radius
  RenderDot second;  ///< the other end of a cylinder or cone with its radius
};

/// The text of a dot file holding these strands, a comment at the top,
/// blank lines between strands and a blank line at the end. Numbers are
/// written with up to nine significant digits, so every line stays short.
std::string dotFileText(const StrandList& strands);

/// The strands read back from `dotFileText`: the values the program gets.
StrandList asWrittenInDotFile(const StrandList& strands);

/// What the chain should look like, worked out here from the dots alone: a
/// sphere per dot; per segment of nonzero length a cylinder of the first
/// dot's radius when the radii are equal, else the part of the cone that
/// touches both spheres, between its two circles of contact.
std::vector<ReferenceShape> referenceShapes(const StrandList& strands, ChainJoins joins);

/// The shapes as POV-Ray 3.7 objects, one per line.
std::string referenceShapesText(const std::vector<ReferenceShape>& shapes);

}  // namespace zelk::testing
