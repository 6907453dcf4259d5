#pragma once

#include <string_view>

namespace zelk {

/// What a line of the 1.0 language reads otherwise than a person would, in
/// the order in which they count: a line tells only the first that applies.
/// The language reads all of these by design (stored files rely on it); the
/// run warns of them.
enum class Misreading : unsigned char {
  None = 0,
  TabSeparated,          ///< plain numbers: a tab where only a space ends a field
  NonAsciiSign,          ///< a character beyond ASCII right before a number (a Unicode minus)
  NamesOnly,             ///< commas: four fields of names alone, all of them 0
  FieldWithoutNumber,    ///< plain numbers: a field with no number, read as 0
  TextAfterNumber,       ///< plain numbers: text after a field's number, ignored
  TextAfterExpression,   ///< a field or assignment with text after its expression
  TextAfterFourthField,  ///< commas: text after the radius, ignored
  NegativeRadius,        ///< a radius below 0
  LongName,              ///< a name of more than one letter: only the first counts
  NumberWithText,        ///< commas: a number token with text after its number
  InexactPower,          ///< "^" with an exponent not a whole number of at least 0
};

/// The first misreading of a line, with what its message shows. The texts
/// are views into the line, valid as long as the line is.
struct MisreadingFound {
  Misreading kind = Misreading::None;
  int field = 0;           ///< 1 to 4, the field it is in; 0 for an assignment line
  std::string_view text;   ///< the ignored text, the name, the number token, or the character
  std::string_view read;   ///< NumberWithText: the part of the token that is the number
  bool afterName = false;  ///< TextAfterExpression: starts with "(" right after a name
  bool belowOne = false;   ///< InexactPower: the exponent is below 1 (not 0)
};

/// The misreadings that explain why a line that stops the run stops it
/// ("four numbers needed" of a line split by tabs): their warning comes
/// before the error, since the run ends at that line.
inline bool explainsLineError(Misreading kind) {
  return kind == Misreading::TabSeparated || kind == Misreading::NonAsciiSign;
}

/// The first character beyond ASCII in `text` that stands right before a
/// number (a digit, or "." and a digit), as its bytes: a whole UTF-8
/// sequence, or one byte where the bytes are no UTF-8. Empty when none does.
std::string_view findNonAsciiSign(std::string_view text);

/// Keeps `found` unless `candidate` comes earlier in the order.
inline void noteMisreading(MisreadingFound& found, const MisreadingFound& candidate) {
  if (found.kind == Misreading::None || candidate.kind < found.kind) found = candidate;
}

}  // namespace zelk
