#pragma once

#include "render/png_picture.h"
#include "render/silhouette.h"
#include "render/silhouette_compare.h"

namespace zelk::testing {

/// Three panes side by side, every pixel shown twice as wide and high: the
/// tested silhouette, the reference, and the comparison (grey where both are
/// covered, yellow for forgiven edge pixels, red where only the tested
/// picture is covered, cyan where only the reference is).
RgbPicture comparisonPicture(const Silhouette& tested, const Silhouette& reference,
                             const SilhouetteComparison& comparison);

}  // namespace zelk::testing
