#pragma once

// Scene assembly decides what is written and in which order; the language
// decides how (the contract is SceneWriter, scene_text/scene_writer.h).
// `withLanguage` is the one place where the language is chosen.

#include "core/run_options.h"
#include "mesh_formats/binary_gltf.h"
#include "mesh_formats/binary_ply.h"
#include "mesh_formats/binary_stl.h"
#include "raytracers/polyray.h"
#include "raytracers/povray10.h"
#include "raytracers/povray37.h"
#include "scene_text/scene_writer.h"
#include "raytracers/vivid.h"
#include "mesh_formats/wavefront_obj.h"
#include "mesh/solid_scene.h"

namespace zelk {

/// Calls `action` with a fresh writer of the run's scene language. The
/// switch names every language and has no default, so that a language added
/// to OutputDialect and not here is a compile warning (an error in CI).
template <typename Action>
decltype(auto) withLanguage(const RunOptions& options, Action&& action) {
  // Under /u a mesh language writes solids (the command line refused /u
  // with any other).
  if (options.solid) {
    switch (options.dialect) {
      case OutputDialect::PovRay:
      case OutputDialect::Vivid:
      case OutputDialect::PolyRay:
      case OutputDialect::PovRay37: break;
      case OutputDialect::WavefrontObj: { SolidScene<WavefrontObjFormat> language; return action(language); }
      case OutputDialect::BinaryStl: { SolidScene<BinaryStlFormat> language; return action(language); }
      case OutputDialect::BinaryGltf: { SolidScene<BinaryGltfFormat> language; return action(language); }
      case OutputDialect::BinaryPly: { SolidScene<BinaryPlyFormat> language; return action(language); }
    }
  }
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
