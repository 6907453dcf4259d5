/*
 * Meters the warnings of a run through counters shared by its readings of the file, printing up to
 * a limit and keeping a tally for the end.
 */
#include "assembly/run_warnings.h"

#include <string>

namespace zelk {

void warnAt(RunState& run, std::string_view message, const LineInFile& where) {
  Warnings& warnings = run.warnings;
  if (warnings.silent) return;
  if (warnings.shown >= maxShownWarnings) {
    // With a limit of 20, the 23rd warning brings this to 3, reported by finishWarnings as "3 more
    // warnings".
    ++warnings.notShown;
    return;
  }
  ++warnings.shown;
  std::string text = "\nZELK WARN: ";
  text += message;
  text += '\n';
  text += describeLineLocation(run.options.inputName, where);
  say(run.console, text);
}

void finishWarnings(RunState& run) {
  const Warnings& warnings = run.warnings;
  if (warnings.silent || warnings.notShown == 0) return;
  say(run.console, "\nZELK WARN: " + std::to_string(warnings.notShown) +
                       (warnings.notShown == 1 ? " more warning\n" : " more warnings\n"));
}

}  // namespace zelk
