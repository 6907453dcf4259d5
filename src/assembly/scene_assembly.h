#pragma once

#include "assembly/run_state.h"

namespace zelk {

/// Writes the whole scene file from the open input: finds the first dot,
/// notes whether the file has blank lines after it, then writes the header,
/// the prelude, the declaration and every dot and connector in order, strand
/// by strand, and the closing lines. A file without dots writes nothing.
/// Errors throw RunError; the scene text of the failing line is dropped.
void assembleScene(RunState& run);

}  // namespace zelk
