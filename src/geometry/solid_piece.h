#pragma once

#include <cstdint>

#include "core/dot_point.h"
#include "core/vector3.h"

namespace zelk {

/// One piece of a solid, as the union of an object's pieces is built from
/// them: a dot's sphere, the round cone that is the convex hull of two dots'
/// spheres (what a tapered connector and its two spheres cover), or a
/// cylinder with flat end discs (a straight connector as it is drawn).
struct SolidPiece {
  enum class Kind : std::uint8_t { Sphere, RoundCone, Cylinder };
  Kind kind = Kind::Sphere;
  Vector3 a{}, b{};        ///< centre (sphere), or the two ends' centres
  double ra = 0, rb = 0;   ///< radius at `a` and at `b` (a cylinder has ra at both)
  DotColour colourA{}, colourB{};  ///< the colour of the end at `a`, at `b`
};

/// The piece's box: low and high corner.
struct PieceBox {
  Vector3 low{}, high{};
};

PieceBox pieceBox(const SolidPiece& piece);

/// The exact signed distance from `p` to the piece: negative inside.
double pieceDistance(const SolidPiece& piece, const Vector3& p);

/// The colour the piece gives a point `p` near it: a connector's from the
/// end nearer along its axis, as a connector's shell colours its two ends.
DotColour pieceColourAt(const SolidPiece& piece, const Vector3& p);

/// The piece's smallest radius above 0 (0 where it has none).
double smallestPositiveRadius(const SolidPiece& piece);

/// A piece's surface area, roughly: enough to size the job.
double pieceArea(const SolidPiece& piece);

}  // namespace zelk
