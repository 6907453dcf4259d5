#include "geometry/bounds.h"

#include <cmath>
#include <string_view>

#include "scene/primitives.h"

namespace zelk {

void startBounds(BoundsBox& box, const DotPoint& dot) {
  box.maxX = dot.x + dot.radius;
  box.maxY = dot.y + dot.radius;
  box.maxZ = dot.z + dot.radius;
  box.minX = dot.x - dot.radius;
  box.minY = dot.y - dot.radius;
  box.minZ = dot.z - dot.radius;
}

void extendBounds(BoundsBox& box, const DotPoint& dot) {
  if (dot.x + dot.radius > box.maxX) box.maxX = dot.x + dot.radius;
  if (dot.y + dot.radius > box.maxY) box.maxY = dot.y + dot.radius;
  if (dot.z + dot.radius > box.maxZ) box.maxZ = dot.z + dot.radius;
  if (dot.x - dot.radius < box.minX) box.minX = dot.x - dot.radius;
  if (dot.y - dot.radius < box.minY) box.minY = dot.y - dot.radius;
  if (dot.z - dot.radius < box.minZ) box.minZ = dot.z - dot.radius;
}

void mergeBounds(BoundsBox& overall, const BoundsBox& strand) {
  if (strand.maxX > overall.maxX) overall.maxX = strand.maxX;
  if (strand.maxY > overall.maxY) overall.maxY = strand.maxY;
  if (strand.maxZ > overall.maxZ) overall.maxZ = strand.maxZ;
  if (strand.minX < overall.minX) overall.minX = strand.minX;
  if (strand.minY < overall.minY) overall.minY = strand.minY;
  if (strand.minZ < overall.minZ) overall.minZ = strand.minZ;
}

namespace {

/// One line of the summary: its label, then the number.
void writeSummaryLine(SceneText& out, int precision, std::string_view label, double value) {
  writeText(out, label);
  writeBlankSignNumber(out, precision, value);
  writeText(out, "\n");
}

/// The bounds as passed in (never fudged) and the centre, as a comment.
void writeBoundingSummary(SceneText& out, int precision, const BoundsBox& b, double centreX,
                          double centreY, double centreZ) {
  writeText(out, "   /*\n      Bounding Summary:\n");
  writeSummaryLine(out, precision, "         Max x: ", b.maxX);
  writeSummaryLine(out, precision, "             y: ", b.maxY);
  writeSummaryLine(out, precision, "             z: ", b.maxZ);
  writeSummaryLine(out, precision, "         Min x: ", b.minX);
  writeSummaryLine(out, precision, "             y: ", b.minY);
  writeSummaryLine(out, precision, "             z: ", b.minZ);
  writeSummaryLine(out, precision, "         Ctr x: ", centreX);
  writeSummaryLine(out, precision, "             y: ", centreY);
  writeSummaryLine(out, precision, "             z: ", centreZ);
  writeText(out, "   */\n");
}

}  // namespace

void emitBoundingVolume(SceneText& out, const RunOptions& options, bool nested,
                        const BoundsBox& bounds) {
  const int precision = options.precision;
  const std::string_view nest = nested ? "   " : "";

  const double centreX = (bounds.maxX + bounds.minX) / 2;
  const double centreY = (bounds.maxY + bounds.minY) / 2;
  const double centreZ = (bounds.maxZ + bounds.minZ) / 2;
  const double halfX = std::fabs((bounds.maxX - bounds.minX) / 2);
  const double halfY = std::fabs((bounds.maxY - bounds.minY) / 2);
  const double halfZ = std::fabs((bounds.maxZ - bounds.minZ) / 2);
  const double fudgeFactor = std::fabs(options.fudgePercent / 100);

  // The fudge scales each bound away from the origin, not from the centre.
  const double maxX = bounds.maxX * fudgeFactor + bounds.maxX;
  const double minX = bounds.minX * fudgeFactor + bounds.minX;
  const double maxY = bounds.maxY * fudgeFactor + bounds.maxY;
  const double minY = bounds.minY * fudgeFactor + bounds.minY;
  const double maxZ = bounds.maxZ * fudgeFactor + bounds.maxZ;
  const double minZ = bounds.minZ * fudgeFactor + bounds.minZ;
  double radius = std::sqrt(halfX * halfX + halfY * halfY + halfZ * halfZ);
  radius = radius * fudgeFactor + radius;

  writeText(out, "   ");
  writeText(out, nest);
  writeText(out, "bounded_by {\n");

  if (!options.sphereBounds) {
    // The box ends with a blank after its line feed, which starts the next line.
    writeText(out, nest);
    writeText(out, "      box { < ");
    emitBlankSignTriple(out, precision, minX, minY, minZ);
    writeText(out, "> <");
    emitBlankSignTriple(out, precision, maxX, maxY, maxZ);
    writeText(out, "> }\n ");
  } else if (options.useSpherePrimitives) {
    writeText(out, nest);
    writeText(out, "      sphere { < ");
    emitBlankSignTriple(out, precision, centreX, centreY, centreZ);
    writeText(out, "> ");
    writeBlankSignNumber(out, precision, radius);
    writeText(out, " }\n");
  } else {
    writeText(out, nest);
    writeText(out, "      quadric {\n");
    writeText(out, nest);
    writeText(out, "         Dot\n");
    writeText(out, nest);
    writeText(out, "         scale <");
    emitBlankSignTriple(out, precision, radius, radius, radius);
    writeText(out, ">\n");
    writeText(out, nest);
    writeText(out, "         translate <");
    emitBlankSignTriple(out, precision, centreX, centreY, centreZ);
    writeText(out, ">\n");
    writeText(out, nest);
    writeText(out, "      }\n");
  }

  if (options.preTextureTransforms)
    emitPlaceholderTransforms(out, nested ? "            " : "         ");

  writeText(out, nest);
  writeText(out, "  }\n");

  if (options.boundingSummary) {
    writeText(out, nest);
    writeBoundingSummary(out, precision, bounds, centreX, centreY, centreZ);
  }
}

}  // namespace zelk
