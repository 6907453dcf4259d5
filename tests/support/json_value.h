#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zelk::testing {

/// A JSON value read back, for checking what a writer wrote: numbers as
/// doubles (as a glTF reader takes them), strings unescaped.
struct JsonValue {
  enum class Kind { Null, Boolean, Number, String, Array, Object } kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<JsonValue> items;
  std::map<std::string, JsonValue> members;
  std::vector<std::string> memberOrder;  ///< as written; a repeated name shows twice

  const JsonValue& operator[](const std::string& name) const;
  const JsonValue& operator[](std::size_t index) const;
  bool has(const std::string& name) const { return members.count(name) > 0; }
};

/// Parses `text`, which must be one JSON value with only white space
/// around it; `error` says why not (empty when it is).
JsonValue parseJson(const std::string& text, std::string& error);

}  // namespace zelk::testing
