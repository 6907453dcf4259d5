/*
 * Converts first and checks the input for change on both ways out, so that a changed file outranks
 * the fault it caused.
 */
#include "app/watched_conversion.h"

#include "assembly/scene_assembly.h"
#include "core/run_error.h"

namespace zelk {

namespace {

const char* const inputChangedText = "\nZELK ERR: input file changed while being read\n";

}  // namespace

void convertWatchedInput(const RunOptions& options, Console& console, const InputSource& input,
                         SceneText& output) {
  try {
    convertDots(options, console, input.file, output, readableBytes(input));
  } catch (const RunError&) {
    // Without a change the conversion's own error goes on as it was.
    if (inputChangedSinceOpened(input)) throw RunError{inputChangedText};
    throw;
  }
  if (inputChangedSinceOpened(input)) throw RunError{inputChangedText};
}

}  // namespace zelk
