#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zelk {

/// The longest part of a line of input that a console message shows; a
/// longer line is cut there and "..." follows.
inline constexpr std::size_t maxShownLineBytes = 200;

/// Text from the dot file as a console message shows it: cut at its first
/// NUL, then after `maxShownLineBytes` (and "..." added); every byte below
/// 0x20 but the tab, and 0x7F, shows as "?", so that no line of the file
/// ever reaches a terminal raw (an escape code in a dot line would otherwise
/// clear the user's screen or retitle the window).
std::string showInputText(std::string_view text);

}  // namespace zelk
