#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "input/zelk2_names.h"

namespace zelk {

/// The deepest nesting a ZELK 2 expression may have: one level for each open
/// parenthesis, each sign and each pending exponent, as in the 1.0 language.
inline constexpr int maxZelk2Nesting = 1000;

/// Evaluates the ZELK 2 expression that starts at `pos` in `text`: numbers,
/// the assigned names, the constants pi and tau, + - * / % ^ with signs and
/// parentheses, and the functions. Stops before the first thing that cannot
/// go on with the expression (the end of the text, a "," or ")" that closes
/// nothing, a word after a complete value), leaving `pos` there. Every fault
/// throws RunError with the message "\nZELK ERR: <what is wrong>\n"; so does a
/// value that is not a finite number.
double evaluateZelk2Expression(std::string_view text, std::size_t& pos, const Zelk2Names& names);

/// Evaluates all of `text` as one expression; text left after it is an error.
double evaluateZelk2Field(std::string_view text, const Zelk2Names& names);

/// What kind of name a file cannot assign: a constant, a keyword of the
/// language or a function; `Free` for every other name.
enum class Zelk2Reserved { Free, Constant, Keyword, Function };
Zelk2Reserved reservedZelk2Name(std::string_view name);

/// Throws the error for assigning `name` when it is reserved.
void checkAssignableZelk2Name(std::string_view name);

inline bool isZelk2NameStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
inline bool isZelk2NameCharacter(char c) { return isZelk2NameStart(c) || (c >= '0' && c <= '9'); }

/// The end of the name that starts at `pos`.
std::size_t zelk2NameEnd(std::string_view text, std::size_t pos);

/// The thing at `pos`, as a message shows it: a word or number in quotes, a
/// printable character in quotes, any other byte by its value; so that no
/// byte of the file reaches the terminal raw.
std::string describeZelk2Text(std::string_view text, std::size_t pos);

/// "unexpected " and the thing at `pos` (not the end of the line): a word or
/// a character in quotes, or "byte 0x1B".
std::string describeUnexpectedZelk2Text(std::string_view text, std::size_t pos);

/// Throws RunError{"\nZELK ERR: " + message + "\n"}.
[[noreturn]] void failZelk2(const std::string& message);

/// A double as a message shows it: the shortest text that reads back as it.
std::string showZelk2Number(double value);

}  // namespace zelk
