#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace zelk {

/// Reads the dot file line by line through a buffer of its own. Only the
/// current line is held: a line that fits in the buffer is handed out as a
/// view into it, a longer one is gathered in `longLine`, and of a long line
/// only what can matter is kept (see readLine).
struct LineReader {
  std::FILE* file = nullptr;
  std::vector<char> chunk = std::vector<char>(1u << 16);
  std::size_t begin = 0;      ///< first unread byte in `chunk`
  std::size_t end = 0;        ///< one past the last byte read into `chunk`
  long long chunkOffset = 0;  ///< file offset of `chunk[0]`
  /// Bytes of the file to read at most, the size it had when it was opened,
  /// or -1 for all: a file that grows while it is read is not followed.
  long long readLimit = -1;
  std::string longLine;
  /// Of a long blank or comment line, the bytes kept (see readLine); more
  /// than any message shows of a line.
  std::size_t keptRunBytes = 1024;
  /// A long line that is kept whole is gathered directly up to this size;
  /// beyond it the reader first finds how long the line is and then stores
  /// it once, so that the line costs its length and not the copies of a
  /// growing buffer.
  std::size_t directGatherBytes = 1u << 20;
  /// Another reader reads the same file at the same time (a reading that
  /// runs ahead): every load of the buffer first goes to where this reader
  /// stands.
  bool sharesFile = false;
};

/// Takes the next line: its text without the line feed, without a carriage
/// return right before the line feed or the end of the file, and cut at its
/// first NUL (what follows the NUL is not kept). A UTF-8 byte-order mark at
/// the start of the file is no part of the first line. The view is valid
/// until the next call. Returns false at the end of the file (or of
/// `readLimit`); a read error throws InputReadError.
///
/// A line longer than the buffer is shortened where no reader of lines can
/// tell: a run of blanks and tabs at its start is kept to its first
/// `keptRunBytes` bytes, so a blank line is never held whole; a comment line
/// (";" first after the blanks and tabs) keeps `keptRunBytes` bytes from its
/// ";" on and, of the rest, only whether it holds anything but blanks and
/// tabs (the first byte that is not one). So the first 200 bytes of every
/// line, which messages show, whether a line is blank, a comment or neither,
/// and the start of every comment stay as in the file.
bool readLine(LineReader& reader, std::string_view& line);

/// The file position of the next line to be read, for `seekToLine`.
long long nextLinePosition(const LineReader& reader);

/// Goes back (or forward) to a position from `nextLinePosition`; 0 is the
/// start of the file.
void seekToLine(LineReader& reader, long long position);

/// Goes back to the start of the file, reading it afresh: for when another
/// reader has moved the file's position.
void rewindInput(LineReader& reader);

/// Reads the first piece of the file, so that a file that cannot be read at
/// all (a directory, say) throws InputReadError before any other work is
/// shown.
void startReading(LineReader& reader);

}  // namespace zelk
