#pragma once
// The saved-text encoding: plain records to and from JSON objects (nlohmann::ordered_json).
//
// A record lists its saved fields once, in declaration order, with RH_SAVED_FIELDS; the same
// list drives writing and reading:
//
//   struct Cargo_type_saver {
//     int id_data = 0;
//     eng::Vec3 position;
//     eng::Quat rotation;
//     RH_SAVED_FIELDS(id_data, position, rotation)
//   };
//
// A field whose saved name differs from its C++ name is listed by hand in visit_fields:
//   template <class V> void visit_fields(V&& v) { v("id", id); v("SelectСlothes", select_clothes); }
//
// Rules:
// - members are written in the order listed; reading takes a member only when it is present
//   and of a fitting kind, and otherwise leaves the field as it was (one bad value never loses
//   the rest of a save);
// - floats are written in the shortest form that reads back to the same bits, with a decimal
//   point whatever the process locale; a NaN or infinity is written as 0 (JSON has no form for
//   them) and never read into a field;
// - integers are range-checked when read; a number that does not fit leaves the field;
// - colours {"r","g","b","a"}, 2-vectors {"x","y"}, 3-vectors {"x","y","z"}, rotations
//   {"x","y","z","w"};
// - lists are arrays (an empty list is []); nested records are objects; a list read keeps at
//   most kMaxListItems items, and a whole text at most kMaxTextItems (the rest is passed over);
// - an asset reference is written {"instanceID": n} and never read back from a save; content
//   files name the asset by path instead (a JSON string), which is read;
// - of a member named twice in one object, the last one counts (as in a parsed tree).
//
// to_json / from_json work on a parsed tree (eng::Json). to_text / from_text give the same
// results without one, walking the fields straight to and from the text; saved games use them.
#include <algorithm>
#include <array>
#include <functional>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <utility>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/math.h"

