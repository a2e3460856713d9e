// A small JSON reader for tests: ParseJson turns a text into a tree of
// JsonValue, read by key and by index:
//
//   JsonValue state = ParseJson(text);
//   double x = state["crafts"][0]["X"].Number();
//   int64_t count = state["CraftCount"].Int();
//
// Every misuse (a syntax error, a missing key, an index past the end, asking
// a string for its number) throws JsonError with a message, so a test fails
// with a reason instead of reading garbage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct JsonError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class JsonValue {
 public:
  enum class Type { Null, Bool, Number, String, Array, Object };

  Type type() const { return type_; }
  bool IsNull() const { return type_ == Type::Null; }
  bool IsBool() const { return type_ == Type::Bool; }
  bool IsNumber() const { return type_ == Type::Number; }
  bool IsString() const { return type_ == Type::String; }
  bool IsArray() const { return type_ == Type::Array; }
  bool IsObject() const { return type_ == Type::Object; }

  bool Bool() const;
  double Number() const;
  int64_t Int() const;  // a number that is a whole number
  const std::string& String() const;

  // Items of an array, members of an object.
  size_t Size() const;
  const JsonValue& operator[](size_t index) const;
  const JsonValue& operator[](int index) const;
  const JsonValue& operator[](std::string_view key) const;
  const JsonValue& operator[](const char* key) const { return (*this)[std::string_view(key)]; }
  bool Has(std::string_view key) const;
  // The member names of an object, in the order of the text.
  const std::vector<std::string>& Keys() const;

 private:
  friend class JsonParser;
  Type type_ = Type::Null;
  bool bool_ = false;
  double number_ = 0.0;
  std::string string_;
  std::vector<std::string> keys_;  // objects: the name of each item
  std::vector<JsonValue> items_;   // arrays and objects
};

// Parses one JSON value (surrounding white space allowed); throws JsonError.
JsonValue ParseJson(std::string_view text);
