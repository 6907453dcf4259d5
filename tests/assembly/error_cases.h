#pragma once

// The runs that end in an error, and the check of how their console ends.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/conversion.h"

namespace zelk::testing {

inline const std::string oops = "\nZELK ERR: Ooops, ";

/// A run of the file named "dots.zlk", at precision 1, in `dialect`, with
/// the options `flags` point to set.
inline RunOptions dotsRun(OutputDialect dialect = OutputDialect::PovRay,
                          std::vector<bool RunOptions::*> flags = {}) {
  RunOptions options;
  options.inputName = "dots.zlk";
  options.precision = 1;
  options.dialect = dialect;
  for (bool RunOptions::*flag : flags) options.*flag = true;
  return options;
}

struct ErrorCase {
  const char* name;
  std::string input;
  RunOptions options;
  std::string ending;  ///< the message and the location line that end the console
};

/// Each case's conversion fails, its console ending with `ending`.
inline void expectEachEnding(const std::vector<ErrorCase>& cases) {
  for (const ErrorCase& c : cases) {
    const Conversion result = convertText(c.input, c.options);
    EXPECT_TRUE(result.failed) << c.name;
    EXPECT_TRUE(result.console.ends_with(c.ending))
        << c.name << ":\n" << result.console.substr(result.console.rfind("\nZELK") + 1);
  }
}

}  // namespace zelk::testing