namespace eng {

using Json = nlohmann::ordered_json;

// A reference to an asset or scene object. `path` names it in content files (relative to the
// content folder); `instance_id` is its identity in this run of the game.
struct AssetRef {
  std::string path;
  int instance_id = 0;
  bool empty() const { return path.empty() && instance_id == 0; }
  bool operator==(const AssetRef&) const = default;
};

namespace saved {

template <class T>
concept Record = requires(T& t) { t.visit_fields([](const char*, auto&) {}); };

template <class T>
struct is_vector : std::false_type {};
template <class T, class A>
struct is_vector<std::vector<T, A>> : std::true_type {};
template <class T>
struct is_std_array : std::false_type {};
template <class T, size_t N>
struct is_std_array<std::array<T, N>> : std::true_type {};

// ---- writing ----

inline double float_for_json(float f) {
  if (!std::isfinite(f)) return 0.0;
  // Shortest decimal form of the float, read as a double: dump() then prints e.g. 0.1, not
  // 0.10000000149011612, and reading it back as a float gives the same bits.
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, f);
  double d = 0;
  std::from_chars(buf, res.ptr, d);
  return d;
}

template <class T>
void write(Json& j, const T& v);

template <class R>
Json to_json(const R& record) {
  Json j = Json::object();
  const_cast<R&>(record).visit_fields([&](const char* name, auto& field) { write(j[name], field); });
  return j;
}

template <class T>
void write(Json& j, const T& v) {
  if constexpr (std::is_same_v<T, bool>) {
    j = v;
  } else if constexpr (std::is_same_v<T, float>) {
    j = float_for_json(v);
  } else if constexpr (std::is_same_v<T, double>) {
    j = std::isfinite(v) ? v : 0.0;
  } else if constexpr (std::is_enum_v<T>) {
    j = static_cast<int64_t>(v);
  } else if constexpr (std::is_integral_v<T>) {
    j = v;
  } else if constexpr (std::is_same_v<T, std::string>) {
    j = v;
  } else if constexpr (std::is_same_v<T, Vec2>) {
    j = Json::object({{"x", float_for_json(v.x)}, {"y", float_for_json(v.y)}});
  } else if constexpr (std::is_same_v<T, Vec3>) {
    j = Json::object({{"x", float_for_json(v.x)}, {"y", float_for_json(v.y)}, {"z", float_for_json(v.z)}});
  } else if constexpr (std::is_same_v<T, Quat>) {
    j = Json::object({{"x", float_for_json(v.x)}, {"y", float_for_json(v.y)}, {"z", float_for_json(v.z)},
                      {"w", float_for_json(v.w)}});
  } else if constexpr (std::is_same_v<T, Color>) {
    j = Json::object({{"r", float_for_json(v.r)}, {"g", float_for_json(v.g)}, {"b", float_for_json(v.b)},
                      {"a", float_for_json(v.a)}});
  } else if constexpr (std::is_same_v<T, AssetRef>) {
    j = Json::object();
    j["instanceID"] = v.instance_id;
  } else if constexpr (is_vector<T>::value || is_std_array<T>::value) {
    j = Json::array();
    for (const auto& e : v) {
      Json item;
      write(item, e);
      j.push_back(std::move(item));
    }
  } else if constexpr (Record<T>) {
    j = to_json(v);
  } else {
    static_assert(sizeof(T) == 0, "no saved-text form for this type");
  }
}

// ---- reading ----

// Every list read from a text is bounded: items past kMaxListItems in one list, or past
// kMaxTextItems in the whole text, are checked and passed over (a saved game's longest list,
// a design list, holds a few hundred; a whole saved game a few thousand).
inline constexpr size_t kMaxListItems = 4096;
inline constexpr size_t kMaxTextItems = 65536;

template <class T>
bool read(const Json& j, T& v);

// Reads the members present in `j` into `record`; the others keep their values. Returns false
// (leaving the record untouched) when `j` is not an object.
template <class R>
bool from_json(const Json& j, R& record) {
  if (!j.is_object()) return false;
  record.visit_fields([&](const char* name, auto& field) {
    auto it = j.find(name);
    if (it != j.end()) read(*it, field);
  });
  return true;
}

// A double that is a whole number inside the range of I. The upper end is exclusive and a
// power of two (2^31, 2^63, 2^64), so it is exact as a double: comparing against
// double(INT64_MAX), which rounds up to 2^63, would let 2^63 through to an overflowing cast.
template <class I>
bool whole_double_fits(double d) {
  if (!std::isfinite(d) || d != std::floor(d)) return false;
  constexpr double upper = [] {
    double u = 1;
    for (int k = 0; k < std::numeric_limits<I>::digits; ++k) u *= 2;
    return u;
  }();
  return d >= double(std::numeric_limits<I>::min()) && d < upper;
}

template <class I>
bool read_integer(const Json& j, I& v) {
  if (j.is_number_integer()) {
    if (j.is_number_unsigned()) {
      uint64_t u = j.get<uint64_t>();
      if (u > uint64_t(std::numeric_limits<I>::max())) return false;
      v = I(u);
      return true;
    }
    int64_t i = j.get<int64_t>();
    if constexpr (std::is_signed_v<I>) {
      if (i < int64_t(std::numeric_limits<I>::min()) || i > int64_t(std::numeric_limits<I>::max())) return false;
    } else {
      if (i < 0 || uint64_t(i) > uint64_t(std::numeric_limits<I>::max())) return false;
    }
    v = I(i);
    return true;
  }
  if (j.is_number_float()) {
    // A whole number written with a fraction part (3.0) is accepted.
    double d = j.get<double>();
    if (!whole_double_fits<I>(d)) return false;
    v = I(d);
    return true;
  }
  return false;
}

// The float members of a vector, rotation or colour object; absent ones stay.
inline bool read_float_members(const Json& j, std::initializer_list<std::pair<const char*, float*>> members) {
  if (!j.is_object()) return false;
  for (auto& [name, field] : members)
    if (auto it = j.find(name); it != j.end()) read(*it, *field);
  return true;
}

template <class T>
bool read(const Json& j, T& v) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) return false;
    v = j.get<bool>();
    return true;
  } else if constexpr (std::is_same_v<T, float>) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) return false;
    v = float(d);
    return true;
  } else if constexpr (std::is_same_v<T, double>) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    if (!std::isfinite(d)) return false;
    v = d;
    return true;
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    if (!read_integer(j, raw)) return false;
    v = static_cast<T>(raw);
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    return read_integer(j, v);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) return false;
    v = j.get<std::string>();
    return true;
  } else if constexpr (std::is_same_v<T, Vec2>) {
    return read_float_members(j, {{"x", &v.x}, {"y", &v.y}});
  } else if constexpr (std::is_same_v<T, Vec3>) {
    return read_float_members(j, {{"x", &v.x}, {"y", &v.y}, {"z", &v.z}});
  } else if constexpr (std::is_same_v<T, Quat>) {
    return read_float_members(j, {{"x", &v.x}, {"y", &v.y}, {"z", &v.z}, {"w", &v.w}});
  } else if constexpr (std::is_same_v<T, Color>) {
    return read_float_members(j, {{"r", &v.r}, {"g", &v.g}, {"b", &v.b}, {"a", &v.a}});
  } else if constexpr (std::is_same_v<T, AssetRef>) {
    // Saved identities mean nothing in this run; only a content path is taken.
    if (!j.is_string()) return false;
    v.path = j.get<std::string>();
    return true;
  } else if constexpr (is_vector<T>::value) {
    if (!j.is_array()) return false;
    T out;
    out.reserve(std::min(j.size(), kMaxListItems));
    for (const auto& item : j) {
      if (out.size() >= kMaxListItems) break;  // the bound of every list read (below)
      typename T::value_type e{};
      read(item, e);
      out.push_back(std::move(e));
    }
    v = std::move(out);
    return true;
  } else if constexpr (is_std_array<T>::value) {
    if (!j.is_array()) return false;
    for (size_t i = 0; i < v.size() && i < j.size(); ++i) read(j[i], v[i]);
    return true;
  } else if constexpr (Record<T>) {
    return from_json(j, v);
  } else {
    static_assert(sizeof(T) == 0, "no saved-text form for this type");
  }
}

