/*
 * Writes up to three transform lines in a fixed order: both turns act about the origin, so they
 * must come before the move to `currentDot`.
 */
#include "scene/segment_placement.h"

#include "scene/primitives.h"

namespace zelk {

void emitSegmentPlacement(SceneText& out, int precision, const DotPoint& currentDot,
                          const SegmentGeometry& geometry) {
  // The exact value is tested, not the printed one, so a tiny angle still writes a line of zeros.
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

}  // namespace zelk
