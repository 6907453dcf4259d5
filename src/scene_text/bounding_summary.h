#pragma once

#include <string_view>

#include "geometry/bounds.h"
#include "scene_text/scene_text.h"

namespace zelk {

/// The bounding summary: the bounds as passed in (never fudged) and their
/// centre, nine labelled lines, each line after `indent`. POV-Ray writes it
/// inside a "/* */" comment; a mesh writes it behind its own comment mark.
void writeBoundingSummaryLines(SceneText& out, int precision, std::string_view indent,
                               const BoundsBox& bounds);

/// The summary as a POV-Ray comment block, "   /*" to "   */", after `nest`.
void writeBoundingSummary(SceneText& out, int precision, std::string_view nest,
                          const BoundsBox& bounds);

}  // namespace zelk
