/*
 * Turns a failed read's errno into console text.
 */
#include "assembly/read_error.h"

#include <cstring>

#include "core/shown_text.h"

namespace zelk {

std::string describeReadError(std::string_view inputName, int reason) {
  std::string text = "\nError reading input file\n";
  text += showName(inputName);
  text += ": ";
  // Appended at once, since strerror may reuse its buffer.
  text += std::strerror(reason);
  text += "\nProgram aborting\n";
  return text;
}

}  // namespace zelk
