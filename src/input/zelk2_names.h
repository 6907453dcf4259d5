#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zelk {

/// The names a ZELK 2 file has assigned so far, with their values. Names are
/// case-sensitive and up to 1 MiB long; a file holds few, so they are looked up
/// one by one. Every reading of the file starts with none.
struct Zelk2Names {
  std::vector<std::string> names;
  std::vector<double> values;
  std::size_t characters = 0;  ///< of all names together, for the limit
};

/// At most this many names, and this many bytes of names together (so no
/// name is longer), so that a file of endless new names can neither take the
/// machine's memory nor make each look-up long. The messages spell the
/// limits out.
inline constexpr std::size_t maxZelk2Names = 10000;
inline constexpr std::size_t maxZelk2NameCharacters = 1u << 20;

/// The index of `name`, or -1 when it has not been assigned.
long findZelk2Name(const Zelk2Names& names, std::string_view name);

/// Sets `name` to `value`, adding it when new, and returns its index. Throws
/// RunError when the limits above would be passed.
std::size_t assignZelk2Name(Zelk2Names& names, std::string_view name, double value);

}  // namespace zelk
