#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "scene/scene_text.h"

namespace zelk {

/// Bytes written at a place of the output other than its end: a region laid
/// out in advance and filled in order while the main text goes on past it.
/// Pending bytes are kept up to a working amount, then placed at once.
struct PlacedText {
  std::uint64_t at = 0;  ///< where `pending` goes, from the scene's start
  std::string pending;
};

/// Where the scene starts in `out`'s file (or buffer): the text already
/// buffered plus the file's position. -1 where the position cannot be told.
long long sceneStartOf(const SceneText& out);

/// Appends `bytes` to the region; places them once enough are pending.
/// Throws nothing: a failed write marks `out` as failed.
void placeText(SceneText& out, long long sceneStart, PlacedText& region, std::string_view bytes);

/// Places whatever is pending.
void placePending(SceneText& out, long long sceneStart, PlacedText& region);

/// Leaves `length` bytes at the end of the main text for a region filled
/// later: in a file the position moves on (the gap reads as zeros until
/// placed), in a buffer zeros are appended.
void skipAhead(SceneText& out, std::uint64_t length);

}  // namespace zelk
