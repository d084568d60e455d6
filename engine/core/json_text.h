#pragma once
// JSON text without a document tree: appending values to a string, and a pull reader over a
// text. Both speak exactly nlohmann-json's dialect, so texts written here equal what
// nlohmann::json::dump(-1, ' ', false, error_handler_t::replace) prints, and the reader takes
// exactly the texts nlohmann::json::parse takes (strict RFC 8259, a leading UTF-8 byte-order
// mark allowed, no comments, strings checked as UTF-8, a float that overflows a double refused).
//
// Writing:
//   append_string    a JSON string; control characters escaped, invalid UTF-8 replaced by
//                    U+FFFD (one per ill-formed sequence, as nlohmann does)
//   append_double    nlohmann's shortest round-trip form (0.1, 1.0, 1e+21, -0.0); a NaN or an
//                    infinity is written as 0.0
//   append_integer   decimal
//
// Reading (JsonReader): the caller walks the text, asking for the kind of the next value and
// taking it (string, number, boolean) or entering it (object, array) or skipping it whole. The
// first syntax error marks the reader failed; from then on every call does nothing and answers
// "nothing there", so a walk ends quickly and the caller checks ok() once at the end. Skipping
// keeps its own small stack, so any depth of nesting is skipped without recursion.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace eng::json_text {

void append_string(std::string& out, std::string_view text);
// One code point as UTF-8 (1 to 4 bytes; surrogate values get their 3-byte form).
void append_utf8(std::string& out, uint32_t code_point);
void append_double(std::string& out, double value);
void append_unsigned(std::string& out, uint64_t value);
void append_signed(std::string& out, int64_t value);

template <class I>
void append_integer(std::string& out, I value) {
  static_assert(std::is_integral_v<I>);
  if constexpr (std::is_signed_v<I>) append_signed(out, int64_t(value));
  else append_unsigned(out, uint64_t(value));
}

// A number as nlohmann keeps it: a non-negative whole number that fits 64 bits is unsigned, a
// negative one that fits is signed, anything else (a fraction, an exponent, or a whole number
// too large) is a double.
struct Number {
  enum class Kind : uint8_t { unsigned_integer, signed_integer, floating };
  Kind kind = Kind::unsigned_integer;
  uint64_t u = 0;
  int64_t i = 0;
  double d = 0;
  double as_double() const {
    return kind == Kind::floating ? d : kind == Kind::signed_integer ? double(i) : double(u);
  }
};

enum class ValueKind : uint8_t { object, array, string, number, boolean, null, none };

class JsonReader {
 public:
  explicit JsonReader(std::string_view text);

  bool ok() const { return !failed_; }
  // Marks the text as bad (and stops the walk).
  void fail();
  // True when only whitespace is left (or a NUL byte: nlohmann ends a text there).
  bool at_end();
  // The nesting depth of the value being walked: 0 for the whole text, 1 inside its object…
  int depth() const { return depth_; }
  // Where the next value starts (after whitespace), in bytes from the start of the text.
  size_t offset() {
    skip_ws();
    return size_t(p_ - begin_);
  }

  // The kind of the next value, from its first character; `none` when there is no value there
  // (or the reader failed).
  ValueKind peek();

  // Objects: enter_object consumes '{'; next_member reads the next key and its ':' and returns
  // true, or consumes the closing '}' and returns false. The key stays valid until the next
  // call on the reader. `first` belongs to the caller (true before the first member).
  bool enter_object();
  bool next_member(bool& first, std::string_view& key);
  // Arrays: the same with ']'.
  bool enter_array();
  bool next_item(bool& first);

  // Takes a string, a number, a boolean or null; false (and nothing consumed) when the next
  // value is of another kind, false and failed when it is malformed.
  bool read_string(std::string& out);
  // A string decoded into the reader's own buffer (or pointing into the text when it has no
  // escapes); valid until the next call on the reader.
  bool read_string_view(std::string_view& out);
  bool read_number(Number& out);
  bool read_bool(bool& out);
  bool read_null();

  // Consumes the next value whole, checking it.
  void skip_value();

 private:
  void skip_ws();
  bool expect(char c);
  bool scan_string(std::string_view* out);
  bool scan_number(Number* out);
  bool scan_literal(std::string_view word);

  const char* begin_;
  const char* p_;
  const char* end_;
  bool failed_ = false;
  int depth_ = 0;
  std::string scratch_;
  std::vector<char> skip_stack_;
};

}  // namespace eng::json_text
