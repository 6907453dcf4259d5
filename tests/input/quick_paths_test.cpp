// The quick paths of the input: the short-number conversion must give the
// very double of the full conversion, and going back to a line inside the
// buffer load in hand must read on exactly as a real seek would.

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "input/decimal.h"
#include "input/line_reader.h"

namespace zelk {
namespace {

/// The full conversion's value for a well-formed number text.
double fullConversion(const std::string& text) {
  std::size_t start = (text[0] == '-' || text[0] == '+') ? 1 : 0;
  double value = 0;
  std::from_chars(text.data() + start, text.data() + text.size(), value,
                  std::chars_format::general);
  return text[0] == '-' ? -value : value;
}

void expectSameDouble(const std::string& text) {
  bool outOfRange = false;
  double quick = convertDecimal(text, outOfRange);
  double full = fullConversion(text);
  ASSERT_FALSE(outOfRange) << text;
  ASSERT_EQ(std::memcmp(&quick, &full, sizeof quick), 0) << text << ": " << quick << " vs " << full;
}

TEST(QuickDecimal, GivesTheDoubleOfTheFullConversion) {
  // On both sides of every limit of the quick ways: 2^53 as an integer,
  // powers of ten of 22 either way, 19 significant digits, 19 digits with
  // leading zeros counted, 22 digits after the point, zeros.
  std::vector<std::string> texts = {
      "9007199254740992",   "9007199254740993",  "9007199254740991", "900719925474099.3",
      "1e22",               "1e23",              "1e-22",            "1e-23",
      "123e20",             "123e-25",           "0.000000000000000000001", "1234567890123456789",
      "12345678901234567890", "0.1234567890123456789", "00000000000000000000000001.5",
      "0",                  "-0",                "0.000",            "0e500",
      "-0.0e-500",          "2.5",               "-2499.9500",       "57.2957795130824",
      "0.1",                "0.3",               "4.35",             "1.005",
      "5.",                 ".5",                "1e+5",             "1E-5",
      "9999999999999999e-16", "4503599627370497.5", "1.7976931348623157e308",
      "2.2250738585072014e-308", "4.9406564584124654e-324",
      "+5",                 "-.5",               "+0.25",            "0000000000000000001.5",
      "000000000000000001.5", "0.0000000000000000000001", "0.00000000000000000000001",
      "-0.0000000000000000000009", "1.000000000000000000", "10000000000000000000"};
  std::mt19937_64 random(11);
  for (int i = 0; i < 200000; ++i) {
    std::string text = (random() & 1) ? "-" : "";
    int digits = 1 + static_cast<int>(random() % 20);
    int point = static_cast<int>(random() % (digits + 1));
    for (int d = 0; d < digits; ++d) {
      if (d == point) text += '.';
      text += static_cast<char>('0' + random() % 10);
    }
    if (random() % 3 == 0) {
      text += 'e';
      text += std::to_string(static_cast<int>(random() % 60) - 30);
    }
    texts.push_back(text);
  }
  for (const std::string& text : texts) expectSameDouble(text);
}

TEST(LineReaderSeek, GoingBackInsideTheBufferReadsOnAsAfterARealSeek) {
  // Lines run over the end of the first buffer load (65536 bytes), and a
  // mark stands a few lines before that end.
  std::string bytes;
  int count = 0;
  while (bytes.size() < (1u << 16) + 500) bytes += "dot " + std::to_string(count++) + " 0 0 1\n";
  std::FILE* file = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::rewind(file);
  LineReader reader;
  reader.file = file;
  std::string_view line;
  std::vector<std::string> expected;
  long long mark = 0;
  int markedLine = 0;
  for (int i = 0; readLine(reader, line); ++i) {
    expected.emplace_back(line);
    if (nextLinePosition(reader) < (1 << 16) - 100) {
      mark = nextLinePosition(reader);
      markedLine = i + 1;
    }
  }
  // Back from the end of the file (a real seek), then back again from the
  // middle of the same buffer load (no read), several times.
  seekToLine(reader, mark);
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(readLine(reader, line));
    EXPECT_EQ(line, expected[markedLine]);
    ASSERT_TRUE(readLine(reader, line));
    seekToLine(reader, mark);
  }
  std::vector<std::string> rest;
  while (readLine(reader, line)) rest.emplace_back(line);
  EXPECT_EQ(rest, std::vector<std::string>(expected.begin() + markedLine, expected.end()));
  std::fclose(file);
}

}  // namespace
}  // namespace zelk
