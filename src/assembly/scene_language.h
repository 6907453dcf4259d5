#pragma once

// Scene assembly decides what is written and in which order; the language
// decides how (the contract is SceneWriter, scene_text/scene_writer.h).
// `withLanguage` is the one place where the language is chosen.

#include "core/output_languages.h"
#include "core/run_options.h"
#include "mesh_formats/binary_gltf.h"
#include "mesh_formats/binary_ply.h"
#include "mesh_formats/binary_stl.h"
#include "mesh_formats/threemf_package.h"
#include "raytracers/polyray.h"
#include "raytracers/povray10.h"
#include "raytracers/povray37.h"
#include "scene_text/scene_writer.h"
#include "raytracers/vivid.h"
#include "mesh_formats/wavefront_obj.h"
#include "mesh/solid_scene.h"

namespace zelk {

/// Calls `action` with a fresh `Language` writer, for the language `dialect`
/// names; a language written here and missing from the languages table (so
/// that no option reaches it) does not compile.
template <OutputDialect dialect, typename Language, typename Action>
decltype(auto) actAs(Action&& action) {
  static_assert(isListedLanguage(dialect), "every language written is in outputLanguages");
  Language language;
  return action(language);
}

/// Calls `action` with a fresh writer of the run's scene language. The
/// switch names every language and has no default, so that a language added
/// to OutputDialect and not here is a compile warning (an error in CI).
template <typename Action>
decltype(auto) withLanguage(const RunOptions& options, Action&& action) {
  using D = OutputDialect;
  // Under /u a mesh language writes solids (the command line refused /u
  // with any other).
  if (options.solid) {
    switch (options.dialect) {
      case D::PovRay:
      case D::Vivid:
      case D::PolyRay:
      case D::PovRay37: break;
      case D::WavefrontObj: return actAs<D::WavefrontObj, SolidScene<WavefrontObjFormat>>(action);
      case D::BinaryStl: return actAs<D::BinaryStl, SolidScene<BinaryStlFormat>>(action);
      case D::BinaryGltf: return actAs<D::BinaryGltf, SolidScene<BinaryGltfFormat>>(action);
      case D::BinaryPly: return actAs<D::BinaryPly, SolidScene<BinaryPlyFormat>>(action);
      case D::ThreeMf: return actAs<D::ThreeMf, SolidScene<ThreeMfFormat>>(action);
    }
  }
  switch (options.dialect) {
    case D::PovRay: break;  // the default language, below
    case D::Vivid: return actAs<D::Vivid, VividScene>(action);
    case D::PolyRay: return actAs<D::PolyRay, PolyRayScene>(action);
    case D::PovRay37: return actAs<D::PovRay37, PovRay37Scene>(action);
    case D::WavefrontObj: return actAs<D::WavefrontObj, WavefrontObjScene>(action);
    case D::BinaryStl: return actAs<D::BinaryStl, BinaryStlScene>(action);
    case D::BinaryGltf: return actAs<D::BinaryGltf, BinaryGltfScene>(action);
    case D::BinaryPly: return actAs<D::BinaryPly, BinaryPlyScene>(action);
    case D::ThreeMf: return actAs<D::ThreeMf, ThreeMfScene>(action);
  }
  return actAs<D::PovRay, PovRay10Scene>(action);
}

}  // namespace zelk
