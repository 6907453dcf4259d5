// The line reader alone: line ends, NULs, a byte-order mark, lines longer
// than its buffer, going back to a line, the measure of the longest line and
// read errors.

#include <gtest/gtest.h>

#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/run_error.h"
#include "input/line_reader.h"

namespace zelk {
namespace {

constexpr std::size_t chunkSize = 1u << 16;

/// A temporary file holding `bytes`, with a reader on it.
struct ReaderOn {
  LineReader reader;
  explicit ReaderOn(const std::string& bytes) {
    reader.file = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), reader.file);
    std::rewind(reader.file);
  }
  ~ReaderOn() { std::fclose(reader.file); }
  ReaderOn(const ReaderOn&) = delete;
  ReaderOn& operator=(const ReaderOn&) = delete;
};

/// Every line the reader hands out, to the end of the file.
std::vector<std::string> allLines(LineReader& reader) {
  std::vector<std::string> lines;
  std::string_view line;
  while (readLine(reader, line)) lines.emplace_back(line);
  return lines;
}

using Lines = std::vector<std::string>;

struct LineCase {
  const char* name;
  std::string bytes;
  Lines lines;
};

TEST(LineReader, SplitsLinesAtLineFeeds) {
  const std::string nul(1, '\0');
  const std::vector<LineCase> cases = {
      {"line feeds", "1 2 3 4\n\nlast\n", {"1 2 3 4", "", "last"}},
      {"return before the line feed", "a\r\nb\r\n\r\n", {"a", "b", ""}},
      {"lone returns stay", "a\rb\r\n\rc\n", {"a\rb", "\rc"}},
      {"two returns, one dropped", "a\r\r\n", {"a\r"}},
      {"no final line feed", "a\nb", {"a", "b"}},
      {"final return without line feed", "a\nb\r", {"a", "b"}},
      {"two final returns, one dropped", "a\nb\r\r", {"a", "b\r"}},
      {"only a return", "\r", {""}},
      {"return before a NUL stays", "ab\r" + nul + "cd\r\nef\r" + nul + "\r", {"ab\r", "ef\r"}},
      {"NUL cuts the line", "ab" + nul + "cd\nef\n" + nul + "\n", {"ab", "ef", ""}},
      {"empty file", "", {}},
      {"only a line feed", "\n", {""}},
  };
  for (const LineCase& c : cases) {
    ReaderOn on(c.bytes);
    EXPECT_EQ(allLines(on.reader), c.lines) << c.name;
  }
}

TEST(LineReader, LinesLongerThanTheBufferComeWhole) {
  const std::string huge(3 * chunkSize + 17, 'x');
  // A return that ends one buffer load and a line feed that starts the next
  // still make one line end.
  const std::string straddling(chunkSize - 1, 'y');
  const std::vector<LineCase> cases = {
      {"one huge line", "a\n" + huge + "\nb\n", {"a", huge, "b"}},
      {"huge last line without line feed", "a\n" + huge, {"a", huge}},
      {"huge line with CRLF", huge + "\r\n" + "z\n", {huge, "z"}},
      {"return at the end of the buffer", straddling + "\r\nnext\n", {straddling, "next"}},
      {"line feed at the end of the buffer", straddling + "\nnext\n", {straddling, "next"}},
      {"NUL in a huge line", huge + std::string(1, '\0') + "tail\nz\n", {huge, "z"}},
      {"huge last line with a final return", "a\n" + huge + "\r", {"a", huge}},
      {"final return alone in the next load", straddling + "y\r", {straddling + "y"}},
      {"return before a NUL in a huge line", huge + "\r" + std::string(1, '\0') + huge + "\r\n",
       {huge + "\r"}},
  };
  for (const LineCase& c : cases) {
    ReaderOn on(c.bytes);
    EXPECT_EQ(allLines(on.reader), c.lines) << c.name;
  }
}

