#include "assembly/misreading_warning.h"

#include "core/shown_text.h"

namespace zelk {

namespace {

/// A piece of the line in quotes, made safe as the location line is.
std::string quoted(std::string_view text) { return showQuoted(text); }

/// "field 2", or "the assignment" for a line that is one assignment.
std::string placeOf(const MisreadingFound& found) {
  return found.field == 0 ? "the assignment" : "field " + std::to_string(found.field);
}

/// A character beyond ASCII as a message names it, so that none of its
/// bytes reaches the terminal raw: "U+2212" for a whole UTF-8 sequence,
/// "the byte 0xAD" for a byte that starts none.
std::string nameCharacter(std::string_view bytes) {
  static const char hex[] = "0123456789ABCDEF";
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (bytes.size() == 1) return std::string("the byte 0x") + hex[lead >> 4] + hex[lead & 15];
  char32_t code = lead & (0x7F >> bytes.size());
  for (char c : bytes.substr(1)) code = (code << 6) | (static_cast<unsigned char>(c) & 0x3F);
  std::string name = "U+";
  bool leading = true;
  for (int shift = 20; shift >= 0; shift -= 4) {
    const unsigned digit = (code >> shift) & 15;
    if (leading && digit == 0 && shift > 12) continue;  // at least four digits
    leading = false;
    name += hex[digit];
  }
  return name;
}

/// What to write instead of a character that looks like a sign: the
/// dashes and minus signs of Unicode are "-", its plus signs "+".
std::string_view asciiSignFor(std::string_view bytes) {
  for (std::string_view minus : {"\u2010", "\u2011", "\u2012", "\u2013", "\u2014", "\u2015",
                                 "\u2212", "\uFE58", "\uFE63", "\uFF0D"})
    if (bytes == minus) return "-";
  for (std::string_view plus : {"\uFB29", "\uFE62", "\uFF0B"})
    if (bytes == plus) return "+";
  return {};
}

}  // namespace

std::string describeMisreading(const MisreadingFound& found) {
  switch (found.kind) {
    case Misreading::None:
      break;
    case Misreading::TabSeparated:
      return "tabs do not separate fields in the 1.0 language; a file whose first line is "
             ";zelk 2 reads them";
    case Misreading::NonAsciiSign: {
      std::string message = placeOf(found) + " has " + nameCharacter(found.text) +
                            " before a number, which the 1.0 language does not read as a sign";
      const std::string_view sign = asciiSignFor(found.text);
      if (!sign.empty()) message += "; write \"" + std::string(sign) + "\"";
      return message;
    }
    case Misreading::NamesOnly:
      return "the line has names only, each read as 0; a file whose first line is ;zelk 2 "
             "stops at a name without a value";
    case Misreading::FieldWithoutNumber:
      return placeOf(found) + " has no number, read as 0";
    case Misreading::TextAfterNumber:
      return placeOf(found) + " has " + quoted(found.text) + " after its number, ignored";
    case Misreading::TextAfterExpression: {
      std::string message = placeOf(found) + " has " + quoted(found.text) + " after its expression, ignored";
      if (found.afterName) message += "; functions need \";zelk 2\" as the first line";
      return message;
    }
    case Misreading::TextAfterFourthField:
      return "the line has " + quoted(found.text) + " after its fourth field, ignored";
    case Misreading::NegativeRadius:
      return "the radius is below 0";
    case Misreading::LongName: {
      char letter = found.text[0];
      if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
      return placeOf(found) + " has the name " + quoted(found.text) + ", read as " + letter +
             ": only a name's first letter counts";
    }
    case Misreading::NumberWithText:
      return placeOf(found) + " has the number " + quoted(found.text) + ", read as " +
             quoted(found.read) + " with " + quoted(found.text.substr(found.read.size())) +
             " ignored";
    case Misreading::InexactPower:
      return placeOf(found) +
             (found.belowOne ? " has \"^\" with an exponent below 1, which gives the base itself"
                             : " has \"^\" with an exponent that is not whole, of which only the "
                               "whole part counts");
  }
  return {};
}

}  // namespace zelk
