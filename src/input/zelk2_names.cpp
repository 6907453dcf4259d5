/*
 * A linear scan finds a name, and assigning overwrites its value in place or appends to both
 * vectors; entries are not removed or reordered here, so a running loop can keep its variable's
 * index.
 */
#include "input/zelk2_names.h"

#include "core/run_error.h"

namespace zelk {

long findZelk2Name(const Zelk2Names& names, std::string_view name) {
  for (std::size_t i = 0; i < names.names.size(); ++i)
    if (names.names[i] == name) return static_cast<long>(i);
  return -1;
}

std::size_t assignZelk2Name(Zelk2Names& names, std::string_view name, double value) {
  const long found = findZelk2Name(names, name);
  if (found >= 0) {
    names.values[static_cast<std::size_t>(found)] = value;
    return static_cast<std::size_t>(found);
  }
  if (name.size() > maxZelk2NameCharacters)
    throw RunError{"\nZELK ERR: a name is longer than 1 MiB\n"};
  if (names.names.size() >= maxZelk2Names)
    throw RunError{"\nZELK ERR: too many names: a file may assign at most 10,000 names\n"};
  // A total of exactly 1,048,576 bytes still passes: 1,048,570 held plus a name of 6 is accepted,
  // of 7 refused.
  if (names.characters + name.size() > maxZelk2NameCharacters)
    throw RunError{"\nZELK ERR: too many names: the names together are longer than 1 MiB\n"};
  names.names.emplace_back(name);
  names.values.push_back(value);
  names.characters += name.size();
  return names.names.size() - 1;
}

}  // namespace zelk
