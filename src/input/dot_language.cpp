#include "input/dot_language.h"

#include "input/blanks.h"

namespace zelk {

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool isZelk2Mark(std::string_view line) {
  std::size_t pos = skipBlanks(line, 0);
  if (pos >= line.size() || line[pos] != ';') return false;
  pos = skipBlanks(line, pos + 1);
  for (char c : std::string_view("zelk")) {
    if (pos >= line.size() || lower(line[pos]) != c) return false;
    ++pos;
  }
  const std::size_t gap = skipBlanks(line, pos);
  // Without a gap, as in ";zelk2", the line is refused.
  if (gap == pos || gap >= line.size() || line[gap] != '2') return false;
  return skipBlanks(line, gap + 1) == line.size();
}

DotLanguage detectDotLanguage(LineReader& reader) {
  DotLanguage language = DotLanguage::Classic;
  std::string_view line;
  while (readLine(reader, line)) {
    if (skipBlanks(line, 0) == line.size()) continue;
    if (isZelk2Mark(line)) language = DotLanguage::Zelk2;
    // Only that one line decides: a mark further down has no effect, and an empty file stays
    // Classic.
    break;
  }
  seekToLine(reader, 0);
  return language;
}

}  // namespace zelk
