/*
 * Holds a place in the output and overwrites it later, in memory if the bytes are still buffered,
 * otherwise in the file.
 */
#include "scene/output_sink.h"

#include <cstdio>
#include <cstring>

namespace zelk {

ReservedSpace reserveSpace(SceneText& out, std::size_t size) {
  ReservedSpace space{static_cast<long long>(out.buffer.size()), size};
  if (out.file) {
    const long position = std::ftell(out.file);
    // With the file at 1000 and 24 bytes buffered, the place starts at 1024.
    space.offset = position < 0 ? -1 : space.offset + position;
  }
  out.buffer.append(size, '\0');
  return space;
}

void patchSpace(SceneText& out, const ReservedSpace& space, std::string_view bytes) {
  if (space.offset < 0 || bytes.size() > space.size) {
    out.failed = true;
    return;
  }
  // Where the buffer starts in the whole output.
  long long bufferStart = 0;
  if (out.file) {
    const long position = std::ftell(out.file);
    bufferStart = position < 0 ? -1 : position;
  }
  // The whole patch must lie in the buffer; one already partly passed on goes through the file.
  if (bufferStart >= 0 && space.offset >= bufferStart &&
      static_cast<unsigned long long>(space.offset - bufferStart) + bytes.size() <=
          out.buffer.size()) {
    std::memcpy(out.buffer.data() + (space.offset - bufferStart), bytes.data(), bytes.size());
    return;
  }
  // Flushed first, so that the held bytes are in the file before they are overwritten and the last
  // seek ends past all text so far.
  if (!out.file || !flushSceneText(out)) {
    out.failed = true;
    return;
  }
  if (std::fseek(out.file, static_cast<long>(space.offset), SEEK_SET) != 0 ||
      std::fwrite(bytes.data(), 1, bytes.size(), out.file) != bytes.size() ||
      std::fseek(out.file, 0, SEEK_END) != 0)
    out.failed = true;
}

}  // namespace zelk
