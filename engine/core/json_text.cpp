#include "engine/core/json_text.h"

#include <locale.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>

namespace eng::json_text {

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence at s[i], or, when it is ill-formed, minus the
// number of bytes of its longest well-formed start (at least 1): those bytes are one ill-formed
// sequence, and the byte after them starts afresh. This is how nlohmann's decoder splits them.
inline int utf8_sequence(const unsigned char* s, size_t left) {
  unsigned char c = s[0];
  int n;
  unsigned char lo = 0x80, hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;
    else if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;
    else if (c == 0xF4) hi = 0x8F;
  } else {
    return -1;
  }
  for (int k = 1; k < n; ++k) {
    if (size_t(k) >= left) return -k;
    unsigned char d = s[k];
    if (k == 1 ? (d < lo || d > hi) : (d & 0xC0) != 0x80) return -k;
  }
  return n;
}

inline bool plain_ascii(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }

// Past the run of plain ASCII (no control character, quote or backslash) at p, eight bytes at
// a time while they last.
inline const char* skip_plain(const char* p, const char* end) {
  constexpr uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
  while (end - p >= 8) {
    uint64_t x;
    std::memcpy(&x, p, 8);
    uint64_t quote = x ^ (ones * '"'), backslash = x ^ (ones * '\\');
    uint64_t special = ((x - ones * 0x20) & ~x) | ((quote - ones) & ~quote) | ((backslash - ones) & ~backslash) | x;
    if (special & highs) break;
    p += 8;
  }
  while (p != end && plain_ascii(static_cast<unsigned char>(*p))) ++p;
  return p;
}

char hex_digit(unsigned v) { return "0123456789abcdef"[v & 0xF]; }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}


// strtod in the "C" locale, for the rare numbers std::from_chars reports as out of range
// (a double overflow, or an underflow to zero, which JSON takes as 0).
double strtod_c(const char* first, const char* last) {
  static locale_t c_locale = newlocale(LC_NUMERIC_MASK, "C", locale_t(0));
  std::string copy(first, last);
  return strtod_l(copy.c_str(), nullptr, c_locale);
}

}  // namespace

// ---- writing ----

void append_utf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(char(cp));
  } else if (cp < 0x800) {
    out.push_back(char(0xC0 | (cp >> 6)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(char(0xE0 | (cp >> 12)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(char(0xF0 | (cp >> 18)));
    out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  }
}

void append_string(std::string& out, std::string_view text) {
  out.push_back('"');
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t size = text.size();
  size_t run = 0;
  size_t i = 0;
  while (i < size) {
    i = size_t(skip_plain(text.data() + i, text.data() + size) - text.data());
    if (i == size) break;
    unsigned char c = s[i];
    if (c >= 0x80) {
      int n = utf8_sequence(s + i, size - i);
      if (n > 0) {
        i += size_t(n);
        continue;
      }
      out.append(text.data() + run, i - run);
      out.append(kReplacement, 3);
      i += size_t(-n);
      run = i;
      continue;
    }
    out.append(text.data() + run, i - run);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default: {
        char buf[6] = {'\\', 'u', '0', '0', hex_digit(c >> 4), hex_digit(c)};
        out.append(buf, 6);
      }
    }
    ++i;
    run = i;
  }
  out.append(text.data() + run, size - run);
  out.push_back('"');
}

void append_double(std::string& out, double value) {
  if (!std::isfinite(value)) value = 0.0;
  char buf[64];
  char* end = nlohmann::detail::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, size_t(end - buf));
}

void append_unsigned(std::string& out, uint64_t value) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, size_t(res.ptr - buf));
}

void append_signed(std::string& out, int64_t value) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, size_t(res.ptr - buf));
}

// ---- reading ----

JsonReader::JsonReader(std::string_view text)
    : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()) {
  // A UTF-8 byte-order mark may open the text; a broken one is an error.
  if (p_ != end_ && static_cast<unsigned char>(*p_) == 0xEF) {
    if (end_ - p_ >= 3 && static_cast<unsigned char>(p_[1]) == 0xBB && static_cast<unsigned char>(p_[2]) == 0xBF)
      p_ += 3;
    else
      fail();
  }
}

void JsonReader::fail() {
  failed_ = true;
  p_ = end_;
}

void JsonReader::skip_ws() {
  while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
}

bool JsonReader::at_end() {
  skip_ws();
  // The parser we match takes a NUL byte where a token would start as the end of the text.
  return !failed_ && (p_ == end_ || *p_ == '\0');
}

bool JsonReader::expect(char c) {
  skip_ws();
  if (p_ != end_ && *p_ == c) {
    ++p_;
    return true;
  }
  fail();
  return false;
}

