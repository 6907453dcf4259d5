#pragma once

#include <cstdio>

#include "core/run_options.h"

namespace zelk {

/// Refuses, right after it is opened and before anything is read, an output
/// that the run's scene language cannot be written to: binary STL writes its
/// triangle count over a placeholder at the end, so its output must be a
/// file whose position can be set (not a pipe, a FIFO or a terminal).
/// Throws RunError.
void checkOutputSuitsLanguage(const RunOptions& options, std::FILE* output);

}  // namespace zelk
