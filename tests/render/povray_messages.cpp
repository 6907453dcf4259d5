/*
 * Judges what POV-Ray printed, so that a test can fail on an error or on a warning it did not
 * expect. Warnings are counted in text that is first stripped of banners and then folded: the
 * order matters, as folding removes the line starts by which banners are known.
 */
#include "render/povray_messages.h"

#include <algorithm>
#include <cctype>

namespace zelk::testing {

std::size_t countOf(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++count;
  return count;
}

bool mentionsError(std::string messages) {
  std::transform(messages.begin(), messages.end(), messages.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return messages.find("error") != std::string::npos;
}

std::string joinedMessages(const std::string& messages) {
  // POV-Ray writes its banners ("==== [Parsing...] ====") on the other
  // stream, so one can fall between the lines of a wrapped message: they
  // are left out.
  std::string kept;
  for (std::size_t start = 0; start < messages.size();) {
    std::size_t end = messages.find('\n', start);
    // The end takes in the line feed, so each round moves on even over an empty line.
    end = end == std::string::npos ? messages.size() : end + 1;
    if (messages.compare(start, 4, "====") != 0) kept.append(messages, start, end - start);
    start = end;
  }
  std::string joined;
  for (char c : kept) {
    bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t';
    if (!blank)
      joined += c;
    else if (!joined.empty() && joined.back() != ' ')
      joined += ' ';
  }
  return joined;
}

std::size_t unexpectedWarnings(const std::string& messages,
                               const std::vector<std::string>& expected) {
  const std::string joined = joinedMessages(messages);
  std::size_t accounted = 0;
  for (const std::string& warning : expected) accounted += countOf(joined, warning);
  // Each expected text must hold "Warning:" once and be listed once: two warnings, one of them
  // expected, give 2 - 1 = 1.
  return countOf(joined, "Warning:") - accounted;
}

}  // namespace zelk::testing
