/*
 * Joins the limit passed and the ways around it into one message.
 */
#include "mesh/mesh_too_large.h"

#include <cstddef>

namespace zelk {

std::string describeMeshTooLarge(std::string_view what,
                                 std::initializer_list<std::string_view> ways) {
  std::string message(what);
  message += "; what makes it fit: ";
  std::size_t index = 0;
  for (const std::string_view way : ways) {
    // With two ways, index 1 is already the last, so " or " stands alone without a comma.
    if (index > 0) message += index + 1 == ways.size() ? " or " : ", ";
    message += way;
    ++index;
  }
  return message;
}

}  // namespace zelk
