#include "raytracers/povray37_colour.h"

#include <cmath>
#include <string_view>

namespace zelk {

namespace {

/// The longest period of a connector's gradient, in segment lengths: only a
/// cone between two nearly equal spheres far inside each other reaches out
/// this far, and a longer one would squeeze the two colours of the map
/// closer than POV-Ray keeps them apart.
constexpr double longestPeriod = 1 << 20;

/// "srgb <r, g, b>" of a colour, each component with 4 decimals, trimmed.
std::string colourText(const DotColour& colour) {
  char number[400];
  std::string text = "srgb <";
  text.append(number, formatTrimmedFixed(number, colourDecimals, colour.red));
  text += ", ";
  text.append(number, formatTrimmedFixed(number, colourDecimals, colour.green));
  text += ", ";
  text.append(number, formatTrimmedFixed(number, colourDecimals, colour.blue));
  text += '>';
  return text;
}

Vector3 centreAsWritten(int precision, const DotPoint& dot) {
  return {valueAsWritten(precision, dot.x), valueAsWritten(precision, dot.y),
          valueAsWritten(precision, dot.z)};
}

void writePatternNumber(SceneText& out, double value) {
  writeTrimmedNumber(out, povRay37PatternPrecision, value);
}

void writePatternVector(SceneText& out, double x, double y, double z) {
  writeText(out, "<");
  writePatternNumber(out, x);
  writeText(out, ", ");
  writePatternNumber(out, y);
  writeText(out, ", ");
  writePatternNumber(out, z);
  writeText(out, ">");
}

/// " texture { <texture> pigment { " – the opening of every piece's texture.
void openTexture(SceneText& member, const RunOptions& options) {
  writeText(member, " texture { ");
  writeText(member, options.textureName);
  writeText(member, " pigment { ");
}

void writeFlatTexture(SceneText& member, const RunOptions& options, std::string_view colour) {
  openTexture(member, options);
  writeText(member, colour);
  writeText(member, " } }");
}

}  // namespace

bool writePovRay37DotTexture(SceneText& member, const RunOptions& options, const DotPoint& dot) {
  if (!dot.coloured) return false;
  writeFlatTexture(member, options, colourText(dot.colour));
  return true;
}

bool writePovRay37ConnectorTexture(SceneText& member, const RunOptions& options,
                                   const DotPoint& from, const DotPoint& to,
                                   const Vector3& pieceStart, const Vector3& pieceEnd) {
  if (!from.coloured && !to.coloured) return false;
  if (!from.coloured || !to.coloured) {
    writeFlatTexture(member, options, colourText(from.coloured ? from.colour : to.colour));
    return true;
  }
  const std::string first = colourText(from.colour);
  const std::string second = colourText(to.colour);
  // The colours sit at the centres as the spheres are written.
  const Vector3 a = centreAsWritten(options.precision, from);
  const Vector3 b = centreAsWritten(options.precision, to);
  const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
  const double squaredLength = dx * dx + dy * dy + dz * dz;
  // Centres that coincide as written leave no direction to run along.
  if (first == second || squaredLength == 0) {
    writeFlatTexture(member, options, second);
    return true;
  }
  // Where the piece's ends lie along the segment, 0 at the first centre and
  // 1 at the second: a cone of contact may reach beyond either centre.
  auto along = [&](const Vector3& p) {
    return ((p.x - a.x) * dx + (p.y - a.y) * dy + (p.z - a.z) * dz) / squaredLength;
  };
  const double low = std::fmin(along(pieceStart), along(pieceEnd));
  const double high = std::fmax(along(pieceStart), along(pieceEnd));
  // A gradient repeats every period; the map's two colours sit at the
  // centres in the middle of one period, each held flat out to the period's
  // ends. The period doubles until the whole piece lies a quarter of a
  // segment inside it.
  double period = 2;
  auto lead = [&] { return (period - 1) / 2; };  // from the period's start to the first centre
  while ((low < 0.25 - lead() || high > 0.75 + lead()) && period < longestPeriod) period *= 2;

  openTexture(member, options);
  writeText(member, "gradient ");
  writePatternVector(member, dx, dy, dz);
  writeText(member, " color_map { [");
  writePatternNumber(member, lead() / period);
  writeText(member, " ");
  writeText(member, first);
  writeText(member, "] [");
  writePatternNumber(member, (lead() + 1) / period);
  writeText(member, " ");
  writeText(member, second);
  writeText(member, "] } scale ");
  writePatternNumber(member, period * std::sqrt(squaredLength));
  writeText(member, " translate ");
  writePatternVector(member, a.x - lead() * dx, a.y - lead() * dy, a.z - lead() * dz);
  writeText(member, " } }");
  return true;
}

}  // namespace zelk
