#pragma once

#include <cstdio>

#include "core/run_options.h"

namespace zelk {

/// Refuses, right after it is opened and before anything is read, an output
/// that the run's scene language cannot be written to: a language that
/// writes its counts over placeholders at the end (binary STL's triangle
/// count) needs a file whose position can be set (not a pipe, a FIFO or a
/// terminal) and that is not opened for appending, where every write lands
/// at the end whatever the position. Throws RunError.
void checkOutputSuitsLanguage(const RunOptions& options, std::FILE* output);

}  // namespace zelk
