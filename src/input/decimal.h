#pragma once

#include <cstddef>
#include <string_view>

namespace zelk {

/// Converts the decimal number at the start of `text`, the way the dot file's
/// numbers are read: leading white space is skipped, then an optional sign,
/// digits with an optional fraction and an optional exponent; the longest such
/// prefix counts and the rest is ignored. Text with no number at its start
/// gives 0, and so do "nan", "inf" and hexadecimal forms (they are no numbers
/// here). An exponent mark without digits counts as exponent 0 ("2.5e" is 2.5).
/// A value too large for a double sets `outOfRange` and gives an infinity of
/// its sign; a value too small is just the nearest tiny value or zero.
/// Locale-independent; never allocates.
double convertDecimal(std::string_view text, bool& outOfRange);

/// The same conversion, also giving in `used` the length of the text that
/// made the number, leading white space included: 0 when the text has no
/// number at its start, and an exponent mark without digits is not counted
/// ("2.5e" uses 3), so that what follows `used` is what was ignored.
double convertDecimal(std::string_view text, bool& outOfRange, std::size_t& used);

}  // namespace zelk
