/*
 * Answers geometric questions about one sphere, round cone or cylinder, each function branching on
 * the piece's kind and keeping no state. Both distance helpers work in coordinates scaled by the
 * squared axis length and divide it out at the end, so a cone or cylinder needs two distinct end
 * centres. A cylinder has ra at both ends, and its rb never counts.
 */
#include "geometry/solid_piece.h"

#include <algorithm>
#include <cmath>

namespace zelk {

namespace {

/// The convex hull of the spheres (a, ra) and (b, rb), neither inside the
/// other: the distance in the plane of the axis and the point, where the
/// hull is two circles joined by their common tangent, with a single root.
double roundConeDistance(const SolidPiece& piece, const Vector3& p) {
  const Vector3 ba = piece.b - piece.a;
  const double l2 = dot(ba, ba);
  const double rr = piece.ra - piece.rb;
  // Positive only while neither sphere contains the other; the square root in the last return
  // depends on that.
  const double a2 = l2 - rr * rr;
  const double il2 = 1.0 / l2;
  const Vector3 pa = p - piece.a;
  const double y = dot(pa, ba);
  const double z = y - l2;
  const Vector3 across = pa * l2 - ba * y;
  const double x2 = dot(across, across);
  const double y2 = y * y * l2;
  const double z2 = z * z * l2;
  const double k = (rr > 0 ? 1.0 : rr < 0 ? -1.0 : 0.0) * rr * rr * x2;
  const double zSign = z > 0 ? 1.0 : z < 0 ? -1.0 : 0.0;
  const double ySign = y > 0 ? 1.0 : y < 0 ? -1.0 : 0.0;
  // The first two returns are for points whose nearest surface is an end sphere, b then a; the
  // last is for the slanted side. With ends 4 apart, both radii 1 and a point 3 off the axis
  // midway, x2 is 2304 and the side gives 48 / 16 - 1 = 2.
  if (zSign * a2 * z2 > k) return std::sqrt(x2 + z2) * il2 - piece.rb;
  if (ySign * a2 * y2 < k) return std::sqrt(x2 + y2) * il2 - piece.ra;
  return (std::sqrt(x2 * a2 * il2) + y * rr) * il2 - piece.ra;
}

/// The cylinder from a to b of radius ra with flat end discs.
double cylinderDistance(const SolidPiece& piece, const Vector3& p) {
  const Vector3 ba = piece.b - piece.a;
  const Vector3 pa = p - piece.a;
  const double baba = dot(ba, ba);
  const double paba = dot(pa, ba);
  const Vector3 across = pa * baba - ba * paba;
  const double x = std::sqrt(dot(across, across)) - piece.ra * baba;
  const double y = std::fabs(paba - baba * 0.5) - baba * 0.5;
  const double x2 = x * x;
  const double y2 = y * y * baba;
  // Inside, the nearer of side and disc counts; outside, only the positive excesses add up, which
  // gives the distance to the rim when both are.
  const double d = std::max(x, y) < 0.0 ? -std::min(x2, y2)
                                        : (x > 0.0 ? x2 : 0.0) + (y > 0.0 ? y2 : 0.0);
  return (d < 0 ? -std::sqrt(-d) : std::sqrt(d)) / baba;
}

}  // namespace

double pieceArea(const SolidPiece& piece) {
  const double pi = 3.14159265358979323846;
  const double big = std::max(piece.ra, piece.kind == SolidPiece::Kind::RoundCone ? piece.rb : piece.ra);
  if (piece.kind == SolidPiece::Kind::Sphere) return 4 * pi * big * big;
  const Vector3 d = piece.b - piece.a;
  return 2 * pi * big * std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) + 2 * pi * big * big;
}

PieceBox pieceBox(const SolidPiece& piece) {
  const double rb = piece.kind == SolidPiece::Kind::Cylinder ? piece.ra : piece.rb;
  if (piece.kind == SolidPiece::Kind::Sphere)
    return {{piece.a.x - piece.ra, piece.a.y - piece.ra, piece.a.z - piece.ra},
            {piece.a.x + piece.ra, piece.a.y + piece.ra, piece.a.z + piece.ra}};
  // For a cylinder this boxes a sphere at each end, so it reaches up to ra beyond the flat discs.
  return {{std::min(piece.a.x - piece.ra, piece.b.x - rb), std::min(piece.a.y - piece.ra, piece.b.y - rb),
           std::min(piece.a.z - piece.ra, piece.b.z - rb)},
          {std::max(piece.a.x + piece.ra, piece.b.x + rb), std::max(piece.a.y + piece.ra, piece.b.y + rb),
           std::max(piece.a.z + piece.ra, piece.b.z + rb)}};
}

double pieceDistance(const SolidPiece& piece, const Vector3& p) {
  switch (piece.kind) {
    case SolidPiece::Kind::Sphere: {
      const Vector3 d = p - piece.a;
      return std::sqrt(dot(d, d)) - piece.ra;
    }
    case SolidPiece::Kind::RoundCone: return roundConeDistance(piece, p);
    case SolidPiece::Kind::Cylinder: return cylinderDistance(piece, p);
  }
  return 0;
}

DotColour pieceColourAt(const SolidPiece& piece, const Vector3& p) {
  if (piece.kind == SolidPiece::Kind::Sphere) return piece.colourA;
  const Vector3 ba = piece.b - piece.a;
  // The exact midpoint goes to colourB, as the comparison is strict.
  return dot(p - piece.a, ba) * 2 < dot(ba, ba) ? piece.colourA : piece.colourB;
}

double smallestPositiveRadius(const SolidPiece& piece) {
  // A cone tapering to a point has radius 0 at one end, so radii 0 and 3 give 3.
  if (piece.kind != SolidPiece::Kind::RoundCone || !(piece.rb > 0)) return piece.ra;
  if (!(piece.ra > 0)) return piece.rb;
  return std::min(piece.ra, piece.rb);
}

}  // namespace zelk
