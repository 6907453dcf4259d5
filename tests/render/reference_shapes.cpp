#include "render/reference_shapes.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace zelk::testing {

namespace {

std::string shortNumber(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

std::string fullNumber(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

std::string dotLine(const RenderDot& dot) {
  return shortNumber(dot.x) + " " + shortNumber(dot.y) + " " + shortNumber(dot.z) + " " +
         shortNumber(dot.radius);
}

RenderDot readBack(const RenderDot& dot) {
  return {std::strtod(shortNumber(dot.x).c_str(), nullptr),
          std::strtod(shortNumber(dot.y).c_str(), nullptr),
          std::strtod(shortNumber(dot.z).c_str(), nullptr),
          std::strtod(shortNumber(dot.radius).c_str(), nullptr)};
}

std::string pointText(const RenderDot& dot) {
  std::string text = "<";  // built by appends: g++ 12 warns falsely on "<" + ...
  text += fullNumber(dot.x);
  text += ", ";
  text += fullNumber(dot.y);
  text += ", ";
  text += fullNumber(dot.z);
  text += '>';
  return text;
}

bool samePlace(const RenderDot& a, const RenderDot& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

/// The cone that touches the sphere of radius R at B and the smaller one of
/// radius r at S, L apart: its apex lies beyond S where the distances to B
/// and S are as R to r, so its half angle has sin = R / (L R / (R - r)) =
/// (R - r) / L. Along each sphere the cone touches where the radius stands
/// at right angles to the side: a circle of radius s cos(angle) whose plane
/// lies s sin(angle) from the centre, toward the apex.
ReferenceShape touchingCone(const RenderDot& big, const RenderDot& small, double distance) {
  double sinAngle = (big.radius - small.radius) / distance;
  double cosAngle = std::sqrt(1 - sinAngle * sinAngle);
  double ux = (small.x - big.x) / distance;
  double uy = (small.y - big.y) / distance;
  double uz = (small.z - big.z) / distance;
  auto contact = [&](const RenderDot& centre) {
    double shift = centre.radius * sinAngle;
    return RenderDot{centre.x + ux * shift, centre.y + uy * shift, centre.z + uz * shift,
                     centre.radius * cosAngle};
  };
  return {ReferenceShape::Kind::Cone, contact(big), contact(small)};
}

void addSegment(std::vector<ReferenceShape>& shapes, const RenderDot& from, const RenderDot& to) {
  double distance =
      std::sqrt((to.x - from.x) * (to.x - from.x) + (to.y - from.y) * (to.y - from.y) +
                (to.z - from.z) * (to.z - from.z));
  if (distance == 0) return;
  if (from.radius == to.radius) {
    shapes.push_back({ReferenceShape::Kind::Cylinder, from, {to.x, to.y, to.z, from.radius}});
    return;
  }
  const RenderDot& big = from.radius > to.radius ? from : to;
  const RenderDot& small = from.radius > to.radius ? to : from;
  if (!(distance > big.radius - small.radius) || !(small.radius > 0))
    throw std::invalid_argument("a test chain must not hold one sphere inside another");
  shapes.push_back(touchingCone(big, small, distance));
}

}  // namespace

std::string dotFileText(const StrandList& strands) {
  std::string text = "; chain for the render test\n";
  for (std::size_t s = 0; s < strands.size(); ++s) {
    if (s > 0) text += "\n";
    for (const RenderDot& dot : strands[s]) text += dotLine(dot) + "\n";
  }
  return text + "\n";
}

StrandList asWrittenInDotFile(const StrandList& strands) {
  StrandList result;
  for (const auto& strand : strands) {
    result.emplace_back();
    for (const RenderDot& dot : strand) result.back().push_back(readBack(dot));
  }
  return result;
}

std::vector<ReferenceShape> referenceShapes(const StrandList& strands, ChainJoins joins) {
  std::vector<ReferenceShape> shapes;
  const RenderDot* previous = nullptr;
  const RenderDot* first = nullptr;
  for (std::size_t s = 0; s < strands.size(); ++s) {
    if (s > 0 && joins.cutAtStrandBreaks) previous = nullptr;
    for (const RenderDot& dot : strands[s]) {
      shapes.push_back({ReferenceShape::Kind::Sphere, dot, {}});
      if (previous) addSegment(shapes, *previous, dot);
      if (!first) first = &dot;
      previous = &dot;
    }
  }
  if (joins.closeLoop && previous && !samePlace(*previous, *first))
    addSegment(shapes, *previous, *first);
  return shapes;
}

std::string referenceShapesText(const std::vector<ReferenceShape>& shapes) {
  std::ostringstream text;
  for (const ReferenceShape& shape : shapes) {
    switch (shape.kind) {
      case ReferenceShape::Kind::Sphere:
        text << "  sphere { " << pointText(shape.first) << ", " << fullNumber(shape.first.radius)
             << " }\n";
        break;
      case ReferenceShape::Kind::Cylinder:
        text << "  cylinder { " << pointText(shape.first) << ", " << pointText(shape.second) << ", "
             << fullNumber(shape.first.radius) << " }\n";
        break;
      case ReferenceShape::Kind::Cone:
        text << "  cone { " << pointText(shape.first) << ", " << fullNumber(shape.first.radius)
             << ", " << pointText(shape.second) << ", " << fullNumber(shape.second.radius)
             << " }\n";
        break;
    }
  }
  return text.str();
}

}  // namespace zelk::testing
