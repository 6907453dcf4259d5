#pragma once

#include "core/console.h"
#include "core/dot_point.h"
#include "core/progress_ticker.h"
#include "core/run_options.h"
#include "core/warnings.h"
#include "input/dot_language.h"
#include "input/line_reader.h"
#include "input/variable_table.h"
#include "input/zelk2_state.h"
#include "scene_text/scene_text.h"

namespace zelk {

/// Everything one run works on, owned by the entry and handed on by
/// reference: the settings, the two files, the console, the variables and
/// the three dots, the run's warnings, and for a ZELK 2 file the rest of
/// its reading state.
struct RunState {
  RunOptions options;
  Console& console;
  LineReader input;
  SceneText& output;
  Warnings& warnings;  ///< shared by every reading of the file
  VariableTable variables{};
  DotPoint currentDot;  ///< start of the segment being written
  DotPoint nextDot;     ///< the dot read last, end of the segment
  DotPoint firstDot;    ///< the file's first dot, for closing the chain
  DotLanguage language = DotLanguage::Classic;  ///< told by the file's first line
  Zelk2Reading zelk2{};  ///< names, loops and colour of a ZELK 2 file
  /// Turns the spinner while a ZELK 2 file's loops work without making a
  /// line that turns it (an empty loop, one of assignments).
  ProgressTicker ticker{};
};

}  // namespace zelk
