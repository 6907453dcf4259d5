#include "raytracers/primitives.h"

#include <cstring>

namespace zelk {

namespace {

/// One line (or piece of a line) put together before it is appended to the
/// scene text in a single piece: room for a head, four numbers and a tail.
struct LineText {
  char text[1700];
  std::size_t length = 0;
};

void addText(LineText& line, std::string_view piece) {
  std::memcpy(line.text + line.length, piece.data(), piece.size());
  line.length += piece.size();
}

/// "%.*lf": the minus sign when the sign bit is set, then the digits.
void addPlainNumber(LineText& line, int precision, double value) {
  line.length += formatFixed(line.text + line.length, precision, value);
}

/// "% .*lf": a blank where a non-negative value has no sign.
void addBlankSignNumber(LineText& line, int precision, double value) {
  line.length += formatBlankSignFixed(line.text + line.length, precision, value);
}

void appendLine(SceneText& out, const LineText& line) { writeText(out, {line.text, line.length}); }

void addTriple(LineText& line, std::string_view head, int precision, double x, double y, double z) {
  addText(line, head);
  addBlankSignNumber(line, precision, x);
  addText(line, " ");
  addBlankSignNumber(line, precision, y);
  addText(line, " ");
  addBlankSignNumber(line, precision, z);
}

/// A line of three numbers in the blank-sign format after `head`, then `tail`.
void emitTripleLine(SceneText& out, std::string_view head, int precision, double x, double y,
                    double z, std::string_view tail) {
  LineText line;
  addTriple(line, head, precision, x, y, z);
  addText(line, tail);
  appendLine(out, line);
}

/// The same with a fourth number after "> ".
void emitQuadLine(SceneText& out, std::string_view head, int precision, double a, double b,
                  double c, double d, std::string_view tail) {
  LineText line;
  addTriple(line, head, precision, a, b, c);
  addText(line, "> ");
  addBlankSignNumber(line, precision, d);
  addText(line, tail);
  appendLine(out, line);
}

}  // namespace

void emitVector(SceneText& out, int precision, double x, double y, double z) {
  LineText line;
  addPlainNumber(line, precision, x);
  addText(line, " ");
  addPlainNumber(line, precision, y);
  addText(line, " ");
  addPlainNumber(line, precision, z);
  appendLine(out, line);
}

void emitBracketVector(SceneText& out, int precision, double x, double y, double z) {
  LineText line;
  addText(line, "<");
  addPlainNumber(line, precision, x);
  addText(line, ", ");
  addPlainNumber(line, precision, y);
  addText(line, ", ");
  addPlainNumber(line, precision, z);
  addText(line, ">");
  appendLine(out, line);
}

void emitNumber(SceneText& out, int precision, double value) {
  writePlainNumber(out, precision, value);
}

void emitBlankSignTriple(SceneText& out, int precision, double x, double y, double z) {
  emitTripleLine(out, "", precision, x, y, z, "");
}

void emitIndent9(SceneText& out) { writeText(out, "         "); }

void emitIndent12(SceneText& out) { writeText(out, "            "); }

void emitTranslateLine(SceneText& out, int precision, double x, double y, double z) {
  emitTripleLine(out, "translate <", precision, x, y, z, ">\n");
}

void emitScaleLine(SceneText& out, int precision, double x, double y, double z) {
  emitTripleLine(out, "scale     <", precision, x, y, z, ">\n");
}

void emitRotateLine(SceneText& out, int precision, double x, double y, double z) {
  emitTripleLine(out, "rotate    <", precision, x, y, z, ">\n");
}

void emitSphereLine(SceneText& out, int precision, double x, double y, double z, double radius) {
  emitQuadLine(out, "sphere { <", precision, x, y, z, radius, " }\n");
}

void emitPlaneLine(SceneText& out, int precision, double a, double b, double c, double d) {
  emitQuadLine(out, "plane { <", precision, a, b, c, d, " }\n");
}

void emitInversePlaneLine(SceneText& out, int precision, double a, double b, double c, double d) {
  emitQuadLine(out, "plane { <", precision, a, b, c, d, " inverse } \n");
}

}  // namespace zelk
