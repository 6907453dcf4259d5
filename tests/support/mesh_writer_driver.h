#pragma once

// Drives a mesh writer directly with dots made in the test, colours
// included, as scene assembly would: rehearsal (where the writer asks for
// one) and then the real pass, strand by strand, each dot's sphere after
// the connector that reaches it.

#include <vector>

#include "core/dot_point.h"
#include "core/run_options.h"
#include "geometry/bounds.h"
#include "scene_text/dot_role.h"
#include "scene_text/scene_text.h"
#include "scene_text/scene_writer.h"
#include "support/connector_writing.h"

namespace zelk::testing {

template <SceneWriter Language>
void writePass(Language& language, SceneText& out, const RunOptions& options,
               const std::vector<std::vector<DotPoint>>& strands, const SceneFacts& facts) {
  const BoundsBox none{};
  writeSceneStart(language, out, options, facts);
  const DotPoint* previous = nullptr;
  for (std::size_t s = 0; s < strands.size(); ++s) {
    if (s > 0) {
      writeStrandEnd(language, out, options, none, false);
      writeStrandStart(language, out, options);
    }
    for (const DotPoint& dot : strands[s]) {
      if (previous) writeChosenConnector(language, out, options, *previous, dot);
      writeDot(language, out, options, dot, previous ? DotRole::Following : DotRole::FirstOfFile);
      previous = &dot;
    }
  }
  writeStrandEnd(language, out, options, none, true);
  writeSceneEnd(language, out, options, none);
}

/// The bytes the writer gives for `strands` (joined into one chain), after
/// the rehearsal the writer asks for, as scene assembly runs it.
template <SceneWriter Language>
std::string writeDirectly(const RunOptions& options, const std::vector<std::vector<DotPoint>>& strands) {
  SceneFacts facts;
  facts.hasBlankLines = strands.size() > 1;
  for (const auto& strand : strands)
    for (const DotPoint& dot : strand) facts.hasColours = facts.hasColours || dot.coloured;
  Language language;
  if (wantsRehearsal(language, options, facts)) {
    SceneText nothing;
    writePass(language, nothing, options, strands, facts);
    endRehearsal(language);
  }
  SceneText out;
  writePass(language, out, options, strands, facts);
  return out.buffer;
}

/// A dot with a colour.
inline DotPoint colouredDot(double x, double y, double z, double radius, DotColour colour) {
  DotPoint dot{x, y, z, radius};
  dot.coloured = true;
  dot.colour = colour;
  return dot;
}

}  // namespace zelk::testing