// ---- texts, written and read without a document tree ----
//
// to_text and from_text walk the record's fields straight to and from the text. They give the
// same results as the tree functions above: to_text prints exactly what to_json(record).dump()
// prints, and from_text reads exactly what from_json(parsed text) reads.

namespace detail {

// The float members of vectors, rotations and colours, listed like a record's fields.
template <class T>
struct FloatMembers {
  T& v;
  template <class V>
  void visit_fields(V&& visit) {
    if constexpr (std::is_same_v<T, Vec2>) {
      visit("x", v.x), visit("y", v.y);
    } else if constexpr (std::is_same_v<T, Vec3>) {
      visit("x", v.x), visit("y", v.y), visit("z", v.z);
    } else if constexpr (std::is_same_v<T, Quat>) {
      visit("x", v.x), visit("y", v.y), visit("z", v.z), visit("w", v.w);
    } else {
      visit("r", v.r), visit("g", v.g), visit("b", v.b), visit("a", v.a);
    }
  }
};
template <class T>
constexpr bool is_float_members_v =
    std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Quat> || std::is_same_v<T, Color>;

template <class T>
void write_text(std::string& out, const T& v);

// Writes one member `name: value`, after a comma unless `first`.
template <class T>
void write_member(std::string& out, bool& first, const char* name, const T& value) {
  if (!first) out.push_back(',');
  first = false;
  json_text::append_string(out, name);
  out.push_back(':');
  write_text(out, value);
}

// Writes the fields of `record` as members.
template <class R>
void write_members(std::string& out, const R& record, bool& first) {
  const_cast<R&>(record).visit_fields([&](const char* name, auto& field) { write_member(out, first, name, field); });
}

template <class R>
void write_record(std::string& out, const R& record) {
  out.push_back('{');
  bool first = true;
  write_members(out, record, first);
  out.push_back('}');
}

inline void write_float(std::string& out, float f) {
  // Whole floats of up to 24 bits print as "n.0" (what the shortest double form of n is);
  // the others go through the same float → double step as float_for_json.
  if (f == std::trunc(f) && std::fabs(f) < 16777216.0f) {
    if (f == 0) {
      out.append(std::signbit(f) ? "-0.0" : "0.0");
    } else {
      json_text::append_signed(out, int64_t(f));
      out.append(".0");
    }
    return;
  }
  json_text::append_double(out, float_for_json(f));
}

template <class T>
void write_text(std::string& out, const T& v) {
  if constexpr (std::is_same_v<T, bool>) {
    out.append(v ? "true" : "false");
  } else if constexpr (std::is_same_v<T, float>) {
    write_float(out, v);
  } else if constexpr (std::is_same_v<T, double>) {
    json_text::append_double(out, v);
  } else if constexpr (std::is_enum_v<T>) {
    json_text::append_signed(out, static_cast<int64_t>(v));
  } else if constexpr (std::is_integral_v<T>) {
    json_text::append_integer(out, v);
  } else if constexpr (std::is_same_v<T, std::string>) {
    json_text::append_string(out, v);
  } else if constexpr (is_float_members_v<T>) {
    write_record(out, FloatMembers<T>{const_cast<T&>(v)});
  } else if constexpr (std::is_same_v<T, AssetRef>) {
    out.append("{\"instanceID\":");
    json_text::append_signed(out, v.instance_id);
    out.push_back('}');
  } else if constexpr (is_vector<T>::value || is_std_array<T>::value) {
    out.push_back('[');
    bool first = true;
    for (const auto& e : v) {
      if (!first) out.push_back(',');
      first = false;
      write_text(out, e);
    }
    out.push_back(']');
  } else if constexpr (Record<T>) {
    write_record(out, v);
  } else {
    static_assert(sizeof(T) == 0, "no saved-text form for this type");
  }
}

// The saved names of a record type's fields, in order (read once per type).
template <class R>
const std::vector<std::string_view>& field_names(R& record) {
  static const std::vector<std::string_view> names = [&] {
    std::vector<std::string_view> out;
    record.visit_fields([&](const char* name, auto&) { out.emplace_back(name); });
    return out;
  }();
  return names;
}

// Which fields of one object were already read (a member named twice is noticed).
class SeenFields {
 public:
  explicit SeenFields(size_t count) {
    if (count > 64) big_.assign(count, false);
  }
  // Marks field i; false when it was marked already.
  bool mark(size_t i) {
    if (big_.empty()) {
      uint64_t bit = uint64_t(1) << i;
      bool fresh = !(small_ & bit);
      small_ |= bit;
      return fresh;
    }
    bool fresh = !big_[i];
    big_[i] = true;
    return fresh;
  }