TEST(LineReader, ByteOrderMarkAtTheStartIsNoPartOfTheFirstLine) {
  const std::string mark = "\xEF\xBB\xBF";
  const std::string huge(3 * chunkSize + 17, 'x');
  const std::vector<LineCase> cases = {
      {"mark before the first line", mark + "1 2 3 4\n5 6 7 8\n", {"1 2 3 4", "5 6 7 8"}},
      {"mark with CRLF", mark + "a\r\nb\r\n", {"a", "b"}},
      {"mark before an empty line", mark + "\nb", {"", "b"}},
      {"only the mark", mark, {}},
      {"mark before a huge line", mark + huge + "\nb", {huge, "b"}},
      {"a second mark stays", mark + mark + "a\n", {mark + "a"}},
      {"mark at a later line stays", "a\n" + mark + "b\n", {"a", mark + "b"}},
      {"half a mark stays", "\xEF\xBB" "a\n", {"\xEF\xBB" "a"}},
      {"mark after a blank stays", " " + mark + "a\n", {" " + mark + "a"}},
  };
  for (const LineCase& c : cases) {
    ReaderOn on(c.bytes);
    EXPECT_EQ(allLines(on.reader), c.lines) << c.name;
  }
}

TEST(LineReader, EveryReadFromTheStartSkipsTheByteOrderMark) {
  // Several buffer loads, so that going back to the start can be a real
  // seek. Positions stay file offsets, the mark's bytes included.
  std::string bytes = "\xEF\xBB\xBF";
  for (int i = 0; i < 20000; ++i) bytes += "line " + std::to_string(i) + "\n";
  ReaderOn on(bytes);
  LineReader& reader = on.reader;
  std::string_view line;
  EXPECT_EQ(nextLinePosition(reader), 0);
  ASSERT_TRUE(readLine(reader, line));
  EXPECT_EQ(line, "line 0");
  const long long second = nextLinePosition(reader);
  EXPECT_EQ(second, static_cast<long long>(bytes.find("line 1\n")));

  // Back to the start from within the first buffer load (no new read).
  seekToLine(reader, 0);
  ASSERT_TRUE(readLine(reader, line));
  EXPECT_EQ(line, "line 0");
  EXPECT_EQ(nextLinePosition(reader), second);

  // Back to the start from the end of the file, and to a marked line.
  while (readLine(reader, line)) {
  }
  seekToLine(reader, 0);
  ASSERT_TRUE(readLine(reader, line));
  EXPECT_EQ(line, "line 0");
  while (readLine(reader, line)) {
  }
  seekToLine(reader, second);
  ASSERT_TRUE(readLine(reader, line));
  EXPECT_EQ(line, "line 1");

  // A fresh rewind of the file skips the mark too.
  rewindInput(reader);
  ASSERT_TRUE(readLine(reader, line));
  EXPECT_EQ(line, "line 0");
}

TEST(LineReader, TextAfterANulIsNotKept) {
  // A line of 50 MB after its NUL, and lines after it; the text after the
  // NUL must not be gathered in memory.
  const std::string nul(1, '\0');
  const std::string tail(50u << 20, 'x');
  const std::string longHead(2 * chunkSize + 5, 'y');
  const std::vector<LineCase> cases = {
      {"NUL, then text", "1 2 3 4" + nul + tail + "\n5 6 7 8\n", {"1 2 3 4", "5 6 7 8"}},
      {"NUL, then text to the end", "a\n1 2 3 4" + nul + tail, {"a", "1 2 3 4"}},
      {"NUL after a long head", longHead + nul + tail + "\r\nz\n", {longHead, "z"}},
      {"NUL bytes only", std::string(50u << 20, '\0') + "\n1\n", {"", "1"}},
  };
  for (const LineCase& c : cases) {
    ReaderOn on(c.bytes);
    EXPECT_EQ(allLines(on.reader), c.lines) << c.name;
    EXPECT_LT(on.reader.longLine.capacity(), std::size_t{1} << 20) << c.name;
  }
}

/// The line as the reader hands it out after reading `bytes` alone, with a
/// buffer of `chunk` bytes and `kept` bytes kept of long blank runs.
std::string firstLine(const std::string& bytes, std::size_t chunk, std::size_t kept) {
  ReaderOn on(bytes);
  on.reader.chunk.resize(chunk);
  on.reader.keptRunBytes = kept;
  std::string_view line;
  EXPECT_TRUE(readLine(on.reader, line));
  return std::string(line);
}

