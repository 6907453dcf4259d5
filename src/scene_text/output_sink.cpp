/*
 * Holds places in the output for bytes known only later, and writes them there. An offset counts
 * from the output's start: the file position, where the buffer will land, plus the place in the
 * buffer. A patch goes to memory while its bytes are still buffered, else through a seek that then
 * restores the position. Regions filled in order collect bytes first and need finishFilling at the
 * end for the remainder.
 */
#include "scene_text/output_sink.h"

#include <cstdio>
#include <cstring>

namespace zelk {

ReservedSpace reserveSpace(SceneText& out, std::size_t size) {
  ReservedSpace space{static_cast<long long>(out.buffer.size()), size};
  if (out.file) {
    const long position = std::ftell(out.file);
    // With the file at 100 and 20 bytes buffered, the place is 120.
    space.offset = position < 0 ? -1 : space.offset + position;
  }
  out.buffer.append(size, '\0');
  return space;
}

ReservedSpace reserveSpaceAhead(SceneText& out, std::size_t size) {
  if (!out.file) return reserveSpace(out, size);
  ReservedSpace space{-1, size};
  // Flushing first makes the file position the end of the text, so the gap starts there.
  if (!flushSceneText(out)) return space;
  const long position = std::ftell(out.file);
  if (position < 0 || std::fseek(out.file, static_cast<long>(size), SEEK_CUR) != 0) {
    markSceneTextFailed(out);
    return space;
  }
  space.offset = position;
  return space;
}

void patchSpace(SceneText& out, const ReservedSpace& space, std::string_view bytes) {
  patchSpaceAt(out, space, 0, bytes);
}

void patchSpaceAt(SceneText& out, const ReservedSpace& space, std::size_t at,
                  std::string_view bytes) {
  // Subtracting after the `at` test keeps the size check from wrapping around.
  if (space.offset < 0 || at > space.size || bytes.size() > space.size - at) {
    markSceneTextFailed(out);
    return;
  }
  const long long offset = space.offset + static_cast<long long>(at);
  // Where the buffer starts in the whole output.
  long long bufferStart = 0;
  if (out.file) {
    const long position = std::ftell(out.file);
    bufferStart = position < 0 ? -1 : position;
  }
  // A flush moves the buffer's start past the old offset, which sends the patch to the file.
  if (bufferStart >= 0 && offset >= bufferStart &&
      static_cast<unsigned long long>(offset - bufferStart) + bytes.size() <= out.buffer.size()) {
    std::memcpy(out.buffer.data() + (offset - bufferStart), bytes.data(), bytes.size());
    return;
  }
  if (!out.file || !flushSceneText(out)) {
    markSceneTextFailed(out);
    return;
  }
  // Back to where the text goes on, which a region held ahead may leave
  // short of the file's end.
  const long back = std::ftell(out.file);
  if (back < 0 || std::fseek(out.file, static_cast<long>(offset), SEEK_SET) != 0 ||
      std::fwrite(bytes.data(), 1, bytes.size(), out.file) != bytes.size() ||
      std::fseek(out.file, back, SEEK_SET) != 0)
    markSceneTextFailed(out);
}

void fillSpace(SceneText& out, FilledSpace& region, std::string_view bytes) {
  region.pending.append(bytes);
  patchIfFull(out, region);
}

void patchIfFull(SceneText& out, FilledSpace& region) {
  if (region.pending.size() >= sceneTextFlushSize) finishFilling(out, region);
}

void finishFilling(SceneText& out, FilledSpace& region) {
  if (region.pending.empty()) return;
  patchSpaceAt(out, region.space, region.filled, region.pending);
  // Advances even if the patch failed; `out.failed` keeps the error.
  region.filled += region.pending.size();
  region.pending.clear();
}

}  // namespace zelk
