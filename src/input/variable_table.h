#pragma once

#include <array>

namespace zelk {

/// The 26 variables A to Z of the dot file; a variable never assigned reads 0.
using VariableTable = std::array<double, 26>;

/// What a parsed line of the dot file was.
enum class LineKind { Dot = 0, Comment = 1, Blank = 2, Assignment = 3 };

}  // namespace zelk
