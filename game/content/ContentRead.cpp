// The strict reader of the content pack: every file of data/content, checked member by member
// against the records' saved form before it is read with eng::saved::from_json.
#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <sstream>

#include "engine/core/saved_text.h"
#include "game/content/ContentCheck.h"
#include "game/content/StrictRead.h"
#include "game/gameplay/Train/Train_layout.h"
#include "game/map/Map_scene_values.h"

namespace rh {

// Joins the parts as file, field, message, leaving the field out when it is empty. A bad third
// record reads "content/trains.json: [2].name: expected a text", a whole-file problem reads
// "content/trains.json: missing".
std::string ContentProblem::text() const {
  std::string out = file;
  if (!field.empty()) out += ": " + field;
  return out + ": " + message;
}

namespace {

using eng::Json;
using strict::load_json;
using strict::read_list;
using strict::read_one;

// Pairs a file name with a reader of one common signature, so that files holding different record
// types can sit in one table.
struct FileEntry {
  const char* name;
  std::function<bool(const Json&, const std::string&, ContentPack&, std::vector<ContentProblem>&)> read;
};

// The lambda keeps a pointer to member, not an address inside a pack, so one table entry can fill
// whichever pack is passed to it.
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

// Built on the first call and kept. The order here is the order in which files are read and their
// problems reported.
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

// Derived from the same table the reader walks, so a file added there shows up here as well.
const std::vector<std::string>& content_file_names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const auto& f : files()) n.emplace_back(f.name);
    return n;
  }();
  return names;
}

// Goes on after a bad file, so one run reports the problems of all of them. The records gather in
// a local pack that is moved to `out` only on success; on failure `out` keeps what it had.
bool read_content(const std::filesystem::path& dir, ContentPack& out, std::vector<ContentProblem>& problems) {
  size_t before = problems.size();
  ContentPack pack;
  for (const auto& f : files()) {
    std::string file = "content/" + std::string(f.name);
    auto j = load_json(dir / f.name, file, problems);
    if (j) f.read(*j, file, pack, problems);
  }
  // Runs only when every file passed, so the layouts are read against a complete pack. They are
  // looked up from the parent of `dir`, which must not end in a separator: the parent of
  // "data/content/" is "data/content".
  if (problems.size() == before) read_template_layouts(dir.parent_path(), pack, problems);
  if (problems.size() != before) return false;
  out = std::move(pack);
  return true;
}

// Problems carry the fixed label "scenes/map.json", whatever path was opened. `out` is written
// only when the whole record passes.
bool read_map_scene(const std::filesystem::path& file, Map_scene_values& out, std::vector<ContentProblem>& problems) {
  auto j = load_json(file, "scenes/map.json", problems);
  return j && read_one(*j, "scenes/map.json", out, problems);
}

// Turns the structured problems into lines and appends them, keeping those the caller already had.
bool ContentPack::read(const std::filesystem::path& dir, ContentPack& out, std::vector<std::string>& problems) {
  std::vector<ContentProblem> found;
  bool ok = read_content(dir, out, found);
  for (const auto& p : found) problems.push_back(p.text());
  return ok;
}

}  // namespace rh
