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
// - lists are arrays (an empty list is []); nested records are objects;
// - an asset reference is written {"instanceID": n} and never read back from a save; content
//   files name the asset by path instead (a JSON string), which is read.
#include <array>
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
    if (!std::isfinite(d) || d != std::floor(d)) return false;
    if (d < double(std::numeric_limits<I>::min()) || d > double(std::numeric_limits<I>::max())) return false;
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
    out.reserve(j.size());
    for (const auto& item : j) {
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

// ---- texts ----

template <class R>
std::string to_text(const R& record) {
  return to_json(record).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Parses `text` and reads it into `record`. Returns false, leaving the record untouched, when
// the text is not a JSON object.
template <class R>
bool from_text(std::string_view text, R& record) {
  Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded() || !j.is_object()) return false;
  return from_json(j, record);
}

// Parses without exceptions; nullopt when the text is not JSON.
inline std::optional<Json> parse(std::string_view text) {
  Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}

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
