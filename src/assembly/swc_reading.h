#pragma once

#include <string>

#include "assembly/assembly_steps.h"
#include "assembly/run_state.h"
#include "input/swc_tree.h"

namespace zelk {

/// Reads the whole SWC input into `tree` and links it: one reading counts
/// the nodes, so that the tree takes exactly the room it needs, a second
/// reads them. The spinner turns. A fault of the file throws RunError with
/// its message and the location of the line to blame, before anything is
/// written.
void readSwcInput(RunState& run, AssemblyState& state, SwcTree& tree);

/// Line `lineNumber` of the input, read again from the start of the file,
/// as much of it as messages show: an SWC file's lines are not kept, and a
/// message that needs one is rare (so is one that blames an earlier line
/// of a ZELK 2 file).
std::string lineReadAgain(RunState& run, long long lineNumber);

}  // namespace zelk