 private:
  uint64_t small_ = 0;
  std::vector<bool> big_;
};

}  // namespace detail

// Decides, for each member key of an object being read, whether it is read (true) or passed
// over; `depth` counts the objects and arrays around the key (1 for the text's own members).
using KeyFilter = std::function<bool(int depth, std::string_view key)>;

namespace detail {

// Walks a text into a record. A checking walk (Check = true) changes nothing: it proves the
// text is JSON and notes whether an object read into the record names one of its fields twice.
// The reading walk then runs on a text known to be good.
template <bool Check>
class TextReader {
 public:
  TextReader(json_text::JsonReader& in, const KeyFilter* filter) : in_(in), filter_(filter) {}

  // Objects and arrays nested deeper than this inside the fields are passed over (only a
  // record type that holds itself could meet it).
  static constexpr int kMaxDepth = 200;

  template <class T>
  void value(T& v) {
    using json_text::ValueKind;
    if constexpr (Check && !Record<T> && !is_float_members_v<T> && !is_vector<T>::value &&
                  !is_std_array<T>::value) {
      // A plain value: only its form matters to the check.
      in_.skip_value();
    } else if constexpr (std::is_same_v<T, bool>) {
      bool b;
      if (in_.read_bool(b)) v = b;
      else in_.skip_value();
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_integral_v<T> ||
                         std::is_enum_v<T>) {
      json_text::Number n;
      if (!in_.read_number(n)) return in_.skip_value();
      if constexpr (std::is_same_v<T, float>) {
        double d = n.as_double();
        if (std::isfinite(d) && std::fabs(d) <= double(std::numeric_limits<float>::max())) v = float(d);
      } else if constexpr (std::is_same_v<T, double>) {
        double d = n.as_double();
        if (std::isfinite(d)) v = d;
      } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (integer(n, raw)) v = static_cast<T>(raw);
      } else {
        integer(n, v);
      }
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (!in_.read_string(v)) in_.skip_value();
    } else if constexpr (std::is_same_v<T, AssetRef>) {
      // Saved identities mean nothing in this run; only a content path is taken.
      if (!in_.read_string(v.path)) in_.skip_value();
    } else if constexpr (is_float_members_v<T>) {
      FloatMembers<T> members{v};
      record(members);
    } else if constexpr (is_vector<T>::value) {
      if (in_.peek() != json_text::ValueKind::array || in_.depth() >= kMaxDepth) return in_.skip_value();
      in_.enter_array();
      bool first = true;
      if constexpr (Check) {
        // Items are read into a stand-in that is never changed.
        static typename T::value_type stand_in{};
        while (in_.next_item(first)) value(stand_in);
      } else {
        T out;
        while (in_.next_item(first)) {
          if (out.size() >= kMaxListItems || items_ >= kMaxTextItems) {
            in_.skip_value();
            ++dropped_;
            continue;
          }
          ++items_;
          typename T::value_type e{};
          value(e);
          out.push_back(std::move(e));
        }
        if (in_.ok()) v = std::move(out);
      }
    } else if constexpr (is_std_array<T>::value) {
      if (in_.peek() != json_text::ValueKind::array || in_.depth() >= kMaxDepth) return in_.skip_value();
      in_.enter_array();
      bool first = true;
      size_t i = 0;
      while (in_.next_item(first)) {
        if (i < v.size()) value(v[i++]);
        else in_.skip_value();
      }
    } else if constexpr (Record<T>) {
      record(v);
    } else {
      static_assert(sizeof(T) == 0, "no saved-text form for this type");
    }
  }

