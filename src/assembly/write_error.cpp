/*
 * Composes the failed-write message from a fixed heading, the output name filtered by showName and
 * strerror's text.
 */
#include "assembly/write_error.h"

#include <cstring>

#include "core/shown_text.h"

namespace zelk {

std::string describeWriteError(std::string_view outputName, int reason) {
  std::string text = "\nZELK ERR: unable to write output file\n";
  text += showName(outputName);
  text += ": ";
  text += std::strerror(reason);
  text += '\n';
  return text;
}

}  // namespace zelk
