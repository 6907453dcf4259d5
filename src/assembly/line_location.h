#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zelk {

/// A line of the dot file and its number (1 for the first line of the file,
/// counting every line), for the message of an error found in it.
struct LineInFile {
  long long number = 0;
  std::string_view text;  ///< the line as read, without its line end
};

/// Bytes kept past the part of a line that messages show: one to tell that
/// the line was cut, and three more, so that a UTF-8 sequence that the cut
/// splits is still judged whole by the safe form.
inline constexpr std::size_t keptPastTheCut = 4;

/// The part of `line` that a message can show of it, in a location or in
/// the brackets of an error (which leave out the leading blanks): its
/// leading blanks and tabs and then `keptPastTheCut` bytes more than
/// `maxShownLineBytes`, so that a cut still shows. A line kept for a later message keeps this
/// part only, so that a long line is never held twice.
std::string_view partShownInMessages(std::string_view line);

/// The console line that follows an error found in a line of the dot file,
/// in the form editors read as a location: "dots.zlk:200: 1, 2, 3 +\n". The
/// name shows as `showName` makes it safe, whole; the line as
/// `showInputText` does: cut at a NUL or after `maxShownLineBytes`, control
/// bytes as "?".
std::string describeLineLocation(std::string_view inputName, const LineInFile& line);

}  // namespace zelk
