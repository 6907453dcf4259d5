#pragma once

#include <cstdio>
#include <string>

#include "core/run_options.h"

namespace zelk {

/// Refuses, right after it is opened and before anything is read, an output
/// that the run's scene language cannot be written to: a language that
/// writes its counts over placeholders at the end (binary STL's triangle
/// count) needs a file whose position can be set (not a pipe, a FIFO or a
/// terminal) and that is not opened for appending, where every write lands
/// at the end whatever the position. Throws RunError.
void checkOutputSuitsLanguage(const RunOptions& options, std::FILE* output);

/// The same refusal, before the output is opened, for a name that leads to
/// a FIFO (links followed): opening a FIFO waits for a reader, which might
/// never come, and a FIFO can never take a language that patches counts.
/// Standard output, already open, is left to checkOutputSuitsLanguage.
void checkOutputNameSuitsLanguage(const RunOptions& options, const std::string& name);

}  // namespace zelk
