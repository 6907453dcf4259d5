#pragma once

// Reads a written scene back and checks that every piece in it lies inside
// every bound written around it, as a renderer that clips an object to its
// bound would need. The pieces are measured from the scene text itself (a
// sphere, or a cylinder or cone between two circles, placed by the scale,
// rotate and translate lines written for it), so the check knows nothing
// of how the bounds were kept. Printed numbers are rounded: `tolerance` is
// how far a piece may stick out before it counts.

#include <string>
#include <string_view>

namespace zelk::testing {

/// What the check of a POV-Ray 1.0 scene found.
struct PieceCheck {
  std::string finding;          ///< the first piece outside a bound, described, or ""
  bool negativeRadius = false;  ///< a piece has one: its bounds are inside out by design
};

/// Checks that every piece of a POV-Ray 1.0 scene lies inside each
/// bounded_by of the groups holding it. A scene with a negative radius is
/// not checked (the bounds take the radius as it stands, so they are inside
/// out). A text the reader does not understand is a finding.
PieceCheck checkPiecesInsideBounds(std::string_view scene, double tolerance);

/// The finding of checkPiecesInsideBounds, "" for a scene with a negative
/// radius.
std::string findPieceOutsideItsBound(std::string_view scene, double tolerance);

/// The first vertex of a Wavefront OBJ scene that lies outside the bounding
/// summary of its strand or of the whole object, described, or "" when there
/// is none.
std::string findVertexOutsideItsSummary(std::string_view scene, double tolerance);

}  // namespace zelk::testing
