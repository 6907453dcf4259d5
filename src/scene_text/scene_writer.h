#pragma once

// The contract between the scene assembly and every scene language. A
// language is one plain struct, holding whatever its writer keeps during a
// run, and one set of free functions overloaded on it:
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
//   writeConnector(L&, SceneText&, const RunOptions&, const DotPoint& from,
//                  const DotPoint& to, const ConnectorShape&)
//       the cylinder or cone that the assembly decided (chooseConnector),
//       written as it stands: never none, never changed or dropped
//   connectorRules(const L&) -> ConnectorRules
//       the language's own limits, which the assembly applies to each connector
//   attachConsole(L&, Console&)
//       the console for a writer's own progress (a solid being built); most
//       languages have none and ignore it
//   takeWriterNotes(L&) -> WriterNotes
//       what the writer found in what it wrote since it was last asked (a
//       mesh triangle of zero area in the numbers written); the assembly
//       decides what to warn
//   drawsReadAheadFrames(const L&) -> bool
//       whether reading ahead to a new strand's first dot turns the spinner
//   writesColours(const L&) -> bool
//       whether the dots' colours reach the scene; where not, a file with
//       colours is written as without them, and the run warns once
//   countsPatchedFormat(const L&) -> std::string_view
//       the format's name where the writer goes back at the end to write
//       counts over their placeholders, so that its output must be a file
//       whose position can be set and that is not opened for appending;
//       empty for a language written straight through
//   wantsRehearsal(const L&, const RunOptions&, const SceneFacts&) -> bool
//   isRehearsalSettled(const L&) -> bool
//   endRehearsal(L&)
//       a language that must see the whole scene before writing its first
//       line asks for a rehearsal: the whole conversion first runs silently
//       into nothing, with the same writer, which notes what it needs and
//       may say it has seen enough; `endRehearsal` follows, then the real
//       pass. Every language states all three (most say "no rehearsal").
//
// `SceneWriter` checks them all, and every language's header asserts it, so
// a missing or misspelt function is a compile error, never a step skipped.

#include <concepts>
#include <string_view>

#include "core/console.h"
#include "core/dot_point.h"
#include "core/run_options.h"
#include "geometry/bounds.h"
#include "geometry/connector_shape.h"
#include "scene_text/connector_rules.h"
#include "scene_text/dot_role.h"
#include "scene_text/scene_text.h"

namespace zelk {

/// What a writer found in what it wrote, for the assembly to warn about.
struct WriterNotes {
  bool zeroAreaTriangles = false;  ///< a triangle has no area in the numbers written
  double coarseVoxelSize = 0;      ///< /u chose this voxel size, coarser than the pieces need
};

template <typename L>
concept SceneWriter = requires(L& writer, const L& constWriter, SceneText& out,
                               const RunOptions& options, const SceneFacts& facts, Console& console,
                               const BoundsBox& bounds, bool lastStrand, const DotPoint& dot,
                               DotRole role, const ConnectorShape& connector) {
  { writeSceneStart(writer, out, options, facts) } -> std::same_as<void>;
  { writeStrandStart(writer, out, options) } -> std::same_as<void>;
  { writeStrandEnd(writer, out, options, bounds, lastStrand) } -> std::same_as<void>;
  { writeSceneEnd(writer, out, options, bounds) } -> std::same_as<void>;
  { writeDot(writer, out, options, dot, role) } -> std::same_as<void>;
  { writeConnector(writer, out, options, dot, dot, connector) } -> std::same_as<void>;
  { connectorRules(constWriter) } -> std::same_as<ConnectorRules>;
  { attachConsole(writer, console) } -> std::same_as<void>;
  { takeWriterNotes(writer) } -> std::same_as<WriterNotes>;
  { drawsReadAheadFrames(constWriter) } -> std::same_as<bool>;
  { writesColours(constWriter) } -> std::same_as<bool>;
  { countsPatchedFormat(constWriter) } -> std::same_as<std::string_view>;
  { wantsRehearsal(constWriter, options, facts) } -> std::same_as<bool>;
  { isRehearsalSettled(constWriter) } -> std::same_as<bool>;
  { endRehearsal(writer) } -> std::same_as<void>;
};

}  // namespace zelk
