#pragma once

#include <string_view>

#include "assembly/line_location.h"
#include "assembly/run_state.h"

namespace zelk {

/// Shows "\nZELK WARN: <message>\n" and the location line of `where` on the
/// run's console (where its errors go), also under /^; nothing in a silent
/// rehearsal. After `maxShownWarnings` warnings the rest are only counted.
void warnAt(RunState& run, std::string_view message, const LineInFile& where);

/// After the last line: "\nZELK WARN: N more warnings\n" ("1 more warning")
/// when some warnings were counted but not shown.
void finishWarnings(RunState& run);

}  // namespace zelk
