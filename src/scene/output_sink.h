#pragma once

#include <cstddef>
#include <string_view>

#include "scene/scene_text.h"

namespace zelk {

// The one place where a scene writes bytes it knows only at the end (a
// triangle count, the lengths of a binary chunk, the counts of a header):
// it reserves their place while writing, and patches them in once it knows
// them. No writer seeks in the output on its own.

/// A run of bytes held for later, by where it lies in the whole output.
struct ReservedSpace {
  long long offset = -1;  ///< from the output's start; -1 where it cannot be found again
  std::size_t size = 0;
};

/// Appends `size` zero bytes to `out` and returns where they are. With a file,
/// the place counts from the file's start, so that it is found again after
/// the text has been passed on; a file whose position cannot be told (a pipe)
/// gives a place that cannot be patched.
ReservedSpace reserveSpace(SceneText& out, std::size_t size);

/// Writes `bytes` (at most the reserved size) over the start of `space`: in
/// the buffer while the bytes are still there, else in the file, which is
/// left positioned at its end. A patch that cannot be written marks `out`
/// as failed.
void patchSpace(SceneText& out, const ReservedSpace& space, std::string_view bytes);

}  // namespace zelk
