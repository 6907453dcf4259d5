#pragma once

#include <string>
#include <string_view>

namespace zelk {

/// A line of the dot file and its number (1 for the first line of the file,
/// counting every line), for the message of an error found in it.
struct LineInFile {
  long long number = 0;
  std::string_view text;  ///< the line as read, without its line end
};

/// The longest part of a line that a location shows; a longer line is cut
/// there and "..." follows.
inline constexpr std::size_t maxShownLineBytes = 200;

/// The part of `line` that a message can show: its leading blanks and tabs
/// and then one byte more than `maxShownLineBytes` (so that a cut still
/// shows). A line kept for a later message keeps this part only, so that a
/// long line is never held twice.
std::string_view partShownInMessages(std::string_view line);

/// The console line that follows an error found in a line of the dot file,
/// in the form editors read as a location: "dots.zlk:200: 1, 2, 3 +\n". The
/// text is cut at its first NUL, then after `maxShownLineBytes`; every byte
/// below 0x20 but the tab, and 0x7F, shows as "?", so that no line of the
/// file ever reaches a terminal raw.
std::string describeLineLocation(std::string_view inputName, const LineInFile& line);

}  // namespace zelk
