/*
 * Delays a group's first member until a second one arrives, so `members` tells the caller how to
 * finish. At 1 the held member is still unwritten and goes out through one of the two held-member
 * functions; from 2 on the caller closes the braces itself, as nothing here closes an opened
 * group.
 */
#include "raytracers/povray37_group.h"

namespace zelk {

namespace {

void writeMember(SceneText& out, std::string_view indent, std::string_view kind,
                 std::string_view arguments) {
  writeText(out, indent);
  writeText(out, kind);
  writeText(out, " { ");
  writeText(out, arguments);
  writeText(out, " }\n");
}

}  // namespace

void addGroupMember(PovRay37Group& group, SceneText& out, std::string_view opening,
                    std::string_view indent, std::string_view kind, std::string_view arguments) {
  if (group.members == 0) {
    // Kept as a view, so the characters must outlive the wait; the arguments are copied, and their
    // buffer may be reused at once.
    group.heldKind = kind;
    group.heldArguments.assign(arguments);
  } else {
    if (group.members == 1) {
      writeText(out, opening);
      writeMember(out, indent, group.heldKind, group.heldArguments);
      group.heldArguments.clear();
    }
    writeMember(out, indent, kind, arguments);
  }
  ++group.members;
}

// Valid only while `members` is 1: at 0 there is no kind to write, and from 2 on the arguments are
// already cleared.
void writeHeldMember(PovRay37Group& group, SceneText& out, std::string_view indent) {
  writeMember(out, indent, group.heldKind, group.heldArguments);
  resetGroup(group);
}

void writeHeldMemberAsObject(PovRay37Group& group, SceneText& out, std::string_view name,
                             std::string_view tail) {
  writeText(out, "#declare ");
  writeText(out, name);
  writeText(out, " = ");
  writeText(out, group.heldKind);
  writeText(out, " {\n   ");
  writeText(out, group.heldArguments);
  writeText(out, "\n");
  writeText(out, tail);
  writeText(out, "}\n");
  resetGroup(group);
}

void resetGroup(PovRay37Group& group) {
  group.members = 0;
  group.heldKind = {};
  group.heldArguments.clear();
}

}  // namespace zelk