TEST(LineReader, LongBlankAndCommentLinesKeepOnlyWhatCanMatter) {
  // A buffer of 8 bytes, 4 bytes kept: every line below is gathered across
  // buffer loads. Of a blank run at the start 4 bytes stay; of a comment
  // 4 bytes from its ";" on and the first byte after them that is not a
  // blank or a tab; everything else stays as read.
  const std::string nul(1, '\0');
  const std::vector<std::pair<std::string, std::string>> cases = {
      {std::string(40, ' ') + "\n", "    "},
      {"\t \t \t \t \t \t \r\n", "\t \t "},
      {std::string(20, ' ') + "1 2 3 4\n", "    1 2 3 4"},
      {std::string(20, ' ') + "\r\n", "    "},
      {std::string(20, ' ') + ";comment\n", "    ;comm"},
      {std::string(20, ' ') + ";z 2" + std::string(20, ' ') + "\n", "    ;z 2"},
      {";abcdefghijklmnop\n", ";abcd"},
      {";abc" + std::string(20, ' ') + "\n", ";abc"},
      {";abc" + std::string(20, ' ') + "\r\n", ";abc"},
      {";abc      \r      \n", ";abc\r "},
      {";ab\r" + std::string(20, ' ') + "\r\n", ";ab\r"},
      {";abc      \r" + nul + "xyz\n", ";abc\r"},
      {";abc" + std::string(20, ' ') + nul + "xyz\n", ";abc"},
      {"1 2 3 4" + std::string(20, ' ') + ";" + std::string(20, 'x') + "\n",
       "1 2 3 4" + std::string(20, ' ') + ";" + std::string(20, 'x')},
      {std::string(20, ' ') + nul + "1 2 3 4\n", "    "},
  };
  for (const auto& [bytes, kept] : cases) {
    EXPECT_EQ(firstLine(bytes, 8, 4), kept) << bytes;
    // A line that ends in its first buffer load is handed out whole.
    std::string_view whole(bytes);
    whole = whole.substr(0, whole.find('\n'));
    if (whole.ends_with('\r')) whole.remove_suffix(1);
    whole = whole.substr(0, whole.find('\0'));
    EXPECT_EQ(firstLine(bytes, 1024, 4), whole) << bytes;
  }
}

/// True when a line is blank: blanks and tabs only.
bool isBlank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

TEST(LineReader, ShortenedLinesTellEveryReaderWhatTheWholeLinesTell) {
  // Random lines of a small alphabet, in files read with buffers of every
  // size from 1 to 9 bytes: the shortened line is blank exactly when the
  // whole line is, shows the same first bytes, keeps a line that is neither
  // blank nor a comment whole apart from its leading blanks, and of a
  // comment still tells whether more than blanks and tabs follow.
  const std::string alphabet = std::string(" \t\r;x1,") + '\0';
  constexpr std::size_t kept = 6;
  std::uint32_t state = 2024;
  const auto next = [&state](std::uint32_t range) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % range;
  };
  for (int round = 0; round < 3000; ++round) {
    std::string lines;
    std::vector<std::string> wholeLines;
    for (int count = 0; count < 4; ++count) {
      std::string text;
      const std::uint32_t size = next(30);
      // Mostly blanks and tabs at the start and after a ';', so that long
      // runs and comments are common.
      for (std::uint32_t i = 0; i < size; ++i)
        text += next(3) == 0 ? alphabet[next(static_cast<std::uint32_t>(alphabet.size()))] : " \t"[next(2)];
      lines += text + "\n";
      std::string_view whole(text);
      if (whole.ends_with('\r')) whole.remove_suffix(1);
      whole = whole.substr(0, whole.find('\0'));
      wholeLines.emplace_back(whole);
    }
    for (std::size_t chunk = 1; chunk <= 9; ++chunk) {
      ReaderOn on(lines);
      on.reader.chunk.resize(chunk);
      on.reader.keptRunBytes = kept;
      const std::vector<std::string> read = allLines(on.reader);
      ASSERT_EQ(read.size(), wholeLines.size());
      for (std::size_t i = 0; i < read.size(); ++i) {
        const std::string& whole = wholeLines[i];
        const std::string& shortened = read[i];
        const std::string context = "line \"" + whole + "\", buffer " + std::to_string(chunk);
        ASSERT_EQ(isBlank(shortened), isBlank(whole)) << context;
        const std::size_t start = std::min(whole.size(), whole.find_first_not_of(" \t"));
        const bool comment = start < whole.size() && whole[start] == ';';
        // So a message that shows fewer bytes than are kept shows the same.
        ASSERT_EQ(shortened.substr(0, kept), whole.substr(0, kept)) << context;
        const std::size_t shortStart = std::min(shortened.size(), shortened.find_first_not_of(" \t"));
        if (comment) {
          ASSERT_EQ(shortened[shortStart], ';') << context;
          // The comment starts alike, and text follows its ';' in both or
          // in neither.
          ASSERT_EQ(shortened.substr(shortStart, kept), whole.substr(start, kept)) << context;
          const auto textAfter = [](const std::string& line, std::size_t semicolon) {
            return line.find_first_not_of(" \t", semicolon + 1) != std::string::npos;
          };
          ASSERT_EQ(textAfter(shortened, shortStart), textAfter(whole, start)) << context;
        } else if (!isBlank(whole)) {
          ASSERT_EQ(shortened.substr(shortStart), whole.substr(start)) << context;
        }
      }
    }
  }
}

