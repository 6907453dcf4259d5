/*
 * Repeats write until no byte is left; a size of zero returns 0 without a call.
 */
#include "app/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace zelk {

int writeAll(int descriptor, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(descriptor, bytes, size);
    if (written < 0) {
      // Nothing was written, so the same bytes go again.
      if (errno == EINTR) continue;
      return errno;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

}  // namespace zelk
