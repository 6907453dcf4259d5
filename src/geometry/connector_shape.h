#pragma once

#include "core/dot_point.h"
#include "geometry/segment_geometry.h"
#include "geometry/tapered_shape.h"

namespace zelk {

/// What is drawn between two consecutive dots.
enum class ConnectorKind {
  None,      ///< nothing: no length, no cone touching both spheres, or a language's rule
  Cylinder,  ///< from the first dot's centre to the second's, of the first dot's radius
  Cone,      ///< the cone between the circles where it touches both spheres
};

/// The connector's geometry, decided once by the scene assembly for every
/// language: its kind, the segment it lies on and, for a cone, its shape.
/// `ends` are the centres and radii of the drawn piece's two ends: for a
/// cylinder the two dots' centres with the first dot's radius at both, for
/// a cone its circles of contact (an end of radius 0 is its apex).
struct ConnectorShape {
  ConnectorKind kind = ConnectorKind::None;
  SegmentGeometry geometry;
  TaperedShape taper;  ///< for a cone
  ConeEnds ends;
  /// It starts at a junction, at a dot made before the one before it, so
  /// that it meets other connectors there than the one written last.
  bool branch = false;
};

/// The cylinder from `from` to `to` on `geometry`.
ConnectorShape cylinderShape(const DotPoint& from, const DotPoint& to,
                             const SegmentGeometry& geometry);

/// True when shapeConnector may make a cone from `from` to `to` (a segment
/// of some length between dots of different radii, cones allowed): the
/// only connector whose ends are placed by the segment's angles.
bool mayBeCone(const DotPoint& from, const DotPoint& to, const SegmentGeometry& geometry,
               bool cylindersOnly);

/// The connector from `from` to `to` on `geometry` (of a finite length):
/// none for a segment of no length; a cylinder where the radii are equal or
/// `cylindersOnly`; else the cone touching both spheres, or none where
/// there is no such cone.
ConnectorShape shapeConnector(const DotPoint& from, const DotPoint& to,
                              const SegmentGeometry& geometry, bool cylindersOnly);

}  // namespace zelk
