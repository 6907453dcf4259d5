#pragma once

#include <string>

#include "input/misreading.h"

namespace zelk {

/// The longest piece of a line that a warning quotes; the location line
/// after it shows the whole line.
inline constexpr std::size_t maxQuotedBytes = 60;

/// The message of the warning for `found` (not `Misreading::None`), on one
/// line, naming the field and quoting the text concerned safely.
std::string describeMisreading(const MisreadingFound& found);

}  // namespace zelk
