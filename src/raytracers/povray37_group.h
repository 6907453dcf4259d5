#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "scene_text/scene_text.h"

namespace zelk {

/// A union or merge being written, member by member. POV-Ray 3.7 warns about
/// a union of fewer than two objects, so the group's opening is written only
/// when its second member arrives; until then the first member waits here.
/// One member's text is all it ever holds, so memory stays the same however
/// long the group grows.
struct PovRay37Group {
  std::size_t members = 0;
  std::string_view heldKind;  ///< "sphere", "cylinder" or "cone" of the waiting member
  std::string heldArguments;  ///< what stands between its braces
};

/// Adds one member, `kind { arguments }`. The first one waits; the second
/// writes `opening`, the first member and itself; every later one writes
/// itself. Members are written one a line after `indent`.
void addGroupMember(PovRay37Group& group, SceneText& out, std::string_view opening,
                    std::string_view indent, std::string_view kind, std::string_view arguments);

/// Writes the waiting member of a group that got no second one, one line
/// after `indent`, and empties the group.
void writeHeldMember(PovRay37Group& group, SceneText& out, std::string_view indent);

/// Writes the waiting member as the whole object `name`, with `tail` (its
/// transforms and texture, already indented) inside its braces, and empties
/// the group.
void writeHeldMemberAsObject(PovRay37Group& group, SceneText& out, std::string_view name,
                             std::string_view tail);

/// Forgets every member: the group starts again empty.
void resetGroup(PovRay37Group& group);

}  // namespace zelk
