// Reading POV-Ray's console: its warnings are counted whole, however the
// console breaks them.
#include <gtest/gtest.h>

#include <string>

#include "render/povray_messages.h"

namespace zelk::testing {
namespace {

TEST(PovRayMessages, AWarningIsCountedWholeThoughABannerFallsInsideIt) {
  const std::string expected = "Warning: Found 'object identifier' that should be in 'object' statement.";
  // POV-Ray wraps a long message, and its banner, written on the other
  // stream, may land between the wrapped lines.
  const std::string split =
      "File 'zelk.inc' line 110: Parse Warning: Found 'object identifier' that should\n"
      "==== [Parsing...] ==========================================================\n"
      " be in 'object' statement.\n";
  EXPECT_EQ(unexpectedWarnings(split, {expected}), 0u);
  EXPECT_EQ(unexpectedWarnings(split), 1u);
  EXPECT_EQ(unexpectedWarnings(split + "File 'a.pov' line 2: Parse Warning: something else\n", {expected}), 1u);
}

}  // namespace
}  // namespace zelk::testing