TEST(LineReader, ALongLineIsStoredOnceAndGivenBackAfterIt) {
  // Past `directGatherBytes` the line is measured and stored in one piece of
  // its own size: no growing buffer copies it. Its buffer goes once the
  // next line is read.
  const std::string huge = "1 2 3 4" + std::string(5u << 20, ' ') + "x";
  ReaderOn on("a\n" + huge + "\r\nb\n" + huge + "\0tail" + "\nc\n");
  LineReader& reader = on.reader;
  std::string_view line;
  ASSERT_TRUE(readLine(reader, line));
  EXPECT_EQ(line, "a");
  ASSERT_TRUE(readLine(reader, line));
  EXPECT_EQ(line, huge);
  EXPECT_LE(reader.longLine.capacity(), huge.size() + 1);  // the return is stored, then dropped
  ASSERT_TRUE(readLine(reader, line));
  EXPECT_EQ(line, "b");
  EXPECT_LT(reader.longLine.capacity(), std::size_t{1} << 20);
  ASSERT_TRUE(readLine(reader, line));
  EXPECT_EQ(line, huge);
  ASSERT_TRUE(readLine(reader, line));
  EXPECT_EQ(line, "c");
  EXPECT_FALSE(readLine(reader, line));
}

TEST(LineReader, ReadsNoFurtherThanItsLimit) {
  // The file grew after it was opened: only the bytes it had then are read,
  // on every pass, whether the limit falls inside a line or at its end.
  std::string bytes;
  for (int i = 0; i < 30000; ++i) bytes += "line " + std::to_string(i) + "\n";
  const long long limit = static_cast<long long>(bytes.find("line 20000\n"));
  for (const long long cut : {limit, limit + 3}) {
    ReaderOn on(bytes);
    on.reader.readLimit = cut;
    Lines lines = allLines(on.reader);
    ASSERT_EQ(lines.size(), cut == limit ? 20000u : 20001u);
    EXPECT_EQ(lines.back(), cut == limit ? "line 19999" : "lin");
    seekToLine(on.reader, 0);
    EXPECT_EQ(allLines(on.reader), lines);
  }
}

