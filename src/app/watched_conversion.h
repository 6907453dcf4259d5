#pragma once

#include "app/input_source.h"
#include "core/console.h"
#include "core/run_options.h"
#include "scene_text/scene_text.h"

namespace zelk {

/// Converts the prepared input into `output`, reading no more of a file read
/// in place than it held when it was opened, so that a file that grows under
/// the run is not followed to the end of the disk. An input that changed
/// while it was read is reported as "input file changed while being read",
/// also when the change made the conversion fail: the error it caused may
/// name a line that is no longer there. Errors throw RunError.
void convertWatchedInput(const RunOptions& options, Console& console, const InputSource& input,
                         SceneText& output);

}  // namespace zelk
