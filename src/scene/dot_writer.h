#pragma once

#include "app/run_options.h"
#include "input/dot_point.h"
#include "scene/scene_text.h"

namespace zelk {

/// Writes the sphere of one dot in the run's dialect. POV-Ray: an instance of
/// the unit sphere `Dot` scaled and moved (or a sphere primitive with /s),
/// inside an object block with its texture when `wrapped`. Vivid: a sphere
/// statement with y and z exchanged in the text. PolyRay: a sphere object;
/// only the file's first dot (`isFirstDot`) names the run's texture, every
/// other one names `ZELK_Texture`.
void emitDot(SceneText& out, const RunOptions& options, const DotPoint& dot, bool wrapped,
             bool isFirstDot);

}  // namespace zelk
