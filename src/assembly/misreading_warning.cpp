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

}  // namespace

std::string describeMisreading(const MisreadingFound& found) {
  switch (found.kind) {
    case Misreading::None:
      break;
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
