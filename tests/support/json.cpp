/*
 * Parses JSON text by recursive descent into a tree of values and hands the parts out through
 * checked accessors. ParseJson runs a JsonParser over the text; its Value calls itself for nested
 * arrays and objects, and one offset moves forward through the text as each token is taken. A
 * syntax error throws with that offset, so no partial tree gets out. The accessors compare the
 * stored type first and throw when it is not one they can serve.
 */
#include "support/json.h"

#include <charconv>
#include <cmath>

namespace {

const char* TypeName(JsonValue::Type t) {
  switch (t) {
    case JsonValue::Type::Null:
      return "null";
    case JsonValue::Type::Bool:
      return "bool";
    case JsonValue::Type::Number:
      return "number";
    case JsonValue::Type::String:
      return "string";
    case JsonValue::Type::Array:
      return "array";
    case JsonValue::Type::Object:
      return "object";
  }
  return "?";
}

void Expect(const JsonValue& v, JsonValue::Type t) {
  if (v.type() != t)
    throw JsonError(std::string("JSON: wanted ") + TypeName(t) + ", found " + TypeName(v.type()));
}

// Writes the code point as one to four UTF-8 bytes, the first telling the length and the rest
// carrying six bits each: 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

// Serves one text once: pos_ is never reset, and text_ is a view, so the characters must outlive
// the parser.
class JsonParser {
 public:
  explicit JsonParser(std::string_view text) : text_(text) {}

  JsonValue Document() {
    JsonValue v = Value(0);
    SkipSpace();
    if (pos_ != text_.size()) Fail("text after the value");
    return v;
  }

 private:
  // Bounds the recursion, and so the stack: the outermost value has depth 0, so a value inside 200
  // arrays is read and one inside 201 is refused.
  static constexpr int kMaxDepth = 200;

  [[noreturn]] void Fail(const std::string& what) const {
    throw JsonError("JSON: " + what + " at offset " + std::to_string(pos_));
  }

  void SkipSpace() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' ||
                                   text_[pos_] == '\n' || text_[pos_] == '\r'))
      ++pos_;
  }

  // Gives a NUL at the end of the text, which matches no token, so callers can look ahead without
  // a bounds check.
  char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

  void Take(char c) {
    if (Peek() != c) Fail(std::string("expected '") + c + "'");
    ++pos_;
  }

  // Moves on only when the whole word matches; near the end substr gives a shorter piece, which
  // just fails to match.
  bool TakeWord(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  JsonValue Value(int depth) {
    if (depth > kMaxDepth) Fail("nesting too deep");
    SkipSpace();
    JsonValue v;
    char c = Peek();
    if (c == '{') {
      v.type_ = JsonValue::Type::Object;
      ++pos_;
      SkipSpace();
      if (Peek() == '}') {
        ++pos_;
        return v;
      }
      for (;;) {
        SkipSpace();
        if (Peek() != '"') Fail("expected a member name");
        // Names and items are added in step, so keys_[i] names items_[i]; lookups by key rely on
        // this.
        v.keys_.push_back(StringBody());
        SkipSpace();
        Take(':');
        v.items_.push_back(Value(depth + 1));
        SkipSpace();
        if (Peek() == ',') {
          // After a comma another name is required, so {"a":1,} is refused.
          ++pos_;
          continue;
        }
        Take('}');
        return v;
      }
    }
    if (c == '[') {
      v.type_ = JsonValue::Type::Array;
      ++pos_;
      SkipSpace();
      if (Peek() == ']') {
        ++pos_;
        return v;
      }
      for (;;) {
        v.items_.push_back(Value(depth + 1));
        SkipSpace();
        if (Peek() == ',') {
          ++pos_;
          continue;
        }
        Take(']');
        return v;
      }
    }
    if (c == '"') {
      v.type_ = JsonValue::Type::String;
      v.string_ = StringBody();
      return v;
    }
    if (TakeWord("true")) {
      v.type_ = JsonValue::Type::Bool;
      v.bool_ = true;
      return v;
    }
    if (TakeWord("false")) {
      v.type_ = JsonValue::Type::Bool;
      return v;
    }
    if (TakeWord("null")) return v;
    if (c == '-' || (c >= '0' && c <= '9')) {
      v.type_ = JsonValue::Type::Number;
      v.number_ = NumberBody();
      return v;
    }
    Fail("unexpected character");
  }

  double NumberBody() {
    const size_t start = pos_;
    if (Peek() == '-') ++pos_;
    auto digits = [&] {
      size_t from = pos_;
      while (Peek() >= '0' && Peek() <= '9')
        ++pos_;
      if (pos_ == from) Fail("expected a digit");
    };
    // A leading zero stands alone: in 012 the number ends after the 0, and the caller then refuses
    // the 1.
    if (Peek() == '0')
      ++pos_;
    else
      digits();
    if (Peek() == '.') {
      ++pos_;
      digits();
    }
    if (Peek() == 'e' || Peek() == 'E') {
      ++pos_;
      if (Peek() == '+' || Peek() == '-') ++pos_;
      digits();
    }
    double v = 0.0;
    // The grammar is checked first because from_chars alone would also accept forms such as -inf;
    // here it must convert exactly that span, and 1e999 fails as out of range.
    auto [end, ec] = std::from_chars(text_.data() + start, text_.data() + pos_, v);
    if (ec != std::errc() || end != text_.data() + pos_) Fail("number out of range");
    return v;
  }

  uint32_t Hex4() {
    if (pos_ + 4 > text_.size()) Fail("short \\u escape");
    uint32_t cp = 0;
    // Four hex digits are required: with 12G4 the conversion stops after two, and the end check
    // refuses it.
    auto [end, ec] = std::from_chars(text_.data() + pos_, text_.data() + pos_ + 4, cp, 16);
    if (ec != std::errc() || end != text_.data() + pos_ + 4) Fail("bad \\u escape");
    pos_ += 4;
    return cp;
  }

  std::string StringBody() {
    Take('"');
    std::string out;
    for (;;) {
      if (pos_ >= text_.size()) Fail("unterminated string");
      char c = text_[pos_++];
      if (c == '"') return out;
      if (static_cast<unsigned char>(c) < 0x20) Fail("control character in a string");
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= text_.size()) Fail("unterminated string");
      char e = text_[pos_++];
      switch (e) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          uint32_t cp = Hex4();
          // A high surrogate followed by another escape is joined with it: D83D and DE00 give
          // 0x10000 + 0xF400 + 0x200 = 0x1F600.
          if (cp >= 0xD800 && cp < 0xDC00 && TakeWord("\\u")) {
            uint32_t low = Hex4();
            if (low < 0xDC00 || low >= 0xE000) Fail("bad surrogate pair");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          AppendUtf8(out, cp);
          break;
        }
        default:
          Fail("bad escape");
      }
    }
  }

  std::string_view text_;
  size_t pos_ = 0;
};

