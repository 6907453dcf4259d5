#pragma once

#include <string>

#include "input/misreading.h"

namespace zelk {

/// The message of the warning for `found` (not `Misreading::None`), on one
/// line, naming the field and quoting the text concerned safely.
std::string describeMisreading(const MisreadingFound& found);

}  // namespace zelk
