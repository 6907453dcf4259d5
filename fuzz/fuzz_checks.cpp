#include "fuzz_checks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zelk::fuzz {

void reportFinding(std::string_view what, std::string_view detail) {
  std::fprintf(stderr, "\n==== ZELK FUZZ FINDING: %.*s\n%.*s\n", static_cast<int>(what.size()),
               what.data(), static_cast<int>(detail.size()), detail.data());
  std::abort();
}

bool holdsNonFiniteText(std::string_view text) {
  for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
    char a = static_cast<char>(text[i] | 0x20);
    char b = static_cast<char>(text[i + 1] | 0x20);
    char c = static_cast<char>(text[i + 2] | 0x20);
    if ((a == 'n' && b == 'a' && c == 'n') || (a == 'i' && b == 'n' && c == 'f')) return true;
  }
  return false;
}

bool bracesBalance(std::string_view text) {
  long depth = 0;
  for (char c : text) {
    if (c == '{') ++depth;
    if (c == '}' && --depth < 0) return false;
  }
  return depth == 0;
}

std::string bitsOf(double value) {
  char bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  return std::string(bytes, sizeof bytes);
}

}  // namespace zelk::fuzz
