#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace zelk::testing {

/// True when `program` is found on the PATH.
bool onPath(const std::string& program);

/// Runs `program` (found on the PATH) in `folder` with `arguments`, its
/// standard output and standard error together in `console`, so that a
/// failing client shows its own messages.
ProgramRun runClient(const std::string& program, const std::filesystem::path& folder,
                     const std::vector<std::string>& arguments);

/// Runs Blender in the background on `script` with `scriptArguments` (after
/// "--"), on two threads, in a clean environment: PATH=/usr/bin:/bin and
/// HOME in `folder` (and one thread for Mesa's software renderer), nothing
/// else of the caller's (a Python version manager's PATH or PYTHONPATH
/// would give Blender's Python modules that it cannot import).
/// With --python-exit-code 1, a failing script fails the run. Where Blender
/// fails without a display, it is tried once more under xvfb-run. Its
/// output and errors are in `console`.
ProgramRun runBlender(const std::filesystem::path& folder, const std::filesystem::path& script,
                      const std::vector<std::string>& scriptArguments);

}  // namespace zelk::testing
