#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "scene_text/scene_text.h"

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

/// Holds `size` bytes for a large region filled later without keeping them:
/// with a file, the text so far is passed on and the file's position moves
/// past the region (a gap that reads as zeros until it is patched); without
/// one, zeros are appended. A position that cannot be moved marks `out` as
/// failed.
ReservedSpace reserveSpaceAhead(SceneText& out, std::size_t size);

/// Writes `bytes` (at most the reserved size) over the start of `space`: in
/// the buffer while the bytes are still there, else in the file, which is
/// left positioned where it was. A patch that cannot be written marks `out`
/// as failed.
void patchSpace(SceneText& out, const ReservedSpace& space, std::string_view bytes);

/// Writes `bytes` into `space` from `at` bytes after its start, as patchSpace.
void patchSpaceAt(SceneText& out, const ReservedSpace& space, std::size_t at,
                  std::string_view bytes);

/// A reserved region filled in order while the main text goes on past it:
/// bytes are collected up to a working amount, then patched in at once, so
/// that a region of any size costs a few patches and bounded memory.
struct FilledSpace {
  ReservedSpace space;
  std::size_t filled = 0;  ///< bytes patched in so far
  std::string pending;     ///< bytes to patch in next, after `filled`
};

/// Adds `bytes` after what the region holds; patches once enough are pending.
void fillSpace(SceneText& out, FilledSpace& region, std::string_view bytes);

/// Appends `size` bytes to `bytes` (the scene text's buffer, a region's
/// pending bytes) and returns where they start, for a writer that puts its
/// bytes straight where they go rather than through a buffer of its own.
inline char* appendRoom(std::string& bytes, std::size_t size) {
  const std::size_t start = bytes.size();
  bytes.resize(start + size);
  return bytes.data() + start;
}

/// Patches in what is pending once it is a working amount: fillSpace's
/// second half, for a writer that appended to `pending` itself.
void patchIfFull(SceneText& out, FilledSpace& region);

/// Patches in whatever is pending; a region filled past its size marks
/// `out` as failed.
void finishFilling(SceneText& out, FilledSpace& region);

}  // namespace zelk
