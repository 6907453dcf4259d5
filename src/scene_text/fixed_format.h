#pragma once

#include <cstddef>

namespace zelk {

/// Writes the finite `value` into `text` exactly as printf's "%.*f" writes
/// it with `precision` (0 to 9) decimals, and returns the length. `text` has
/// room for 400 characters. Magnitudes below 1e9, which is every number of a
/// usual scene, are rounded in integer arithmetic from the double's exact
/// binary value, half to even as printf does; anything else goes through
/// std::to_chars. This is the one hot spot of writing a scene file.
std::size_t formatFixedDigits(char* text, int precision, double value);

/// The same text in the trimmed form of formatTrimmedFixed, for a finite
/// `value` of magnitude below 1e9 only; made without a second pass.
std::size_t formatTrimmedFixedDigits(char* text, int precision, double value);

}  // namespace zelk
