#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/dot_point.h"

namespace zelk {

/// How its chain reached a dot: the nearest dot before it along its branch
/// that lies at another centre (dots at one centre are read past, as the
/// spline of /k reads past them), and that dot's strand. A branch's spline
/// takes it as the dot before its marked dot, so that the branch leaves
/// the junction as a chain of its own that goes on from the way in.
struct DotApproach {
  bool known = false;  ///< false for the file's first dot and those at its centre
  DotPoint dot;
  long long strand = 0;  ///< blank lines read before `dot` was made
};

/// The dots a ZELK 2 file has named with "mark", for a later "from" to
/// branch off: each name with the whole record of its dot (place, radius,
/// colour), the strand the dot lies in and how its chain reached it. A file holds few names, so they
/// are looked up one by one; the table is bounded as the names of values
/// are, so memory grows only with the distinct names marked.
struct Zelk2Marks {
  std::vector<std::string> names;
  std::vector<DotPoint> dots;
  std::vector<long long> strands;  ///< blank lines read before the dot was made
  std::vector<DotApproach> approaches;
  std::size_t characters = 0;      ///< of all names together, for the limit
};

/// The index of the mark `name`, or -1 when no dot has that name.
long findZelk2Mark(const Zelk2Marks& marks, std::string_view name);

/// Gives `dot`, of strand `strand` and reached by `approach`, the name
/// `name`, moving the name when a dot has it already. Throws RunError
/// beyond the limits of the names.
void setZelk2Mark(Zelk2Marks& marks, std::string_view name, const DotPoint& dot, long long strand,
                  const DotApproach& approach);

}  // namespace zelk