TEST(LineReader, SeekToLineReturnsToAMarkedLine) {
  // Enough lines to span several buffer loads, so that a mark in a later
  // load is a file position and not a place in the buffer.
  std::string bytes;
  for (int i = 0; i < 20000; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  ReaderOn on(bytes);
  LineReader& reader = on.reader;
  std::string_view line;
  for (int i = 0; i < 15000; ++i) ASSERT_TRUE(readLine(reader, line));
  const long long mark = nextLinePosition(reader);
  EXPECT_EQ(mark, static_cast<long long>(bytes.find("line 15000\r\n")));
  ASSERT_TRUE(readLine(reader, line));
  EXPECT_EQ(line, "line 15000");
  ASSERT_TRUE(readLine(reader, line));

  seekToLine(reader, mark);
  ASSERT_TRUE(readLine(reader, line));
  EXPECT_EQ(line, "line 15000");

  // Back to the start, and on to the end of the file and back once more.
  seekToLine(reader, 0);
  ASSERT_TRUE(readLine(reader, line));
  EXPECT_EQ(line, "line 0");
  while (readLine(reader, line)) {
  }
  seekToLine(reader, mark);
  EXPECT_EQ(allLines(reader).size(), 5000u);
}

/// A stream over `bytes` whose reads fail once `failAt` bytes were given.
struct FailingSource {
  std::string bytes;
  std::size_t failAt;
  std::size_t position = 0;
};

ssize_t failingRead(void* cookie, char* buffer, std::size_t size) {
  auto* source = static_cast<FailingSource*>(cookie);
  if (source->position >= source->failAt) {
    errno = EIO;  // as a failing disk reports it
    return -1;
  }
  std::size_t count = std::min(size, source->failAt - source->position);
  count = std::min(count, source->bytes.size() - source->position);
  std::memcpy(buffer, source->bytes.data() + source->position, count);
  source->position += count;
  return static_cast<ssize_t>(count);
}

int failingSeek(void* cookie, off64_t* offset, int whence) {
  auto* source = static_cast<FailingSource*>(cookie);
  if (whence != SEEK_SET || *offset < 0) return -1;
  source->position = static_cast<std::size_t>(*offset);
  return 0;
}

std::FILE* openFailing(FailingSource& source) {
  cookie_io_functions_t functions{};
  functions.read = failingRead;
  functions.seek = failingSeek;
  return fopencookie(&source, "r", functions);
}

std::string numberedLines(int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += "1 2 3 " + std::to_string(i % 10) + "\n";
  return bytes;
}

TEST(LineReader, ReadErrorInTheMiddleStopsTheRun) {
  // 8 bytes a line; the source fails in the middle of line 38.
  FailingSource source{numberedLines(100), 300};
  LineReader reader;
  reader.file = openFailing(source);
  ASSERT_NE(reader.file, nullptr);
  std::string_view line;
  int read = 0;
  try {
    while (readLine(reader, line)) {
      EXPECT_EQ(line, "1 2 3 " + std::to_string(read % 10));
      ++read;
    }
    ADD_FAILURE() << "the read error was taken for the end of the file";
  } catch (const InputReadError& error) {
    EXPECT_EQ(error.reason, EIO);
  }
  EXPECT_EQ(read, 37);
  std::fclose(reader.file);
}

TEST(LineReader, ReadErrorAtTheStartStopsTheRunBeforeAnyLine) {
  FailingSource source{numberedLines(20), 0};
  LineReader reader;
  reader.file = openFailing(source);
  ASSERT_NE(reader.file, nullptr);
  try {
    startReading(reader);
    ADD_FAILURE() << "the read error was taken for an empty file";
  } catch (const InputReadError& error) {
    EXPECT_EQ(error.reason, EIO);
  }
  std::fclose(reader.file);
}

}  // namespace
}  // namespace zelk

namespace zelk {
namespace {

// Two readers that share one file, each with its own buffer, read it in
// turns at different places: each hands out its own lines in order, across
// many loads of its buffer and a seek back.
TEST(LineReaderSharing, ReadersOfOneFileKeepTheirOwnPlaces) {
  std::string bytes;
  for (int i = 0; i < 40000; ++i) bytes += std::to_string(i) + " 0 0 1\n";
  ReaderOn first(bytes);
  first.reader.sharesFile = true;
  LineReader second;
  second.file = first.reader.file;
  second.sharesFile = true;
  std::string_view line;
  for (int i = 0; i < 3000; ++i) ASSERT_TRUE(readLine(second, line));
  for (int i = 0; i < 40000; ++i) {
    ASSERT_TRUE(readLine(first.reader, line));
    ASSERT_EQ(line, std::to_string(i) + " 0 0 1");
    if (i + 3000 < 40000) {
      ASSERT_TRUE(readLine(second, line));
      ASSERT_EQ(line, std::to_string(i + 3000) + " 0 0 1");
    }
    if (i == 20000) {  // back to the start, and on to where it was
      seekToLine(second, 0);
      for (int k = 0; k <= 23000; ++k) ASSERT_TRUE(readLine(second, line));
    }
  }
  EXPECT_FALSE(readLine(first.reader, line));
}

}  // namespace
}  // namespace zelk
