#pragma once

namespace zelk {

/// How a scene language's own limits change what connector is drawn. Every
/// writer states its rules (`connectorRules`); the scene assembly applies
/// them where it decides each connector, so that no writer drops or changes
/// a connector on its own.
struct ConnectorRules {
  /// POV-Ray 1.0: a cone whose numbers, as printed, no longer describe it
  /// (writtenShapeKeepsSlope, raytracers/povray10.h) is drawn as the
  /// cylinder instead.
  bool printedConeKeepsSlope = false;
  /// Which cylinders draw nothing: none, or those of radius exactly 0
  /// (POV-Ray 3.7, as for its dots).
  enum class Radius { AnyDraws, ZeroDrawsNothing };
  Radius cylinderRadius = Radius::AnyDraws;
  /// A cone whose ends lie beyond the range of doubles draws nothing.
  bool coneEndsFinite = false;
  /// A cylinder or cone whose two ends print alike (POV-Ray 3.7's trimmed
  /// "<x, y, z>"; endsPrintAlike, raytracers/povray37_text.h) draws
  /// nothing: POV-Ray stops on such a degenerate piece.
  bool printedEndsDiffer = false;
  /// A cylinder's segment gets its angles (two arc tangents), for a
  /// language that turns a unit cylinder into place by them. A mesh makes
  /// its cylinders from the ends and the direction alone and spares them;
  /// cones are always placed by the angles.
  bool cylinderAngles = true;
};

}  // namespace zelk
