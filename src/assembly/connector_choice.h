#pragma once

#include "core/dot_point.h"
#include "core/run_options.h"
#include "geometry/connector_shape.h"
#include "scene_text/connector_rules.h"

namespace zelk {

/// The one place where a connector is decided, for every language: none
/// under /so; else the cylinder or cone of shapeConnector, then the
/// language's `rules` applied (a cone that POV-Ray 1.0 cannot print becomes
/// the cylinder; a cylinder of no radius, a cone beyond the range of doubles
/// or ends that print alike draw nothing where the language says so). A
/// segment too long for its length to be a number throws NumberOutOfRange,
/// under /so as well: no connector may vanish because of it. Where
/// the rules spare a cylinder its angles, they are left at 0.
ConnectorShape chooseConnector(const DotPoint& from, const DotPoint& to,
                               const RunOptions& options, const ConnectorRules& rules);

}  // namespace zelk
