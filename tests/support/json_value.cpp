/*
 * Turns JSON text into a tree of JsonValue by recursive descent, its functions sharing one cursor
 * that moves forward through the text. A fault at any depth is thrown as std::runtime_error;
 * parseJson catches it, hands back its message and returns a Null value. Looking up a missing
 * member or index gives a shared Null, so a chain of lookups needs no checks between its steps.
 */
#include "support/json_value.h"

#include <cstdlib>
#include <stdexcept>

namespace zelk::testing {

namespace {

struct Parser {
  const std::string& text;
  std::size_t at = 0;

  // The message gives the cursor as it stands, which can be just past the offending byte.
  [[noreturn]] void fail(const std::string& why) {
    throw std::runtime_error(why + " at byte " + std::to_string(at));
  }
  void skipBlanks() {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) ++at;
  }
  void expect(char c) {
    skipBlanks();
    if (at >= text.size() || text[at] != c) fail(std::string("expected '") + c + "'");
    ++at;
  }
  std::string string() {
    expect('"');
    std::string out;
    for (;;) {
      if (at >= text.size()) fail("unterminated string");
      const char c = text[at++];
      if (c == '"') return out;
      // The cast lets UTF-8 bytes from 0x80 up through; as a signed char they would be negative
      // and so below 0x20.
      if (static_cast<unsigned char>(c) < 0x20) fail("control character in a string");
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at >= text.size()) fail("unterminated escape");
      const char e = text[at++];
      switch (e) {
        case '"': case '\\': case '/': out += e; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          if (at + 4 > text.size()) fail("short \\u escape");
          const unsigned long code = std::strtoul(text.substr(at, 4).c_str(), nullptr, 16);
          at += 4;
          // Enough for the escapes a writer makes: the basic plane as UTF-8.
          if (code < 0x80) {
            out += static_cast<char>(code);
          } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
          } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
          }
          break;
        }
        default: fail("bad escape");
      }
    }
  }
  // Leaves the cursor just after the value; blanks behind it are the caller's to skip. Nested
  // values recurse, so depth costs stack.
  JsonValue value() {
    skipBlanks();
    if (at >= text.size()) fail("value expected");
    JsonValue v;
    const char c = text[at];
    if (c == '{') {
      v.kind = JsonValue::Kind::Object;
      ++at;
      skipBlanks();
      // An object may close without a member only here: after a comma the loop wants another name,
      // so {"a":1,} fails.
      if (at < text.size() && text[at] == '}') { ++at; return v; }
      for (;;) {
        std::string name = string();
        expect(':');
        // For {"a":1,"a":2} the order keeps both names, while `members` keeps the last value, 2.
        v.memberOrder.push_back(name);
        v.members[name] = value();
        skipBlanks();
        if (at < text.size() && text[at] == ',') { ++at; continue; }
        expect('}');
        return v;
      }
    }
    if (c == '[') {
      v.kind = JsonValue::Kind::Array;
      ++at;
      skipBlanks();
      if (at < text.size() && text[at] == ']') { ++at; return v; }
      for (;;) {
        v.items.push_back(value());
        skipBlanks();
        if (at < text.size() && text[at] == ',') { ++at; continue; }
        expect(']');
        return v;
      }
    }
    if (c == '"') {
      v.kind = JsonValue::Kind::String;
      v.text = string();
      return v;
    }
    for (const char* word : {"true", "false", "null"}) {
      // This matches a prefix: in "nullx" the x is left for the caller, which finds neither a
      // separator nor the end there.
      if (text.compare(at, std::string(word).size(), word) == 0) {
        at += std::string(word).size();
        v.kind = word[0] == 'n' ? JsonValue::Kind::Null : JsonValue::Kind::Boolean;
        v.boolean = word[0] == 't';
        return v;
      }
    }
    // A number in JSON's own grammar: no leading '+', no bare '.'.
    const std::size_t start = at;
    if (text[at] == '-') ++at;
    if (at >= text.size() || !(text[at] >= '0' && text[at] <= '9')) fail("bad number");
    // A leading zero ends the integer part, so 012 reads as 0 and the caller then fails on the 12.
    if (text[at] == '0') ++at; else while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    if (at < text.size() && text[at] == '.') {
      ++at;
      if (at >= text.size() || !(text[at] >= '0' && text[at] <= '9')) fail("bad fraction");
      while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
      ++at;
      if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
      if (at >= text.size() || !(text[at] >= '0' && text[at] <= '9')) fail("bad exponent");
      while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    }
    v.kind = JsonValue::Kind::Number;
    // strtod alone would also take forms such as hex or inf, so it gets just the span checked
    // above.
    v.number = std::strtod(text.substr(start, at - start).c_str(), nullptr);
    return v;
  }
};

// Static, so that the references the lookups return stay valid after the call.
const JsonValue& nullValue() {
  static const JsonValue none;
  return none;
}

}  // namespace

const JsonValue& JsonValue::operator[](const std::string& name) const {
  const auto found = members.find(name);
  return found == members.end() ? nullValue() : found->second;
}

const JsonValue& JsonValue::operator[](std::size_t index) const {
  return index < items.size() ? items[index] : nullValue();
}

JsonValue parseJson(const std::string& text, std::string& error) {
  error.clear();
  Parser parser{text};
  try {
    JsonValue v = parser.value();
    parser.skipBlanks();
    if (parser.at != text.size()) parser.fail("text after the value");
    return v;
  } catch (const std::runtime_error& e) {
    error = e.what();
    // The text null gives this same value, so `error` is what tells the two apart.
    return {};
  }
}

}  // namespace zelk::testing
