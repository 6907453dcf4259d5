#pragma once

// Every scene language is one plain struct, holding whatever its writer
// keeps during a run, and one set of free functions overloaded on it:
//
//   writeSceneStart(L&, SceneText&, const RunOptions&, const SceneFacts&)
//       header, prelude (unless /d), declaration, opening of the first strand
//   writeStrandStart(L&, SceneText&, const RunOptions&)
//       opening of a strand after a strand break
//   writeStrandEnd(L&, SceneText&, const RunOptions&, const BoundsBox& strand, bool lastStrand)
//       closing of a strand, at a strand break or at the end
//   writeSceneEnd(L&, SceneText&, const RunOptions&, const BoundsBox& overall)
//       closing of the object, after the last strand's end
//   writeDot(L&, SceneText&, const RunOptions&, const DotPoint&, DotRole)
//   writeStraightConnector(L&, SceneText&, const RunOptions&, const DotPoint& from,
//                          const DotPoint& to, const SegmentGeometry&)
//       a segment of length above 0 whose radii are equal, or any under /c1
//   writeTaperedConnector(L&, SceneText&, const RunOptions&, const DotPoint& from,
//                         const DotPoint& to, const SegmentGeometry&, const TaperedShape&)
//       a segment of length above 0 with a drawable cone
//   drawsReadAheadFrames(const L&)
//       whether reading ahead to a new strand's first dot turns the spinner
//
// and, only where it must see the whole scene before writing its first line:
//
//   bool wantsRehearsal(const L&, const RunOptions&, const SceneFacts&)
//   bool isRehearsalSettled(const L&)   (optional: the rehearsal may stop here)
//   void endRehearsal(L&)
//       the whole conversion is first run silently into nothing, with the
//       same writer, which notes what it needs; then the real pass follows
//
// Scene assembly decides what is written and in which order; the language
// decides how. `withLanguage` is the one place where the language is chosen.

#include <utility>

#include "core/run_options.h"
#include "scene/binary_gltf.h"
#include "scene/binary_ply.h"
#include "scene/binary_stl.h"
#include "scene/polyray.h"
#include "scene/povray10.h"
#include "scene/povray37.h"
#include "scene/vivid.h"
#include "scene/wavefront_obj.h"

namespace zelk {

/// Calls `action` with a fresh writer of the run's scene language.
template <typename Action>
decltype(auto) withLanguage(const RunOptions& options, Action&& action) {
  switch (options.dialect) {
    case OutputDialect::Vivid: { VividScene language; return action(language); }
    case OutputDialect::PolyRay: { PolyRayScene language; return action(language); }
    case OutputDialect::PovRay37: { PovRay37Scene language; return action(language); }
    case OutputDialect::WavefrontObj: { WavefrontObjScene language; return action(language); }
    case OutputDialect::BinaryStl: { BinaryStlScene language; return action(language); }
    case OutputDialect::BinaryGltf: { BinaryGltfScene language; return action(language); }
    case OutputDialect::BinaryPly: { BinaryPlyScene language; return action(language); }
    default: break;
  }
  PovRay10Scene language;
  return action(language);
}

}  // namespace zelk
