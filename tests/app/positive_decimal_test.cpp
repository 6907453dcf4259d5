// A value that must be a positive number is a decimal number as a whole,
// finite and above 0.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/option_checks.h"
#include "app/positive_decimal.h"
#include "core/run_error.h"

namespace zelk {
namespace {

TEST(PositiveDecimal, ReadsAWholeDecimalAboveZero) {
  struct Case {
    std::string text;
    std::optional<double> value;
  };
  const std::vector<Case> cases = {
      {"0.05", 0.05}, {"2", 2.0}, {"+2", 2.0}, {".5", 0.5}, {"5.", 5.0}, {"1e-3", 1e-3},
      {"1E+2", 100.0}, {"2.5e3", 2500.0}, {"4.9e-324", 4.9e-324},
      // Not above 0.
      {"0", std::nullopt}, {"0.0", std::nullopt}, {"-0", std::nullopt}, {"-1", std::nullopt},
      {"+0e5", std::nullopt},
      // Not finite, or beyond what a double holds either way.
      {"1e309", std::nullopt}, {"1e-400", std::nullopt}, {"inf", std::nullopt},
      {"nan", std::nullopt}, {"infinity", std::nullopt},
      // Not a decimal as a whole.
      {"", std::nullopt}, {".", std::nullopt}, {"+", std::nullopt}, {"e5", std::nullopt},
      {"1e", std::nullopt}, {"1e+", std::nullopt}, {" 1", std::nullopt}, {"1 ", std::nullopt},
      {"1x", std::nullopt}, {"0x10", std::nullopt}, {"1,5", std::nullopt}, {"++1", std::nullopt},
      {"1.2.3", std::nullopt}, {"--1", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readPositiveDecimal(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(OptionChecks, NamesWithoutControlCharactersPass) {
  RunOptions options;
  for (const std::string name : {"Thing_1", "\xC3\xA9t\xC3\xA9", "a b", "\xC2\x9B", ""}) {
    options.objectName = name;
    options.textureName = name;
    EXPECT_NO_THROW(checkRunOptions(options)) << name;
  }
}

}  // namespace
}  // namespace zelk