bool JsonValue::Bool() const {
  Expect(*this, Type::Bool);
  return bool_;
}

double JsonValue::Number() const {
  Expect(*this, Type::Number);
  return number_;
}

int64_t JsonValue::Int() const {
  Expect(*this, Type::Number);
  // Beyond 2^53 either way a double no longer holds every whole number, so larger values are
  // refused; 2.0 passes and 2.5 throws.
  if (!(number_ >= -9007199254740992.0 && number_ <= 9007199254740992.0) ||
      std::trunc(number_) != number_)
    throw JsonError("JSON: " + std::to_string(number_) + " is not a whole number");
  return static_cast<int64_t>(number_);
}

const std::string& JsonValue::String() const {
  Expect(*this, Type::String);
  return string_;
}

size_t JsonValue::Size() const {
  if (type_ != Type::Array && type_ != Type::Object)
    throw JsonError(std::string("JSON: a ") + TypeName(type_) + " has no size");
  return items_.size();
}

const JsonValue& JsonValue::operator[](size_t index) const {
  Expect(*this, Type::Array);
  if (index >= items_.size())
    throw JsonError("JSON: index " + std::to_string(index) + " past the end (size " +
                    std::to_string(items_.size()) + ")");
  return items_[index];
}

// Lets a plain literal such as v[0] compile: 0 could otherwise become a size_t or a null const
// char* equally well. The sign is checked before the cast, which would turn -1 into a huge index.
const JsonValue& JsonValue::operator[](int index) const {
  if (index < 0) throw JsonError("JSON: negative index");
  return (*this)[static_cast<size_t>(index)];
}

const JsonValue& JsonValue::operator[](std::string_view key) const {
  Expect(*this, Type::Object);
  // A linear search in text order, so with a repeated name the first one wins.
  for (size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i] == key) return items_[i];
  throw JsonError("JSON: no member \"" + std::string(key) + "\"");
}

bool JsonValue::Has(std::string_view key) const {
  Expect(*this, Type::Object);
  for (const std::string& k : keys_)
    if (k == key) return true;
  return false;
}

const std::vector<std::string>& JsonValue::Keys() const {
  Expect(*this, Type::Object);
  return keys_;
}

// The tree owns copies of its strings, so the text may go once this returns.
JsonValue ParseJson(std::string_view text) {
  return JsonParser(text).Document();
}
