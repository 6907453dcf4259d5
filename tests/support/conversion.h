#pragma once

#include <string>

#include "core/run_options.h"

namespace zelk::testing {

/// What a conversion gave: the scene text, the console text and whether it
/// ended with an error (whose message ends the console text).
struct Conversion {
  std::string scene;
  std::string console;
  bool failed = false;
};

/// Runs scene assembly on `dotFile` with `options`, string in, string out.
Conversion convertText(const std::string& dotFile, const RunOptions& options = {});

/// The lines of `text` from line `first` (counted from 0) on.
std::string linesFrom(const std::string& text, std::size_t first);

/// The text from the POV-Ray declaration on, past header and prelude.
std::string fromDeclaration(const std::string& scene);

}  // namespace zelk::testing
