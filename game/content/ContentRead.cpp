// The strict reader of the content pack: every file of data/content, checked member by member
// against the records' saved form before it is read with eng::saved::from_json.
#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <sstream>

#include "engine/core/saved_text.h"
#include "game/content/ContentCheck.h"
#include "game/gameplay/Gameplay_settings.h"

namespace rh {

std::string ContentProblem::text() const {
  std::string out = file;
  if (!field.empty()) out += ": " + field;
  return out + ": " + message;
}

namespace {

using eng::Json;

struct KindChecker {
  std::string file;
  std::vector<ContentProblem>& problems;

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
      if (it != j.end()) check<std::decay_t<decltype(f)>>(*it, member(field, name));
    });
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!names.count(it.key())) bad(member(field, it.key().c_str()), "unknown member");
  }
};

std::optional<Json> load_json(const std::filesystem::path& path, const std::string& file,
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

struct FileEntry {
  const char* name;
  std::function<bool(const Json&, const std::string&, ContentPack&, std::vector<ContentProblem>&)> read;
};

template <class R>
FileEntry list_file(const char* name, std::vector<R> ContentPack::*member) {
  return {name, [member](const Json& j, const std::string& file, ContentPack& p, std::vector<ContentProblem>& pr) {
            return read_list(j, file, p.*member, pr);
          }};
}
template <class R>
FileEntry one_file(const char* name, R ContentPack::*member) {
  return {name, [member](const Json& j, const std::string& file, ContentPack& p, std::vector<ContentProblem>& pr) {
            return read_one(j, file, p.*member, pr);
          }};
}

const std::vector<FileEntry>& files() {
  static const std::vector<FileEntry> f = {
      one_file("player.json", &ContentPack::Player),
      list_file("cargos.json", &ContentPack::Cargos),
      list_file("details.json", &ContentPack::Details),
      list_file("employers.json", &ContentPack::Employers),
      one_file("crew.json", &ContentPack::Crew),
      one_file("perks.json", &ContentPack::Perks),
      list_file("events_drive.json", &ContentPack::Events_drive),
      list_file("events_stantion.json", &ContentPack::Events_stantion),
      list_file("minigames.json", &ContentPack::Minigames),
      list_file("missions.json", &ContentPack::Missions),
      list_file("stantions.json", &ContentPack::Stantions),
      list_file("regions.json", &ContentPack::Regions),
      list_file("trains.json", &ContentPack::Trains),
      list_file("train_cars.json", &ContentPack::TrainCars),
      list_file("dialogs.json", &ContentPack::Dialogs),
      one_file("table.json", &ContentPack::Table),
  };
  return f;
}

}  // namespace

const std::vector<std::string>& content_file_names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const auto& f : files()) n.emplace_back(f.name);
    return n;
  }();
  return names;
}

bool read_content(const std::filesystem::path& dir, ContentPack& out, std::vector<ContentProblem>& problems) {
  size_t before = problems.size();
  ContentPack pack;
  for (const auto& f : files()) {
    std::string file = "content/" + std::string(f.name);
    auto j = load_json(dir / f.name, file, problems);
    if (j) f.read(*j, file, pack, problems);
  }
  if (problems.size() != before) return false;
  out = std::move(pack);
  return true;
}

bool ContentPack::read(const std::filesystem::path& dir, ContentPack& out, std::vector<std::string>& problems) {
  std::vector<ContentProblem> found;
  bool ok = read_content(dir, out, found);
  for (const auto& p : found) problems.push_back(p.text());
  return ok;
}

}  // namespace rh

namespace rh {

// The run scene's designer file (data/scenes/gameplay.json), read by the same strict rules.
bool read_gameplay_settings(const std::filesystem::path& path, Gameplay_settings& out,
                            std::vector<ContentProblem>& problems) {
  const std::string file = "scenes/gameplay.json";
  auto j = load_json(path, file, problems);
  return j && read_one(*j, file, out, problems);
}

}  // namespace rh
