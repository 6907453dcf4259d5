#pragma once

#include "core/run_options.h"

namespace zelk {

/// The option values that could not be read as what they must be, noted
/// while the command line is read and refused in their place among the
/// checks.
struct ValueFaults {
  bool meshTolerance = false;    ///< /a# not a positive decimal
  bool voxelSize = false;        ///< a /u# not a positive decimal
  bool splineTolerance = false;  ///< /k# not a positive decimal
};

/// Refuses the settings that cannot make a run, once the whole command line
/// is read and before anything is opened, one check after the other in a
/// fixed order, so that a command line with several faults always names the
/// same one: the contradictory pairs, then the values of the mesh options,
/// then the names written into the scene. Each throws RunError with its own
/// message (no help screen, no option summary); the run exits with 1.
void checkRunOptions(const RunOptions& options, const ValueFaults& faults = {});

}  // namespace zelk
