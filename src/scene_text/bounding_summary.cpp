/*
 * Writes the extent of a bounds box as labelled text: the maxima, the minima, then the centre,
 * each a line in the scene buffer. writeBoundingSummary wraps these lines in a block comment,
 * while writeBoundingSummaryLines leaves the framing to its caller through `indent`.
 */
#include "scene_text/bounding_summary.h"

namespace zelk {

namespace {

/// One line of the summary: its label, then the number.
void writeSummaryLine(SceneText& out, int precision, std::string_view indent,
                      std::string_view label, double value) {
  // Indent and label are appended before the number is checked, so a bound that is not finite
  // throws with a partial line left in the buffer.
  writeText(out, indent);
  writeText(out, label);
  writeBlankSignNumber(out, precision, value);
  writeText(out, "\n");
}

}  // namespace

void writeBoundingSummaryLines(SceneText& out, int precision, std::string_view indent,
                               const BoundsBox& b) {
  // Halfway between the two bounds: -2 and 6 give 2.
  const double centreX = (b.maxX + b.minX) / 2;
  const double centreY = (b.maxY + b.minY) / 2;
  const double centreZ = (b.maxZ + b.minZ) / 2;
  writeSummaryLine(out, precision, indent, "         Max x: ", b.maxX);
  writeSummaryLine(out, precision, indent, "             y: ", b.maxY);
  writeSummaryLine(out, precision, indent, "             z: ", b.maxZ);
  writeSummaryLine(out, precision, indent, "         Min x: ", b.minX);
  writeSummaryLine(out, precision, indent, "             y: ", b.minY);
  writeSummaryLine(out, precision, indent, "             z: ", b.minZ);
  writeSummaryLine(out, precision, indent, "         Ctr x: ", centreX);
  writeSummaryLine(out, precision, indent, "             y: ", centreY);
  writeSummaryLine(out, precision, indent, "             z: ", centreZ);
}

void writeBoundingSummary(SceneText& out, int precision, std::string_view nest,
                          const BoundsBox& bounds) {
  // `nest` goes before the opening line only; the lines after it start at fixed columns.
  writeText(out, nest);
  writeText(out, "   /*\n      Bounding Summary:\n");
  writeBoundingSummaryLines(out, precision, "", bounds);
  writeText(out, "   */\n");
}

}  // namespace zelk
