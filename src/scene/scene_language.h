#pragma once

// Scene assembly decides what is written and in which order; the language
// decides how (the contract is SceneWriter, scene/scene_writer.h).
// `withLanguage` is the one place where the language is chosen.

#include "core/run_options.h"
#include "scene/binary_gltf.h"
#include "scene/binary_ply.h"
#include "scene/binary_stl.h"
#include "scene/polyray.h"
#include "scene/povray10.h"
#include "scene/povray37.h"
#include "scene/scene_writer.h"
#include "scene/vivid.h"
#include "scene/wavefront_obj.h"

namespace zelk {

/// Calls `action` with a fresh writer of the run's scene language. The
/// switch names every language and has no default, so that a language added
/// to OutputDialect and not here is a compile warning (an error in CI).
template <typename Action>
decltype(auto) withLanguage(const RunOptions& options, Action&& action) {
  switch (options.dialect) {
    case OutputDialect::PovRay: break;  // the default language, below
    case OutputDialect::Vivid: { VividScene language; return action(language); }
    case OutputDialect::PolyRay: { PolyRayScene language; return action(language); }
    case OutputDialect::PovRay37: { PovRay37Scene language; return action(language); }
    case OutputDialect::WavefrontObj: { WavefrontObjScene language; return action(language); }
    case OutputDialect::BinaryStl: { BinaryStlScene language; return action(language); }
    case OutputDialect::BinaryGltf: { BinaryGltfScene language; return action(language); }
    case OutputDialect::BinaryPly: { BinaryPlyScene language; return action(language); }
  }
  PovRay10Scene language;
  return action(language);
}

}  // namespace zelk