  // The members of an object into the fields of `rec`. The text is expected to list them in
  // the fields' order, which one pass over the fields then takes; others are looked up.
  template <class R>
  void record(R& rec) {
    if (in_.peek() != json_text::ValueKind::object || in_.depth() >= kMaxDepth) return in_.skip_value();
    const size_t offset = in_.offset();
    const std::vector<std::string_view>& names = field_names(rec);
    if constexpr (!Check) {
      while (next_twice_ < twice_.size() && twice_[next_twice_] < offset) ++next_twice_;
      if (next_twice_ < twice_.size() && twice_[next_twice_] == offset) return record_with_repeats(rec, names);
    }
    in_.enter_object();
    SeenFields seen(names.size());
    bool repeats = false;
    bool first = true;
    bool pending = next_key(in_, first);
    size_t index = 0;
    rec.visit_fields([&](const char*, auto& field) {
      if (pending && key_ == names[index]) {
        repeats |= !seen.mark(index);
        value(field);
        pending = next_key(in_, first);
      }
      ++index;
    });
    // Members out of order, unknown ones, or a field named twice.
    while (pending) {
      size_t found = size_t(std::find(names.begin(), names.end(), key_) - names.begin());
      if (found == names.size()) {
        in_.skip_value();
      } else {
        repeats |= !seen.mark(found);
        field_value(rec, found);
      }
      pending = next_key(in_, first);
    }
    if constexpr (Check) {
      if (repeats) twice_.push_back(offset);
    }
  }

  // The offsets of the objects that name a field more than once: the checking walk finds
  // them, the reading walk is given them.
  std::vector<size_t> twice_;
  // List items kept, and those passed over for the bounds.
  size_t items_ = 0;
  size_t dropped_ = 0;

 private:
  // An object that names a field more than once: as in a parsed tree, where a later member
  // replaces an earlier one of the same name, only the last of them is read.
  template <class R>
  void record_with_repeats(R& rec, const std::vector<std::string_view>& names) {
    std::vector<uint32_t> left(names.size(), 0);
    {
      json_text::JsonReader ahead = in_;
      ahead.enter_object();
      bool first = true;
      while (next_key(ahead, first)) {
        size_t found = size_t(std::find(names.begin(), names.end(), key_) - names.begin());
        if (found != names.size()) ++left[found];
        ahead.skip_value();
      }
    }
    in_.enter_object();
    bool first = true;
    while (next_key(in_, first)) {
      size_t found = size_t(std::find(names.begin(), names.end(), key_) - names.begin());
      if (found != names.size() && --left[found] == 0) field_value(rec, found);
      else in_.skip_value();
    }
  }

  // Reads the next value into the field at `index`.
  template <class R>
  void field_value(R& rec, size_t index) {
    size_t i = 0;
    rec.visit_fields([&](const char*, auto& field) {
      if (i++ == index) value(field);
    });
  }

  // The next member that the filter lets through; its key in key_. False at the object's end.
  bool next_key(json_text::JsonReader& in, bool& first) {
    std::string_view key;
    while (in.next_member(first, key)) {
      if (!filter_ || (*filter_)(in.depth(), key)) {
        key_ = key;
        return true;
      }
      in.skip_value();
    }
    return false;
  }

  template <class I>
  static bool integer(const json_text::Number& n, I& v) {
    using Kind = json_text::Number::Kind;
    if (n.kind == Kind::unsigned_integer) {
      if (n.u > uint64_t(std::numeric_limits<I>::max())) return false;
      v = I(n.u);
      return true;
    }
    if (n.kind == Kind::signed_integer) {
      if constexpr (std::is_signed_v<I>) {
        if (n.i < int64_t(std::numeric_limits<I>::min()) || n.i > int64_t(std::numeric_limits<I>::max())) return false;
      } else {
        if (n.i < 0 || uint64_t(n.i) > uint64_t(std::numeric_limits<I>::max())) return false;
      }
      v = I(n.i);
      return true;
    }
    // A whole number written with a fraction part (3.0) is accepted.
    if (!whole_double_fits<I>(n.d)) return false;
    v = I(n.d);
    return true;
  }

