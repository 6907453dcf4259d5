/*
 * Fills regions of the output at offsets from the scene's start while the main text grows
 * separately. The caller takes sceneStartOf before the scene's first byte, leaves gaps with
 * skipAhead, feeds bytes through placeText and ends with placePending for the remainder. Buffered
 * output is overwritten in memory; a file is flushed, written at the region's place and set back
 * to where it was.
 */
#include "scene/placed_text.h"

#include <cstdio>
#include <cstring>

namespace zelk {

long long sceneStartOf(const SceneText& out) {
  long long start = static_cast<long long>(out.buffer.size());
  if (out.file) {
    const long position = std::ftell(out.file);
    start = position < 0 ? -1 : start + position;
  }
  return start;
}

void placePending(SceneText& out, long long sceneStart, PlacedText& region) {
  if (region.pending.empty()) return;
  // A scene start of 100 and a region offset of 50 give place 150. A start of -1 would wrap here,
  // so the file branch tests sceneStart before it seeks.
  const std::uint64_t at = static_cast<std::uint64_t>(sceneStart) + region.at;
  if (!out.file) {
    if (out.buffer.size() < at + region.pending.size()) out.buffer.resize(at + region.pending.size());
    std::memcpy(out.buffer.data() + at, region.pending.data(), region.pending.size());
  } else if (!flushSceneText(out)) {
  } else {
    const long back = std::ftell(out.file);
    if (sceneStart < 0 || back < 0 || std::fseek(out.file, static_cast<long>(at), SEEK_SET) != 0 ||
        std::fwrite(region.pending.data(), 1, region.pending.size(), out.file) !=
            region.pending.size() ||
        std::fseek(out.file, back, SEEK_SET) != 0)
      out.failed = true;
  }
  region.at += region.pending.size();
  region.pending.clear();
}

void placeText(SceneText& out, long long sceneStart, PlacedText& region, std::string_view bytes) {
  region.pending.append(bytes);
  if (region.pending.size() >= (1u << 16)) placePending(out, sceneStart, region);
}

void skipAhead(SceneText& out, std::uint64_t length) {
  if (!out.file) {
    out.buffer.resize(out.buffer.size() + length);
    return;
  }
  if (!flushSceneText(out)) return;
  if (std::fseek(out.file, static_cast<long>(length), SEEK_CUR) != 0) out.failed = true;
}

}  // namespace zelk
