#pragma once
// The strict reading of designer files: the file loaded, every member checked against the
// record's saved form (KindChecker: unknown member, wrong kind = a problem naming the file and
// the field), then the record read with eng::saved::from_json. The content pack and the track
// content read through it.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/saved_text.h"
#include "game/content/ContentCheck.h"
#include "game/content/KindChecker.h"

namespace rh::strict {

using eng::Json;


using content_read::KindChecker;

inline std::optional<Json> load_json(const std::filesystem::path& path, const std::string& file,
                              std::vector<ContentProblem>& problems) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::error_code ec;
    problems.push_back({file, "", std::filesystem::exists(path, ec) ? "cannot be read" : "missing"});
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  Json j = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) {
    // Find where it breaks, for the message.
    std::string where;
    try {
      Json unused = Json::parse(text);
      (void)unused;
    } catch (const Json::parse_error& e) {
      where = std::string(": ") + e.what();
    } catch (...) {
    }
    problems.push_back({file, "", "not valid JSON" + where});
    return std::nullopt;
  }
  return j;
}

template <class R>
bool read_list(const Json& j, const std::string& file, std::vector<R>& out, std::vector<ContentProblem>& problems) {
  if (!j.is_array()) {
    problems.push_back({file, "", "expected a list of records"});
    return false;
  }
  size_t before = problems.size();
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