ValueKind JsonReader::peek() {
  skip_ws();
  if (p_ == end_) return ValueKind::none;
  switch (*p_) {
    case '{': return ValueKind::object;
    case '[': return ValueKind::array;
    case '"': return ValueKind::string;
    case 't':
    case 'f': return ValueKind::boolean;
    case 'n': return ValueKind::null;
    case '-':
    case '0': case '1': case '2': case '3': case '4':
    case '5': case '6': case '7': case '8': case '9': return ValueKind::number;
    default: return ValueKind::none;
  }
}

bool JsonReader::enter_object() {
  if (peek() != ValueKind::object) return false;
  ++p_;
  ++depth_;
  return true;
}

bool JsonReader::next_member(bool& first, std::string_view& key) {
  skip_ws();
  if (p_ == end_) {
    fail();
    return false;
  }
  if (*p_ == '}') {
    ++p_;
    --depth_;
    return false;
  }
  if (first) {
    first = false;
  } else if (*p_ == ',') {
    ++p_;
    skip_ws();
  } else {
    fail();
    return false;
  }
  if (p_ == end_ || *p_ != '"' || !scan_string(&key)) {
    fail();
    return false;
  }
  return expect(':');
}

bool JsonReader::enter_array() {
  if (peek() != ValueKind::array) return false;
  ++p_;
  ++depth_;
  return true;
}

bool JsonReader::next_item(bool& first) {
  skip_ws();
  if (p_ == end_) {
    fail();
    return false;
  }
  if (*p_ == ']') {
    // "[1,]" is refused: after a comma a value must follow.
    ++p_;
    --depth_;
    return false;
  }
  if (first) {
    first = false;
    return true;
  }
  if (*p_ == ',') {
    ++p_;
    skip_ws();
    if (p_ != end_ && *p_ == ']') {
      fail();
      return false;
    }
    return true;
  }
  fail();
  return false;
}

// p_ is at the opening quote. On success p_ is past the closing quote and, when `out` is
// given, it holds the decoded text: a view into the input when the string has no escapes, else
// into scratch_. Without `out` the string is only checked.
bool JsonReader::scan_string(std::string_view* out) {
  const char* start = ++p_;
  bool escaped = false;
  while (true) {
    p_ = skip_plain(p_, end_);
    if (p_ == end_) {
      fail();
      return false;
    }
    unsigned char c = static_cast<unsigned char>(*p_);
    if (c == '"') {
      if (out) {
        if (!escaped) {
          *out = std::string_view(start, size_t(p_ - start));
        } else {
          scratch_.append(start, size_t(p_ - start));
          *out = scratch_;
        }
      }
      ++p_;
      return true;
    }
    if (c >= 0x80) {
      int n = utf8_sequence(reinterpret_cast<const unsigned char*>(p_), size_t(end_ - p_));
      if (n <= 0) {
        fail();
        return false;
      }
      p_ += n;
      continue;
    }
    if (c < 0x20) {
      fail();
      return false;
    }
    // A backslash: from here the string is built in scratch_.
    if (out) {
      if (!escaped) scratch_.clear();
      scratch_.append(start, size_t(p_ - start));
    }
    escaped = true;
    ++p_;
    if (p_ == end_) {
      fail();
      return false;
    }
    char e = *p_++;
    char plain = 0;
    switch (e) {
      case '"': plain = '"'; break;
      case '\\': plain = '\\'; break;
      case '/': plain = '/'; break;
      case 'b': plain = '\b'; break;
      case 'f': plain = '\f'; break;
      case 'n': plain = '\n'; break;
      case 'r': plain = '\r'; break;
      case 't': plain = '\t'; break;
      case 'u': {
        auto hex4 = [this]() -> int {
          if (end_ - p_ < 4) return -1;
          int v = 0;
          for (int k = 0; k < 4; ++k) {
            int h = hex_value(p_[k]);
            if (h < 0) return -1;
            v = v * 16 + h;
          }
          p_ += 4;
          return v;
        };
        int cp = hex4();
        if (cp < 0) {
          fail();
          return false;
        }
        if (cp >= 0xD800 && cp <= 0xDBFF) {
          // A high surrogate must be followed by an escaped low one.
          if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') {
            fail();
            return false;
          }
          p_ += 2;
          int low = hex4();
          if (low < 0xDC00 || low > 0xDFFF) {
            fail();
            return false;
          }
          cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
          fail();
          return false;
        }
        if (out) append_utf8(scratch_, uint32_t(cp));
        start = p_;
        continue;
      }
      default:
        fail();
        return false;
    }
    if (out) scratch_.push_back(plain);
    start = p_;
  }
}

