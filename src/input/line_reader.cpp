#include "input/line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/run_error.h"
#include "input/blanks.h"

namespace zelk {

namespace {

/// Ends the run with the system's reason for the failure just seen; a
/// failure that left none counts as an input/output error.
[[noreturn]] void throwReadError() { throw InputReadError{errno != 0 ? errno : EIO}; }

/// Refills the empty buffer, never reading past `readLimit`. Returns false at
/// the end of the file.
bool refill(LineReader& reader) {
  reader.chunkOffset += static_cast<long long>(reader.end);
  reader.begin = 0;
  reader.end = 0;
  std::size_t wanted = reader.chunk.size();
  if (reader.readLimit >= 0) {
    const long long left = reader.readLimit - reader.chunkOffset;
    if (left <= 0) return false;
    if (left < static_cast<long long>(wanted)) wanted = static_cast<std::size_t>(left);
  }
  errno = 0;
  if (reader.sharesFile) {
    std::clearerr(reader.file);
    if (std::fseek(reader.file, static_cast<long>(reader.chunkOffset), SEEK_SET) != 0)
      throwReadError();
  }
  reader.end = std::fread(reader.chunk.data(), 1, wanted, reader.file);
  if (reader.end == 0) {
    if (std::ferror(reader.file)) throwReadError();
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

/// What is kept of a line gathered across buffer loads, byte by byte: the
/// whole line up to its first NUL, except in a run of blanks and tabs at its
/// start and in a comment line (see readLine).
struct LineSketch {
  enum class Part {
    Leading,  ///< only blanks and tabs so far
    Whole,    ///< a line that is kept to its NUL
    Comment,  ///< ";" first: kept up to `keptRunBytes` from the ";" on
    Tail,     ///< the rest of a comment: blanks and tabs dropped
    Done,     ///< the tail holds text: nothing more is kept
  };
  Part part = Part::Leading;
  std::size_t kept = 0;        ///< bytes kept so far
  std::size_t commentKept = 0; ///< of those, bytes of the comment from its ";" on
  bool cut = false;            ///< the first NUL was met: nothing after it counts
  bool returnPending = false;  ///< in the tail, a dropped return: text unless it ends the line
  bool endDropped = false;     ///< the last byte so far was not kept
};

/// Takes `count` bytes of the line from `start` into the sketch, appending
/// the bytes kept to `into` when given (without it, only counting them).
void sketchBytes(LineSketch& sketch, const char* start, std::size_t count, std::size_t keptRunBytes,
                 std::string* into) {
  using Part = LineSketch::Part;
  const auto keep = [&](const char* from, std::size_t size) {
    if (into) into->append(from, size);
    sketch.kept += size;
    if (sketch.part == Part::Comment) sketch.commentKept += size;
    sketch.endDropped = false;
  };
  const char* const stop = start + count;
  for (const char* at = start; at < stop && !sketch.cut;) {
    if (sketch.part == Part::Done) {
      sketch.endDropped = true;
      return;
    }
    if (*at == '\0') {
      if (sketch.returnPending) keep("\r", 1);  // a return before the NUL stays
      sketch.cut = true;
      return;
    }
    switch (sketch.part) {
      case Part::Whole: {
        const void* nul = std::memchr(at, '\0', static_cast<std::size_t>(stop - at));
        const char* until = nul ? static_cast<const char*>(nul) : stop;
        keep(at, static_cast<std::size_t>(until - at));
        at = until;
        break;
      }
      case Part::Leading:
        if (isBlankOrTab(*at)) {
          // The run in one sweep: its first bytes kept, the rest passed.
          const char* runEnd = at;
          while (runEnd < stop && isBlankOrTab(*runEnd)) ++runEnd;
          const auto run = static_cast<std::size_t>(runEnd - at);
          const std::size_t room = sketch.kept < keptRunBytes ? keptRunBytes - sketch.kept : 0;
          if (room > 0) keep(at, std::min(run, room));
          if (run > room) sketch.endDropped = true;
          at = runEnd;
        } else {
          sketch.part = *at == ';' ? Part::Comment : Part::Whole;
          keep(at, 1);
          ++at;
        }
        break;
      case Part::Comment:
        if (sketch.commentKept < keptRunBytes) {
          keep(at, 1);
          ++at;
        } else {
          sketch.part = Part::Tail;
        }
        break;
      case Part::Tail:
        if (sketch.returnPending) {
          // The return ended no line: it and this byte are text.
          keep("\r", 1);
          keep(at, 1);
          sketch.part = Part::Done;
        } else if (*at == '\r') {
          sketch.returnPending = true;
          sketch.endDropped = true;
        } else if (isBlankOrTab(*at)) {
          while (at + 1 < stop && isBlankOrTab(at[1])) ++at;
          sketch.endDropped = true;
        } else {
          keep(at, 1);
          sketch.part = Part::Done;
        }
        ++at;
        break;
      case Part::Done:
        break;
    }
  }
}

/// The line gathered in `longLine`. A return at its end belongs to the line
/// end only where it is the line's last byte: a cut line ends at its NUL, so
/// a return before that NUL stays, and so does one followed by bytes that
/// were not kept.
std::string_view gatheredLine(const LineReader& reader, const LineSketch& sketch) {
  const std::string_view text = reader.longLine;
  return sketch.cut || sketch.endDropped ? text : withoutReturn(text);
}

/// Moves the file itself to `position` and empties the buffer.
void seekFile(LineReader& reader, long long position) {
  std::clearerr(reader.file);
  errno = 0;
  if (std::fseek(reader.file, static_cast<long>(position), SEEK_SET) != 0) throwReadError();
  reader.chunkOffset = position;
  reader.begin = 0;
  reader.end = 0;
}

/// Takes the bytes in the buffer up to the line feed (or all of them) into
/// `sketch`. True when the line feed was there; it is then read past.
bool sketchBuffered(LineReader& reader, LineSketch& sketch, std::string* into) {
  const char* start = reader.chunk.data() + reader.begin;
  const std::size_t available = reader.end - reader.begin;
  const void* feed = std::memchr(start, '\n', available);
  const std::size_t length =
      feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - start) : available;
  sketchBytes(sketch, start, length, reader.keptRunBytes, into);
  reader.begin += feed ? length + 1 : length;
  return feed != nullptr;
}

/// For a long line kept whole: reads on to its end, counting what is still
/// to keep, makes room for all of it at once and goes back to where the
/// gathering stands.
void makeRoomForRest(LineReader& reader, const LineSketch& sketch) {
  const long long resume = nextLinePosition(reader);
  LineSketch probe = sketch;
  while (!probe.cut && refill(reader)) {
    if (sketchBuffered(reader, probe, nullptr)) break;
  }
  reader.longLine.reserve(reader.longLine.size() + (probe.kept - sketch.kept));
  seekFile(reader, resume);
}

/// Gathers a line that does not end in the buffer, across buffer loads.
std::string_view gatherLine(LineReader& reader) {
  reader.longLine.clear();
  LineSketch sketch;
  bool roomMade = false;
  for (;;) {
    if (sketchBuffered(reader, sketch, &reader.longLine)) break;
    if (!roomMade && reader.longLine.size() > reader.directGatherBytes) {
      makeRoomForRest(reader, sketch);
      roomMade = true;
    }
    // The last line has no line feed; a return before the end of the file
    // still ends it.
    if (!refill(reader)) break;
  }
  return gatheredLine(reader, sketch);
}

}  // namespace

bool readLine(LineReader& reader, std::string_view& line) {
  // The buffer of a long line is given back once the line is done with.
  if (reader.longLine.capacity() > reader.directGatherBytes) std::string().swap(reader.longLine);
  if (nextLinePosition(reader) == 0) skipByteOrderMark(reader);
  if (reader.begin == reader.end && !refill(reader)) return false;
  const char* start = reader.chunk.data() + reader.begin;
  const std::size_t available = reader.end - reader.begin;
  if (const void* feed = std::memchr(start, '\n', available)) {
    const auto length = static_cast<std::size_t>(static_cast<const char*>(feed) - start);
    reader.begin += length + 1;
    // A carriage return before the line feed belongs to the line end.
    line = cutAtNul(withoutReturn(std::string_view(start, length)));
    return true;
  }
  line = gatherLine(reader);
  return true;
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
