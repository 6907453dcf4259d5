#pragma once

#include <string>
#include <string_view>

#include "core/run_options.h"

namespace zelk::fuzz {

/// What one conversion gave: the scene and console text, and whether it
/// ended with a RunError (whose message ends the console text).
struct Outcome {
  std::string scene;
  std::string console;
  bool failed = false;
};

/// Converts `dots` with `options` in memory, through one temporary dot file
/// kept for the whole fuzzing run.
Outcome convertOnce(const std::string& dots, const RunOptions& options);

/// True for a ZELK 2 file whose loops take more than `limit` steps (lines
/// read, loop lines included): a loop of a billion runs is a valid file, but
/// no input the fuzzer can wait for.
bool takesMoreStepsThan(const std::string& dots, long long limit);

/// Stops the fuzzer with `what` and the text that shows it: every failed
/// check is a finding.
[[noreturn]] void reportFinding(std::string_view what, std::string_view detail);

/// True when `text` holds "nan" or "inf" in any case: no number of a scene
/// file may print as either, and no fixed text of one contains them.
bool holdsNonFiniteText(std::string_view text);

/// True when every "{" of `text` is closed by a later "}".
bool bracesBalance(std::string_view text);

/// The exact bytes of a double, for comparing two runs.
std::string bitsOf(double value);

}  // namespace zelk::fuzz
