/*
 * Picks the input's language. detectDotLanguage lets isZelk2Mark judge the first non-blank line,
 * then rewinds the reader; it never answers Swc, which readsSwc decides from the options alone.
 */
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
  // With gap equal to pos no blank follows the name, so ";zelk2" fails; ";zelk 20" passes here but
  // fails below on the "0".
  if (gap == pos || gap >= line.size() || line[gap] != '2') return false;
  return skipBlanks(line, gap + 1) == line.size();
}

DotLanguage detectDotLanguage(LineReader& reader) {
  // Stays Classic for an input with only blank lines.
  DotLanguage language = DotLanguage::Classic;
  std::string_view line;
  while (readLine(reader, line)) {
    if (skipBlanks(line, 0) == line.size()) continue;
    if (isZelk2Mark(line)) language = DotLanguage::Zelk2;
    break;
  }
  seekToLine(reader, 0);
  return language;
}

bool readsSwc(const RunOptions& options) {
  if (options.swcInput) return true;
  const std::string_view name = options.inputName;
  // A shorter name would wrap the unsigned subtraction and make substr throw.
  if (name.size() < 4) return false;
  const std::string_view end = name.substr(name.size() - 4);
  return end[0] == '.' && (end[1] | 0x20) == 's' && (end[2] | 0x20) == 'w' && (end[3] | 0x20) == 'c';
}

}  // namespace zelk
