/*
 * Takes a designer file from disk to a filled record in three steps: load_json reads and parses
 * it, KindChecker walks the JSON beside the record's type, and read_list or read_one converts it
 * once the walk has found nothing wrong. All steps append to one problem list owned by the caller.
 * That list may already hold problems of other files, so success is judged by whether its size
 * grew during the step. The walk goes on after a problem, so one pass can report several.
 */
#pragma once
// The strict reading of designer files: every member checked against the record's saved form
// (unknown member, wrong kind = a problem naming the file and the field) before the record is
// read with eng::saved::from_json. The content pack and the track content read through it.
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/outside_file.h"
#include "engine/core/saved_text.h"
#include "game/content/ContentCheck.h"

namespace rh::strict {

using eng::Json;


// Only looks at the JSON and writes no record. It holds a reference to the caller's list, which
// must outlive it. Positions are passed down as text paths, with an empty path for the file's
// root.
struct KindChecker {
  std::string file;
  std::vector<ContentProblem>& problems;
  bool required = false;  // every member of a record (and both x and y of a point) must be there

  void bad(const std::string& field, const std::string& message) { problems.push_back({file, field, message}); }

  // Builds the path shown in a problem: "Name" at the root, "[3].Name" inside the fourth entry of
  // a list.
  static std::string member(const std::string& base, const char* name) {
    return base.empty() ? std::string(name) : base + "." + name;
  }

  // Picks the test from the field's C++ type at compile time and calls itself for list entries
  // and, through record(), for nested members. The order of the branches matters: bool is also an
  // integral type, so it must be tested before the whole numbers.
  template <class T>
  void check(const Json& j, const std::string& field) {
    using eng::saved::is_std_array;
    using eng::saved::is_vector;
    if constexpr (std::is_same_v<T, bool>) {
      if (!j.is_boolean()) bad(field, "expected true or false");
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
      // The range test is for float alone: 1e39 is a valid double but lies above the largest
      // float, about 3.4e38, so it passes for a double field and fails for a float one.
      if (!j.is_number())
        bad(field, "expected a number");
      else if (std::is_same_v<T, float> && std::fabs(j.get<double>()) > double(std::numeric_limits<float>::max()))
        bad(field, "number out of range");
    } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
      // A trial read into a throwaway value, so the check accepts exactly what the saved-text
      // reader accepts for this type.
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
      // A fixed array may be given fewer entries than it holds, even with `required` set; only a
      // surplus is a problem. A vector has no limit here.
      if constexpr (is_std_array<T>::value) {
        if (j.size() > std::tuple_size_v<T>) bad(field, "more entries than the record holds");
      }
      for (size_t i = 0; i < j.size(); ++i) check<typename T::value_type>(j[i], field + "[" + std::to_string(i) + "]");
    } else if constexpr (eng::saved::Record<T>) {
      record<T>(j, field);
    } else {
      // The condition depends on T, so it stops the build only when a record really has a field of
      // an unsupported type.
      static_assert(sizeof(T) == 0, "no saved-text form for this type");
    }
  }

  // Checks a point, rotation or colour written as an object of named floats. Without `required` a
  // part may be left out: {"x": 1} passes for a Vec2, while {"x": 1, "w": 2} reports "w" as
  // unknown.
  void numbers(const Json& j, const std::string& field, std::initializer_list<const char*> names) {
    if (!j.is_object()) {
      bad(field, "expected an object");
      return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool known = false;
      for (const char* n : names) known = known || it.key() == n;
      if (!known)
        bad(member(field, it.key().c_str()), "unknown member");
      else
        check<float>(it.value(), member(field, it.key().c_str()));
    }
    if (required)
      for (const char* n : names)
        if (!j.contains(n)) bad(member(field, n), "missing");
  }

