/*
 * Joins two dots of different radius by a piece of the cone that touches both spheres. The shape
 * is solved first along the segment alone, without regard to its direction, and every dialect
 * starts from that result. POV-Ray then gets a clipped cone and a chain of transforms, provided
 * the rounded numbers still fit together. For Vivid and PolyRay the same turn and move are worked
 * out here in doubles, so that only finished end points are written.
 */
#include "scene/tapered_connector.h"

#include <charconv>

#include "scene/cone_statement.h"
#include "scene/primitives.h"
#include "scene/segment_placement.h"
#include "scene/straight_connector.h"

namespace zelk {

namespace {

bool isFiniteShape(const TaperedShape& s) {
  return std::isfinite(s.bigRadius) && std::isfinite(s.smallRadius) && std::isfinite(s.apexGap) &&
         std::isfinite(s.apexDistance) && std::isfinite(s.bigInset) &&
         std::isfinite(s.smallInset) && std::isfinite(s.frustumLength) &&
         std::isfinite(s.bigRim) && std::isfinite(s.smallRim) && std::isfinite(s.stretch);
}

bool isFinitePoint(const ScenePoint& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

/// The value that the scene file will hold for `value`.
double asWritten(int precision, double value) {
  // A finite double has at most 309 digits before the point, so 400 characters also hold the sign,
  // the point and the single-digit precision that the command line accepts.
  char text[400];
  std::size_t length = formatFixed(text, precision, value);
  double parsed = 0;
  std::from_chars(text, text + length, parsed);
  return parsed;
}

/// Carries a point on the x axis onto the segment: about z, about y, then
/// by the current dot.
ScenePoint moveOntoSegment(ScenePoint p, const DotPoint& currentDot,
                           const SegmentGeometry& geometry) {
  // The turn about z must come before the one about y, since rotations do not commute. With 90
  // degrees about z, (2, 0, 0) goes to about (0, 2, 0); with 90 about y alone, to about (0, 0,
  // -2). Both new coordinates are computed before either is stored, because each formula needs the
  // old pair.
  if (geometry.rotateZ != 0) {
    double theta = geometry.rotateZ * degreesToRadians;
    double x = p.x * std::cos(theta) - p.y * std::sin(theta);
    double y = p.x * std::sin(theta) + p.y * std::cos(theta);
    p.x = x;
    p.y = y;
  }
  if (geometry.rotateY != 0) {
    double phi = geometry.rotateY * degreesToRadians;
    double x = p.x * std::cos(phi) + p.z * std::sin(phi);
    double z = -p.x * std::sin(phi) + p.z * std::cos(phi);
    p.x = x;
    p.z = z;
  }
  if (currentDot.x != 0 || currentDot.y != 0 || currentDot.z != 0) {
    p.x = currentDot.x + p.x;
    p.y = currentDot.y + p.y;
    p.z = currentDot.z + p.z;
  }
  return p;
}

void emitPovRayCone(SceneText& out, const RunOptions& options, const DotPoint& currentDot,
                    const SegmentGeometry& geometry, const TaperedShape& s) {
  const int precision = options.precision;
  writeText(out, "      object {\n");
  writeText(out, "         quadric { Connector_2 }\n");
  writeText(out, "         clipped_by {\n");
  // The unclipped cone's radius equals its distance from the apex along x, so a rim's radius is
  // also its x position. The two planes keep the part between the rims, which also removes the
  // half on the negative side.
  emitIndent12(out);
  emitPlaneLine(out, precision, 1, 0, 0, s.bigRim);
  emitIndent12(out);
  emitInversePlaneLine(out, precision, 1, 0, 0, s.smallRim);
  writeText(out, "         }\n");

  // Put the frustum's start rim at 0, stretch it to its length, set it back
  // by the inset; a narrowing cone is then turned to open toward +x.
  if (s.narrowing) {
    // For radii 2 then 1 at length 2, the clipped piece runs from x = 0.866 to 1.732. The three
    // steps take it to -0.866..0, then -1.5..0, then -2.5..-1, and the half turn gives 1..2.5.
    // Moving the rim to 0 first keeps the stretch from shifting it.
    if (s.bigRim != 0) {
      emitIndent9(out);
      emitTranslateLine(out, precision, -s.bigRim, 0, 0);
    }
    if (s.stretch != 1) {
      emitIndent9(out);
      emitScaleLine(out, precision, s.stretch, 1, 1);
    }
    if (s.bigInset != 0) {
      emitIndent9(out);
      emitTranslateLine(out, precision, -s.bigInset, 0, 0);
    }
    emitIndent9(out);
    emitRotateLine(out, precision, 0, 180, 0);
  } else {
    if (s.smallRim != 0) {
      emitIndent9(out);
      emitTranslateLine(out, precision, -s.smallRim, 0, 0);
    }
    if (s.stretch != 1) {
      emitIndent9(out);
      emitScaleLine(out, precision, s.stretch, 1, 1);
    }
    if (s.smallInset != 0) {
      emitIndent9(out);
      emitTranslateLine(out, precision, -s.smallInset, 0, 0);
    }
  }

  // Then onto the segment, as every connector is.
  emitSegmentPlacement(out, precision, currentDot, geometry);
  emitTextureAndClose(out, options.preTextureTransforms, options.textureName);
}

}  // namespace

TaperedShape computeTaperedShape(const DotPoint& currentDot, const DotPoint& nextDot,
                                 double length) {
  TaperedShape s;
  // Equal radii count as narrowing, but their difference of 0 makes the gap or the stretch
  // infinite, so the shape ends up not drawable.
  s.narrowing = currentDot.radius >= nextDot.radius;
  s.bigRadius = s.narrowing ? currentDot.radius : nextDot.radius;
  s.smallRadius = s.narrowing ? nextDot.radius : currentDot.radius;

  // The sine of the cone's half angle is the difference of the radii over the length, so a
  // touching cone needs the length to be the larger. NaN fails both this test and the next.
  if (s.smallRadius > 0 && length > s.bigRadius - s.smallRadius) {
    // By similar triangles, gap / small radius = (gap + length) / big radius. Radii 2 and 1 at
    // length 2 give a gap of 2, an apex distance of 4, and insets of 1 and 0.5.
    s.apexGap = s.smallRadius / (s.bigRadius - s.smallRadius) * length;
    s.apexDistance = length + s.apexGap;
    s.bigInset = s.bigRadius * s.bigRadius / s.apexDistance;
    s.smallInset = s.smallRadius * s.smallRadius / s.apexGap;
  } else if (s.smallRadius == 0 && length > s.bigRadius) {
    // A dot of no size: the cone's apex is its centre.
    s.apexGap = 0;
    s.apexDistance = length;
    s.bigInset = s.bigRadius * s.bigRadius / s.apexDistance;
    s.smallInset = 0;
  } else {
    return s;  // one sphere inside the other, or a negative radius
  }
  // Both planes of contact are shifted from their centres toward the apex, so the big inset
  // shortens the frustum and the small one lengthens it: 2 - 1 + 0.5 = 1.5 in that example.
  s.frustumLength = length - s.bigInset + s.smallInset;
  s.bigRim = std::sqrt(s.bigRadius * s.bigRadius - s.bigInset * s.bigInset);
  s.smallRim = std::sqrt(s.smallRadius * s.smallRadius - s.smallInset * s.smallInset);
  s.stretch = s.frustumLength / std::fabs(s.bigRim - s.smallRim);
  s.drawable = isFiniteShape(s);
  return s;
}

// With rims 1.732 and 0.866, stretch 1.732 and length 1.5, two decimals give 1.73 * 0.86 = 1.488,
// which is within 0.015 and passes. No decimals give 2 * 1 = 2, which fails.
bool writtenShapeKeepsSlope(const TaperedShape& shape, int precision) {
  double bigRim = asWritten(precision, shape.bigRim);
  double smallRim = asWritten(precision, shape.smallRim);
  if (bigRim == smallRim) return false;
  double stretch = asWritten(precision, shape.stretch);
  return !(std::fabs(stretch * std::fabs(bigRim - smallRim) - shape.frustumLength) >
           0.01 * shape.frustumLength);
}

ConeEnds computeConeEnds(const TaperedShape& shape, const DotPoint& currentDot,
                         const SegmentGeometry& geometry) {
  ConeEnds ends;
  if (shape.narrowing) {
    // The base is the end at the current dot, whichever rim is larger. Radii 2 then 1 at length 2
    // put the ends at 1 and 2.5; radii 1 then 2 put them at -0.5 and 1.
    ends.basePoint.x = std::fabs(shape.bigInset);
    ends.apexPoint.x = std::fabs(shape.bigInset) + std::fabs(shape.frustumLength);
    ends.baseRadius = shape.bigRim;
    ends.apexRadius = shape.smallRim;
  } else {
    ends.basePoint.x = -std::fabs(shape.smallInset);
    ends.apexPoint.x = std::fabs(shape.frustumLength) - std::fabs(shape.smallInset);
    ends.baseRadius = shape.smallRim;
    ends.apexRadius = shape.bigRim;
  }
  ends.basePoint = moveOntoSegment(ends.basePoint, currentDot, geometry);
  ends.apexPoint = moveOntoSegment(ends.apexPoint, currentDot, geometry);
  return ends;
}

void emitTaperedConnector(SceneText& out, const RunOptions& options, const DotPoint& currentDot,
                          const DotPoint& nextDot, const SegmentGeometry& geometry) {
  if (geometry.length == 0) return;
  TaperedShape shape = computeTaperedShape(currentDot, nextDot, geometry.length);
  // This has to come before any use of the shape: a rejected one may hold zeros or infinities in
  // its fields.
  if (!shape.drawable) return;

  switch (options.dialect) {
    case OutputDialect::PovRay:
      if (writtenShapeKeepsSlope(shape, options.precision))
        emitPovRayCone(out, options, currentDot, geometry, shape);
      else
        emitStraightConnector(out, options, currentDot, nextDot, geometry);
      break;
    case OutputDialect::Vivid:
    case OutputDialect::PolyRay: {
      ConeEnds ends = computeConeEnds(shape, currentDot, geometry);
      // Ends beyond the range of doubles cannot be written.
      if (!isFinitePoint(ends.basePoint) || !isFinitePoint(ends.apexPoint)) return;
      if (options.dialect == OutputDialect::Vivid)
        emitVividCone(out, options.precision, ends);
      else
        emitPolyRayCone(out, options, ends);
      break;
    }
  }
}

}  // namespace zelk
