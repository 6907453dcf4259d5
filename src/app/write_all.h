#pragma once

#include <cstddef>

namespace zelk {

/// Writes all of `size` bytes of `bytes` to `descriptor`, across short
/// writes and interruptions. Returns 0, or the errno of the write that
/// failed.
int writeAll(int descriptor, const char* bytes, std::size_t size);

}  // namespace zelk
