#include "raytracers/povray10.h"

#include <cmath>

#include "raytracers/primitives.h"

namespace zelk {

namespace {

/// The lines that carry a connector modelled along +x from the origin onto
/// its segment: the turn about z, the turn about y and the move to the
/// segment's start, each at nine blanks and each left out when it is the
/// identity.
void emitSegmentPlacement(SceneText& out, int precision, const DotPoint& currentDot,
                          const SegmentGeometry& geometry) {
  if (geometry.rotateZ != 0) {
    emitIndent9(out);
    emitRotateLine(out, precision, 0, 0, geometry.rotateZ);
  }
  if (geometry.rotateY != 0) {
    emitIndent9(out);
    emitRotateLine(out, precision, 0, geometry.rotateY, 0);
  }
  if (currentDot.x != 0 || currentDot.y != 0 || currentDot.z != 0) {
    emitIndent9(out);
    emitTranslateLine(out, precision, currentDot.x, currentDot.y, currentDot.z);
  }
}

/// The unit double cone `Connector_2` clipped to the frustum, shaped, turned
/// onto the segment and moved.
void emitPovRay10Cone(SceneText& out, const RunOptions& options, const DotPoint& currentDot,
                      const SegmentGeometry& geometry, const TaperedShape& s) {
  const int precision = options.precision;
  writeText(out, "      object {\n");
  writeText(out, "         quadric { Connector_2 }\n");
  writeText(out, "         clipped_by {\n");
  emitIndent12(out);
  emitPlaneLine(out, precision, 1, 0, 0, s.bigRim);
  emitIndent12(out);
  emitInversePlaneLine(out, precision, 1, 0, 0, s.smallRim);
  writeText(out, "         }\n");

  // Put the frustum's start rim at 0, stretch it to its length, set it back
  // by the inset; a narrowing cone is then turned to open toward +x.
  if (s.narrowing) {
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

void emitPovRay10Cylinder(SceneText& out, const RunOptions& options, const DotPoint& currentDot,
                          const SegmentGeometry& geometry) {
  const int precision = options.precision;
  writeText(out, "      object {\n");
  writeText(out, "         Connector_1\n");
  // Identity transforms are left out; the tests are on the stored values.
  if (geometry.length != 1 || currentDot.radius != 1) {
    emitIndent9(out);
    emitScaleLine(out, precision, geometry.length, currentDot.radius, currentDot.radius);
  }
  emitSegmentPlacement(out, precision, currentDot, geometry);
  emitTextureAndClose(out, options.preTextureTransforms, options.textureName);
}

void writeConnector(PovRay10Scene&, SceneText& out, const RunOptions& options,
                    const DotPoint& from, const DotPoint&, const ConnectorShape& connector) {
  if (connector.kind == ConnectorKind::Cone)
    emitPovRay10Cone(out, options, from, connector.geometry, connector.taper);
  else
    emitPovRay10Cylinder(out, options, from, connector.geometry);
}

bool writtenShapeKeepsSlope(const TaperedShape& shape, int precision) {
  double bigRim = valueAsWritten(precision, shape.bigRim);
  double smallRim = valueAsWritten(precision, shape.smallRim);
  if (bigRim == smallRim) return false;
  double stretch = valueAsWritten(precision, shape.stretch);
  return !(std::fabs(stretch * std::fabs(bigRim - smallRim) - shape.frustumLength) >
           0.01 * shape.frustumLength);
}

}  // namespace zelk
