#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace zelk {

/// Reads the dot file line by line through a buffer of its own. Only the
/// current line is held: a line that fits in the buffer is handed out as a
/// view into it, a longer one is gathered in `longLine`.
struct LineReader {
  std::FILE* file = nullptr;
  std::vector<char> chunk = std::vector<char>(1u << 16);
  std::size_t begin = 0;      ///< first unread byte in `chunk`
  std::size_t end = 0;        ///< one past the last byte read into `chunk`
  long long chunkOffset = 0;  ///< file offset of `chunk[0]`
  std::string longLine;
};

/// Takes the next line: its text without the line feed, without a carriage
/// return right before the line feed or the end of the file, and cut at its
/// first NUL (what follows the NUL is not kept). A UTF-8 byte-order mark at
/// the start of the file is no part of the first line. The view is valid
/// until the next call. Returns false at the end of the file; a read error
/// throws RunError ("Error reading input file").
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
/// all (a directory, say) throws RunError before any other work is shown.
void startReading(LineReader& reader);

}  // namespace zelk
