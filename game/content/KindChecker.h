#pragma once
// The strict check of a JSON value against a record's saved form: every member must be one the
// record has, of the kind its field takes (numbers, texts, lists, nested records). Used by the
// content pack's reader and by the readers of the template layouts; `required` also asks for
// every member of the record to be present (a layout figure left out is an error, not a default).
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/core/saved_text.h"
#include "game/content/ContentCheck.h"

namespace rh::content_read {

using eng::Json;

struct KindChecker {
  std::string file;
  std::vector<ContentProblem>& problems;
  bool required = false;  // every member of a record (and both x and y of a point) must be there

  void bad(const std::string& field, const std::string& message) { problems.push_back({file, field, message}); }

  static std::string member(const std::string& base, const char* name) {
    return base.empty() ? std::string(name) : base + "." + name;
  }

  template <class T>
  void check(const Json& j, const std::string& field) {
    using eng::saved::is_std_array;
    using eng::saved::is_vector;
    if constexpr (std::is_same_v<T, bool>) {
      if (!j.is_boolean()) bad(field, "expected true or false");
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
      if (!j.is_number())
        bad(field, "expected a number");
      else if (std::is_same_v<T, float> && std::fabs(j.get<double>()) > double(std::numeric_limits<float>::max()))
        bad(field, "number out of range");
    } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
      T v{};
      if (!eng::saved::read(j, v)) bad(field, "expected a whole number in range");
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (!j.is_string()) bad(field, "expected a text");
    } else if constexpr (std::is_same_v<T, eng::AssetRef>) {
      if (!j.is_string()) bad(field, "expected an asset path (a text)");
    } else if constexpr (std::is_same_v<T, eng::Vec2>) {
      numbers(j, field, {"x", "y"});
    } else if constexpr (std::is_same_v<T, eng::Vec3>) {
      numbers(j, field, {"x", "y", "z"});
    } else if constexpr (std::is_same_v<T, eng::Quat>) {
      numbers(j, field, {"x", "y", "z", "w"});
    } else if constexpr (std::is_same_v<T, eng::Color>) {
      numbers(j, field, {"r", "g", "b", "a"});
    } else if constexpr (is_vector<T>::value || is_std_array<T>::value) {
      if (!j.is_array()) {
        bad(field, "expected a list");
        return;
      }
      if constexpr (is_std_array<T>::value) {
        if (j.size() > std::tuple_size_v<T>) bad(field, "more entries than the record holds");
      }
      for (size_t i = 0; i < j.size(); ++i) check<typename T::value_type>(j[i], field + "[" + std::to_string(i) + "]");
    } else if constexpr (eng::saved::Record<T>) {
      record<T>(j, field);
    } else {
      static_assert(sizeof(T) == 0, "no saved-text form for this type");
    }
  }

  void numbers(const Json& j, const std::string& field, std::initializer_list<const char*> names) {
    if (!j.is_object()) {
      bad(field, "expected an object");
      return;
    }
    if (required)
      for (const char* n : names)
        if (!j.contains(n)) bad(member(field, n), "missing");
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool known = false;
      for (const char* n : names) known = known || it.key() == n;
      if (!known)
        bad(member(field, it.key().c_str()), "unknown member");
      else
        check<float>(it.value(), member(field, it.key().c_str()));
    }
  }

  template <class R>
  void record(const Json& j, const std::string& field) {
    if (!j.is_object()) {
      bad(field, "expected an object");
      return;
    }
    R sample{};
    std::set<std::string> names;
    sample.visit_fields([&](const char* name, auto& f) {
      names.insert(name);
      auto it = j.find(name);
      if (it != j.end())
        check<std::decay_t<decltype(f)>>(*it, member(field, name));
      else if (required)
        bad(member(field, name), "missing");
    });
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!names.count(it.key())) bad(member(field, it.key().c_str()), "unknown member");
  }
};

}  // namespace rh::content_read
