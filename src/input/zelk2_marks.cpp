/*
 * Marks live in parallel vectors joined by index: a linear scan finds the slot, and setting a mark
 * either overwrites that slot or appends one entry to each vector, which must therefore stay
 * equally long.
 */
#include "input/zelk2_marks.h"

#include "core/run_error.h"
#include "input/zelk2_names.h"

namespace zelk {

long findZelk2Mark(const Zelk2Marks& marks, std::string_view name) {
  for (std::size_t i = 0; i < marks.names.size(); ++i)
    if (marks.names[i] == name) return static_cast<long>(i);
  return -1;
}

void setZelk2Mark(Zelk2Marks& marks, std::string_view name, const DotPoint& dot, long long strand,
                  const DotApproach& approach) {
  const long found = findZelk2Mark(marks, name);
  if (found >= 0) {
    marks.dots[static_cast<std::size_t>(found)] = dot;
    marks.strands[static_cast<std::size_t>(found)] = strand;
    marks.approaches[static_cast<std::size_t>(found)] = approach;
    return;
  }
  // Only a new name is held to the limits, so a full table still lets an existing mark move.
  // Throwing before the first append leaves the table unchanged.
  if (marks.names.size() >= maxZelk2Names ||
      marks.characters + name.size() > maxZelk2NameCharacters)
    throw RunError{"\nZELK ERR: too many marks: a file may mark at most " +
                   std::to_string(maxZelk2Names) + " names of " +
                   std::to_string(maxZelk2NameCharacters) + " characters together\n"};
  marks.names.emplace_back(name);
  marks.dots.push_back(dot);
  marks.strands.push_back(strand);
  marks.approaches.push_back(approach);
  marks.characters += name.size();
}

}  // namespace zelk
