#include "input/line_reader.h"

#include <cstring>

#include "core/run_error.h"

namespace zelk {

namespace {

const char* const readErrorText = "\nError reading input file\nProgram aborting\n";

/// Refills the empty buffer. Returns false at the end of the file.
bool refill(LineReader& reader) {
  reader.chunkOffset += static_cast<long long>(reader.end);
  reader.begin = 0;
  reader.end = std::fread(reader.chunk.data(), 1, reader.chunk.size(), reader.file);
  if (reader.end == 0) {
    if (std::ferror(reader.file)) throw RunError{readErrorText};
    return false;
  }
  return true;
}

/// Cuts the line at its first NUL.
std::string_view cutAtNul(std::string_view text) {
  const void* nul = std::memchr(text.data(), '\0', text.size());
  if (nul) text = text.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - text.data()));
  return text;
}

/// The UTF-8 byte-order mark that some editors put at the start of a file.
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

/// Steps over a byte-order mark at the start of the file; the mark is no part
/// of the first line. Called whenever the next line is the file's first, so
/// that every read from the start skips it and the positions of later lines
/// stay file offsets.
void skipByteOrderMark(LineReader& reader) {
  if (reader.begin == reader.end && !refill(reader)) return;
  const std::string_view start(reader.chunk.data() + reader.begin, reader.end - reader.begin);
  if (start.starts_with(byteOrderMark)) reader.begin += byteOrderMark.size();
}

/// A carriage return at the end of a line's text belongs to its line end.
std::string_view withoutReturn(std::string_view text) {
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  return text;
}

/// The line gathered in `longLine`. A cut line ends at its NUL, so a return
/// before that NUL stays.
std::string_view gatheredLine(const LineReader& reader, bool cut) {
  const std::string_view text = reader.longLine;
  return cut ? text : withoutReturn(text);
}

/// Adds `count` bytes from `start` to the line gathered in `longLine`, up to
/// the line's first NUL: nothing after it is ever part of the line, so it is
/// not kept, and a line of endless text after a NUL costs no memory. `cut`
/// tells whether that NUL has been met.
void gather(LineReader& reader, const char* start, std::size_t count, bool& cut) {
  if (cut) return;
  if (const void* nul = std::memchr(start, '\0', count)) {
    count = static_cast<std::size_t>(static_cast<const char*>(nul) - start);
    cut = true;
  }
  reader.longLine.append(start, count);
}

/// Moves the file itself to `position` and empties the buffer.
void seekFile(LineReader& reader, long long position) {
  std::clearerr(reader.file);
  if (std::fseek(reader.file, static_cast<long>(position), SEEK_SET) != 0)
    throw RunError{readErrorText};
  reader.chunkOffset = position;
  reader.begin = 0;
  reader.end = 0;
}

}  // namespace

bool readLine(LineReader& reader, std::string_view& line) {
  if (nextLinePosition(reader) == 0) skipByteOrderMark(reader);
  bool gathering = false;
  bool cut = false;  // the gathered line met its first NUL
  for (;;) {
    if (reader.begin == reader.end && !refill(reader)) {
      if (!gathering) return false;
      // The last line has no line feed; a return before the end of the file
      // still ends it.
      line = gatheredLine(reader, cut);
      return true;
    }
    const char* start = reader.chunk.data() + reader.begin;
    std::size_t available = reader.end - reader.begin;
    const char* feed = static_cast<const char*>(std::memchr(start, '\n', available));
    if (!feed) {
      if (!gathering) reader.longLine.clear();
      gather(reader, start, available, cut);
      gathering = true;
      reader.begin = reader.end;
      continue;
    }
    std::size_t length = static_cast<std::size_t>(feed - start);
    reader.begin += length + 1;
    if (gathering) {
      gather(reader, start, length, cut);
      line = gatheredLine(reader, cut);
    } else {
      // A carriage return before the line feed belongs to the line end.
      line = cutAtNul(withoutReturn(std::string_view(start, length)));
    }
    return true;
  }
}

void rewindInput(LineReader& reader) { seekFile(reader, 0); }

void startReading(LineReader& reader) {
  if (reader.begin == reader.end) refill(reader);
}

long long nextLinePosition(const LineReader& reader) {
  return reader.chunkOffset + static_cast<long long>(reader.begin);
}

void seekToLine(LineReader& reader, long long position) {
  // A position within the chunk in hand needs no new read: a strand break
  // goes back only a few lines.
  if (reader.end > 0 && position >= reader.chunkOffset &&
      position <= reader.chunkOffset + static_cast<long long>(reader.end)) {
    reader.begin = static_cast<std::size_t>(position - reader.chunkOffset);
    return;
  }
  seekFile(reader, position);
}

}  // namespace zelk