  json_text::JsonReader& in_;
  const KeyFilter* filter_;
  std::string_view key_;
  size_t next_twice_ = 0;
};

}  // namespace detail

template <class R>
std::string to_text(const R& record) {
  std::string out;
  out.reserve(256);
  detail::write_record(out, record);
  return out;
}

// The record's members, then further members written by `extra`, which is called with a
// visitor taking (name, value) like a record's field list: the text of a record that has a few
// members of its own after the record's.
template <class R, class Extra>
std::string to_text(const R& record, Extra&& extra) {
  std::string out;
  out.reserve(256);
  out.push_back('{');
  bool first = true;
  detail::write_members(out, record, first);
  extra([&](const char* name, const auto& value) { detail::write_member(out, first, name, value); });
  out.push_back('}');
  return out;
}

// Reads `text` into `record`: the members present and of a fitting kind; the others keep their
// values. Returns false, leaving the record untouched, when the text is not a JSON object.
// With a filter, members whose key it refuses are passed over (the filter sees the keys of
// the objects being read, possibly more than once).
template <class R>
bool from_text(std::string_view text, R& record, const KeyFilter& filter = {}) {
  const KeyFilter* keys = filter ? &filter : nullptr;
  // First a walk that changes nothing, so that a bad text leaves the record as it was.
  std::vector<size_t> twice;
  {
    json_text::JsonReader in(text);
    if (in.peek() != json_text::ValueKind::object) return false;
    detail::TextReader<true> check(in, keys);
    check.record(record);
    if (!in.at_end()) return false;
    twice = std::move(check.twice_);
  }
  std::sort(twice.begin(), twice.end());
  json_text::JsonReader in(text);
  detail::TextReader<false> reader(in, keys);
  reader.twice_ = std::move(twice);
  reader.record(record);
  if (reader.dropped_ > 0)
    log_warning("Saved text: {} list items past the bounds ({} in a list, {} in a text) were left out", reader.dropped_,
                kMaxListItems, kMaxTextItems);
  return in.ok();
}

// Parses without exceptions; nullopt when the text is not JSON. Takes what Json::parse takes
// and builds the same tree (of a member named twice the last value counts, at the first one's
// place), but in time linear in the text: the tree's own member insertion scans the object,
// so an untrusted object of n members would cost n² there.
std::optional<Json> parse(std::string_view text);

}  // namespace saved
}  // namespace eng

// ---- the field-list macro ----
#define RH_DETAIL_PARENS ()
#define RH_DETAIL_EXPAND(...) RH_DETAIL_EXPAND4(RH_DETAIL_EXPAND4(RH_DETAIL_EXPAND4(RH_DETAIL_EXPAND4(__VA_ARGS__))))
#define RH_DETAIL_EXPAND4(...) RH_DETAIL_EXPAND3(RH_DETAIL_EXPAND3(RH_DETAIL_EXPAND3(RH_DETAIL_EXPAND3(__VA_ARGS__))))
#define RH_DETAIL_EXPAND3(...) RH_DETAIL_EXPAND2(RH_DETAIL_EXPAND2(RH_DETAIL_EXPAND2(RH_DETAIL_EXPAND2(__VA_ARGS__))))
#define RH_DETAIL_EXPAND2(...) RH_DETAIL_EXPAND1(RH_DETAIL_EXPAND1(RH_DETAIL_EXPAND1(RH_DETAIL_EXPAND1(__VA_ARGS__))))
#define RH_DETAIL_EXPAND1(...) __VA_ARGS__
#define RH_DETAIL_FOR_EACH(macro, ...) __VA_OPT__(RH_DETAIL_EXPAND(RH_DETAIL_FOR_EACH_HELPER(macro, __VA_ARGS__)))
#define RH_DETAIL_FOR_EACH_HELPER(macro, a1, ...) \
  macro(a1) __VA_OPT__(RH_DETAIL_FOR_EACH_AGAIN RH_DETAIL_PARENS(macro, __VA_ARGS__))
#define RH_DETAIL_FOR_EACH_AGAIN() RH_DETAIL_FOR_EACH_HELPER
#define RH_DETAIL_VISIT_ONE(field) visitor(#field, field);

// Declares the saved fields of a record, in order.
#define RH_SAVED_FIELDS(...)                                   \
  template <class RhVisitor>                                   \
  void visit_fields(RhVisitor&& visitor) {                     \
    RH_DETAIL_FOR_EACH(RH_DETAIL_VISIT_ONE, __VA_ARGS__)       \
  }
