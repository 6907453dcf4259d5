#pragma once

#include <optional>
#include <string_view>

namespace zelk {

/// The value of an option that must be a positive number: `text` read whole
/// as a decimal number (an optional sign, digits with an optional point, an
/// optional exponent: "0.05", "+2", "1e-3", ".5"), finite and above 0.
/// Nothing else may stand in the text, not even blanks; "inf", "nan", hex
/// forms, "0", "-1" and numbers that round to 0 or beyond
/// the double range give no value. Read in the C locale's way whatever the
/// locale (the point is always ".").
std::optional<double> readPositiveDecimal(std::string_view text);

}  // namespace zelk
