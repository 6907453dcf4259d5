#pragma once

#include "app/run_options.h"
#include "scene/scene_text.h"

namespace zelk {

/// Writes the declarations that follow the header: for POV-Ray the default
/// texture, the unit sphere `Dot`, the unit cylinder `Connector_1`, the unit
/// double cone `Connector_2` and the nine transform placeholders; for PolyRay
/// the default texture and the identity `ZELK_Transform`; for Vivid nothing,
/// since its objects name no declarations.
void emitPrelude(SceneText& out, OutputDialect dialect);

}  // namespace zelk
