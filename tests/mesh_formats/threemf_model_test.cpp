// Names in the 3MF model: what /n gives must leave the model well-formed
// XML whatever its bytes.

#include <gtest/gtest.h>

#include <string>

#include "mesh_formats/threemf_model.h"

namespace zelk {
namespace {

TEST(ThreeMfModel, NamesAreEscapedAndMadeUtf8) {
  const std::string replacement = "\xEF\xBF\xBD";
  const struct {
    std::string name, expected;
  } cases[] = {
      {"YourThing", "YourThing"},
      {"a&b<c>\"d'", "a&amp;b&lt;c&gt;&quot;d'"},
      {"tab\there\nline\x7F", "tab here line "},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x99\x82", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x99\x82"},
      {"\xFF", replacement},
      {"cut \xC3", "cut " + replacement},
      {"\xC0\xAF", replacement + replacement},             // an overlong '/'
      {"\xED\xA0\x80", replacement + replacement + replacement},  // a surrogate
      {"\xEF\xBF\xBE", replacement + replacement + replacement},  // U+FFFE, no XML character
  };
  for (const auto& c : cases) {
    std::string out;
    appendXmlText(out, c.name);
    EXPECT_EQ(out, c.expected) << c.name;
  }
}

}  // namespace
}  // namespace zelk
