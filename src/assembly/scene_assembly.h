#pragma once

#include <cstdio>

#include "assembly/run_state.h"

namespace zelk {

/// Writes the whole scene file from the open input: finds the first dot,
/// notes whether the file has blank lines after it, then writes the header,
/// the prelude, the declaration and every dot and connector in order, strand
/// by strand, and the closing lines, in the run's scene language. A file
/// without dots writes nothing. Errors throw RunError; the scene text of the
/// failing line is dropped.
void assembleScene(RunState& run);

/// The one conversion of an open dot file into scene text, as the program,
/// its tests and its fuzzers run it: the text goes to `output.file` when it
/// has one, else it stays in `output.buffer`. A file that cannot be read at
/// all fails before anything is shown. Errors throw RunError, after the text
/// written before the failing line has been passed on (which matters only
/// where the scene goes straight to a device or a pipe: a scene file is
/// replaced only after a run that succeeded). No more than `inputBytes` of
/// the input are read (-1: all of it), so that a file that grows while it is
/// read is not followed. A read error names the input and the reason, a
/// write error the output and the reason.
void convertDots(const RunOptions& options, Console& console, std::FILE* input,
                 SceneText& output, long long inputBytes = -1);

}  // namespace zelk