  // Compares in both directions: the record's fields are looked up in the JSON, then the JSON's
  // keys among the fields. With `required` set, a misspelt key therefore gives two problems, one
  // "missing" and one "unknown member".
  template <class R>
  void record(const Json& j, const std::string& field) {
    if (!j.is_object()) {
      bad(field, "expected an object");
      return;
    }
    // Field names and types are reached through visit_fields on an instance, so a default one is
    // made just to be visited; its values are not used.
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

// `path` is where the file is opened, `file` the label put in problems. Each failure adds one
// problem and returns nullopt. A refused file gives the reason, any other failed read is reported
// as "missing".
inline std::optional<Json> load_json(const std::filesystem::path& path, const std::string& file,
                                     std::vector<ContentProblem>& problems) {
  eng::outside::FileText read = eng::outside::read_file(path, eng::outside::kMaxContentBytes, "Content file");
  if (!read.ok()) {
    problems.push_back({file, "", read.refused() ? "cannot be read: " + read.problem : "missing"});
    return std::nullopt;
  }
  const std::string& text = read.text;
  std::optional<Json> parsed = eng::saved::parse(text);
  if (!parsed) {
    // Find where it breaks, for the message (the tree parser says it best; its cost grows with
    // the square of an object's members, so only for files of a designer's size).
    std::string where;
    // 256 KiB is the limit for this second parse, which is made only for the text of its
    // exception. Above it, or if this parser throws something else or nothing, the message just
    // lacks the position.
    if (text.size() <= (size_t(256) << 10)) try {
        Json unused = Json::parse(text);
        (void)unused;
      } catch (const Json::parse_error& e) {
        where = std::string(": ") + e.what();
      } catch (...) {
      }
    problems.push_back({file, "", "not valid JSON" + where});
    return std::nullopt;
  }
  return parsed;
}

// A designer file that must hold one record (an object); nullopt, with the problem, otherwise.
inline std::optional<Json> load_object(const std::filesystem::path& path, const std::string& file,
                                       std::vector<ContentProblem>& problems) {
  std::optional<Json> j = load_json(path, file, problems);
  if (j && !j->is_object()) {
    problems.push_back({file, "", "expected one record (an object)"});
    return std::nullopt;
  }
  return j;
}

// Adds a record's rule problems to `problems`; true when it broke none.
inline bool no_rule_broken(std::vector<ContentProblem> rules, std::vector<ContentProblem>& problems) {
  // Moving the elements out empties each problem but not the vector, so its size still tells
  // whether there were any.
  for (auto& p : rules) problems.push_back(std::move(p));
  return rules.empty();
}

// Replaces `out` only after the whole list has passed, so one bad entry leaves the old list as it
// was. An empty JSON list is valid and gives an empty `out`.
template <class R>
bool read_list(const Json& j, const std::string& file, std::vector<R>& out, std::vector<ContentProblem>& problems) {
  if (!j.is_array()) {
    problems.push_back({file, "", "expected a list of records"});
    return false;
  }
  size_t before = problems.size();
  // `required` stays false here and in read_one, so a record may omit members without a problem.
  KindChecker kc{file, problems};
  kc.template check<std::vector<R>>(j, "");
  if (problems.size() != before) return false;
  out.clear();
  for (const auto& item : j) {
    R r{};
    eng::saved::from_json(item, r);
    out.push_back(std::move(r));
  }
  return true;
}

// Converts into a fresh R and then moves it over, so nothing of `out`'s former value survives a
// successful read, and a failed one leaves it alone.
template <class R>
bool read_one(const Json& j, const std::string& file, R& out, std::vector<ContentProblem>& problems) {
  if (!j.is_object()) {
    problems.push_back({file, "", "expected one record (an object)"});
    return false;
  }
  size_t before = problems.size();
  KindChecker kc{file, problems};
  kc.template record<R>(j, "");
  if (problems.size() != before) return false;
  R r{};
  eng::saved::from_json(j, r);
  out = std::move(r);
  return true;
}

}  // namespace rh::strict
