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

/// The first piece of a POV-Ray 1.0 scene that reaches outside a bounded_by
/// of a composite holding it, described, or "" when there is none. A scene
/// with a negative radius is not checked (its bounds are kept as computed,
/// inside out): "" too. A text the reader does not understand is a finding.
std::string findPieceOutsideItsBound(std::string_view scene, double tolerance);

/// The first vertex of a Wavefront OBJ scene that lies outside the bounding
/// summary of its strand or of the whole object, described, or "" when there
/// is none.
std::string findVertexOutsideItsSummary(std::string_view scene, double tolerance);

}  // namespace zelk::testing