// p_ is at '-' or a digit. With `out` null only the form is checked (and that the number
// fits a double, as the parser we match refuses one that does not).
bool JsonReader::scan_number(Number* out) {
  const char* start = p_;
  const bool negative = *p_ == '-';
  if (negative) ++p_;
  auto digit = [this] { return p_ != end_ && *p_ >= '0' && *p_ <= '9'; };
  if (!digit()) {
    fail();
    return false;
  }
  const char* int_start = p_;
  if (*p_ == '0') {
    ++p_;
  } else {
    while (digit()) ++p_;
  }
  const char* int_end = p_;
  bool fraction = false, exponent = false;
  if (p_ != end_ && *p_ == '.') {
    ++p_;
    if (!digit()) {
      fail();
      return false;
    }
    while (digit()) ++p_;
    fraction = true;
  }
  if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
    ++p_;
    if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
    if (!digit()) {
      fail();
      return false;
    }
    while (digit()) ++p_;
    exponent = true;
  }
  const size_t int_digits = size_t(int_end - int_start);

  if (!fraction && !exponent && int_digits <= 20) {
    // A whole number: unsigned or signed 64 bits when it fits.
    uint64_t mag = 0;
    bool fits = true;
    for (const char* q = int_start; q != int_end; ++q) {
      uint64_t d = uint64_t(*q - '0');
      if (mag > (UINT64_MAX - d) / 10) {
        fits = false;
        break;
      }
      mag = mag * 10 + d;
    }
    if (fits && (!negative || mag <= uint64_t(1) << 63)) {
      if (out) {
        if (negative) {
          out->kind = Number::Kind::signed_integer;
          out->i = mag == uint64_t(1) << 63 ? INT64_MIN : -int64_t(mag);
        } else {
          out->kind = Number::Kind::unsigned_integer;
          out->u = mag;
        }
      }
      return true;
    }
  }
  // Only a number with an exponent or hundreds of digits can overflow a double.
  if (!out && !exponent && int_digits < 300) return true;
  double d = 0;
  auto res = std::from_chars(start, p_, d);
  if (res.ec == std::errc::result_out_of_range) d = strtod_c(start, p_);
  else if (res.ec != std::errc() || res.ptr != p_) d = strtod_c(start, p_);
  if (!std::isfinite(d)) {
    fail();
    return false;
  }
  if (out) {
    out->kind = Number::Kind::floating;
    out->d = d;
  }
  return true;
}

bool JsonReader::scan_literal(std::string_view word) {
  if (size_t(end_ - p_) >= word.size() && std::memcmp(p_, word.data(), word.size()) == 0) {
    p_ += word.size();
    return true;
  }
  fail();
  return false;
}

bool JsonReader::read_string_view(std::string_view& out) {
  if (peek() != ValueKind::string) return false;
  return scan_string(&out);
}

bool JsonReader::read_string(std::string& out) {
  std::string_view v;
  if (!read_string_view(v)) return false;
  out.assign(v.data(), v.size());
  return true;
}

bool JsonReader::read_number(Number& out) {
  if (peek() != ValueKind::number) return false;
  return scan_number(&out);
}

bool JsonReader::read_bool(bool& out) {
  if (peek() != ValueKind::boolean) return false;
  if (*p_ == 't') {
    if (!scan_literal("true")) return false;
    out = true;
  } else {
    if (!scan_literal("false")) return false;
    out = false;
  }
  return true;
}

bool JsonReader::read_null() {
  if (peek() != ValueKind::null) return false;
  return scan_literal("null");
}

void JsonReader::skip_value() {
  // The closers of the containers being skipped, innermost last.
  skip_stack_.clear();
  while (true) {
    // A value.
    switch (peek()) {
      case ValueKind::object:
        ++p_;
        skip_ws();
        if (p_ != end_ && *p_ == '}') {
          ++p_;
          break;
        }
        skip_stack_.push_back('}');
        if (p_ == end_ || *p_ != '"' || !scan_string(nullptr) || !expect(':')) {
          fail();
          return;
        }
        continue;
      case ValueKind::array:
        ++p_;
        skip_ws();
        if (p_ != end_ && *p_ == ']') {
          ++p_;
          break;
        }
        skip_stack_.push_back(']');
        continue;
      case ValueKind::string:
        if (!scan_string(nullptr)) return;
        break;
      case ValueKind::number:
        if (!scan_number(nullptr)) return;
        break;
      case ValueKind::boolean:
        if (!scan_literal(*p_ == 't' ? "true" : "false")) return;
        break;
      case ValueKind::null:
        if (!scan_literal("null")) return;
        break;
      case ValueKind::none:
        fail();
        return;
    }
    // After a value: a comma and the next one, or the closers of finished containers.
    while (true) {
      if (skip_stack_.empty()) return;
      skip_ws();
      if (p_ == end_) {
        fail();
        return;
      }
      if (*p_ == skip_stack_.back()) {
        ++p_;
        skip_stack_.pop_back();
        continue;
      }
      if (*p_ != ',') {
        fail();
        return;
      }
      ++p_;
      if (skip_stack_.back() == '}') {
        skip_ws();
        if (p_ == end_ || *p_ != '"' || !scan_string(nullptr) || !expect(':')) {
          fail();
          return;
        }
      }
      break;
    }
  }
}

}  // namespace eng::json_text
