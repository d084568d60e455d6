/*
 * Keeps the player's game state and moves it between the stored settings, the cloud and the live
 * locomotive. LoadJson reads a save into a temporary manager through parseSave, and merge lays the
 * player's progress over the design tables that awake took from the content pack. SaveJson goes
 * the other way: it collects the locomotive's parts and the scene transfer record into one text
 * and stores it with a check text, which the next local load compares. LoadJson has to come first,
 * since SaveJson does nothing until isLoad is set.
 */
#include "game/Data_manager/Data_manager.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <numeric>

#include "engine/app/app.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/outside_file.h"
#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/services/analytics.h"
#include "game/ADS/AppLovinBase.h"
#include "game/Data_manager/Live_train.h"
#include "game/Data_manager/Routine_game_clock.h"
#include "game/GPGS/GPGSManager.h"
#include "game/UiKitHooks.h"
#include "game/content/ContentPack.h"
#include "game/inter_scene/TransferData.h"
#include "game/menu/Garage_settings.h"

namespace rh {

Data_manager* Data_manager::Instance = nullptr;

namespace {

constexpr const char* kSaveKey = "Save";
constexpr const char* kCheckKey = "Save2";

// Walks the UTF-16 code units of a UTF-8 text. Bytes that are not UTF-8 count as U+FFFD; the
// 3-byte forms of lone surrogates (as EncodeDecrypt writes them) give those units back.
template <class F>
void for_each_utf16_unit(std::string_view s, F&& unit) {
  const size_t n = s.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      unit(char16_t(c));
      ++i;
      continue;
    }
    uint32_t cp = 0;
    size_t len = 0;
    // The high bits of the lead byte give the length, and each further byte adds six bits. For D1
    // 82 the lead leaves 0x11, and (0x11 << 6) | 0x02 gives U+0442.
    if ((c >> 5) == 0x6) cp = c & 0x1F, len = 2;
    else if ((c >> 4) == 0xE) cp = c & 0x0F, len = 3;
    else if ((c >> 3) == 0x1E) cp = c & 0x07, len = 4;
    bool ok = len > 0 && i + len <= n;
    for (size_t k = 1; ok && k < len; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 0x2) ok = false;
      else cp = (cp << 6) | (cc & 0x3F);
    }
    // A bad sequence skips one byte, not its supposed length, so a valid character right after a
    // stray lead byte is still read, and the loop always moves on.
    if (!ok || cp > 0x10FFFF) {
      unit(char16_t(0xFFFD));
      ++i;
      continue;
    }
    i += len;
    // Characters above U+FFFF become two units: U+1F600 leaves 0xF600, which splits into D83D and
    // DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      unit(char16_t(0xD800 + (cp >> 10)));
      unit(char16_t(0xDC00 + (cp & 0x3FF)));
    } else {
      unit(char16_t(cp));
    }
  }
}


// UTF-16 code units back to UTF-8; a surrogate pair becomes one 4-byte character, a lone
// surrogate its own 3-byte form.
std::string utf16_to_utf8(const std::u16string& units) {
  std::string out;
  // Three bytes per unit is the upper bound: a single unit needs at most three, and a surrogate
  // pair needs four for its two units.
  out.reserve(units.size() * 3);
  for (size_t i = 0; i < units.size(); ++i) {
    const uint32_t u = units[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      eng::json_text::append_utf8(out, 0x10000 + ((u - 0xD800) << 10) + (uint32_t(units[i + 1]) - 0xDC00));
      ++i;
    } else {
      eng::json_text::append_utf8(out, u);
    }
  }
  return out;
}

bool in_list(int32_t index, size_t size) { return index >= 0 && size_t(index) < size; }

// A progress value taken from a save: within 0..cap.
float checked_progress(float value, float cap, const char* what, size_t index) {
  // Non-finite values are caught before the clamp, because NaN compares false with both bounds and
  // would pass through it.
  if (!std::isfinite(value)) {
    eng::log_warning("Сохранение: прогресс {} {} не число, сброшен в 0", what, index);
    return 0;
  }
  // Without a cap in the table only the lower bound holds.
  float hi = std::isfinite(cap) && cap > 0 ? cap : std::max(value, 0.0f);
  // With a cap of 100, a saved 130 becomes 100 and -5 becomes 0. With a cap of 0, the upper bound
  // is the value itself and 130 stays.
  float out = std::clamp(value, 0.0f, hi);
  if (out != value) eng::log_warning("Сохранение: прогресс {} {} = {} вне 0..{}, взят {}", what, index, value, hi, out);
  return out;
}

// How many refused saved games are kept beside the stored settings.
constexpr size_t kKeptRefusedSaves = 5;

// A refused saved game is never thrown away unread: its "Save" and "Save2" texts are written
// beside the stored settings as save-rejected-<unix time>-<n>.json (the newest few kept), and
// the log names the file.
void keepRefusedSave(const std::string& save, const std::string* check, const char* reason) {
  namespace fs = std::filesystem;
  const fs::path dir = eng::prefs().path().empty() ? fs::path() : eng::prefs().path().parent_path();
  if (dir.empty()) return;  // a store in memory only (tests, tools)
  std::string text = "{\n \"reason\": ";
  eng::json_text::append_string(text, reason);
  text += ",\n \"Save\": ";
  eng::json_text::append_string(text, save);
  if (check) {
    text += ",\n \"Save2\": ";
    eng::json_text::append_string(text, *check);
  }
  text += "\n}\n";
  // Names sort by time, then by their number: within one second the next number follows the
  // highest one there, so the newest copy always sorts last.
  std::vector<std::pair<std::pair<long long, long long>, fs::path>> kept;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(dir, ec)) {
    const std::string name = e.path().filename().string();
    long long t = 0, n = 0;
    if (name.starts_with("save-rejected-") && name.ends_with(".json") &&
        std::sscanf(name.c_str(), "save-rejected-%lld-%lld.json", &t, &n) == 2)
      kept.push_back({{t, n}, e.path()});
  }
  std::sort(kept.begin(), kept.end());
  const long long now = std::time(nullptr);
  long long number = 1;
  for (auto& [key, path] : kept)
    if (key.first == now) number = std::max(number, key.second + 1);
  const fs::path file = dir / ("save-rejected-" + std::to_string(now) + "-" + std::to_string(number) + ".json");
  // A failed write returns before the pruning below, so the older copies are not deleted for a new
  // one that does not exist.
  if (!eng::write_file_atomically(file, text, 0600)) {
    eng::log_error("Сохранение ({}) не принято и не сохранено в стороне: {}", reason, std::strerror(errno));
    return;
  }
  eng::log_error("Сохранение ({}) не принято, начата новая игра; оно сохранено в {}", reason, file.string());
  kept.push_back({{now, number}, file});
  // The list is sorted and the new file is last, so the removal starts with the oldest. With seven
  // entries, 0 and 1 go and five stay.
  for (size_t i = 0; i + kKeptRefusedSaves < kept.size(); ++i) fs::remove(kept[i].second, ec);
}

// True when `check` reads back, under `salt`, as a check number: a check text that does not
// was written under another check constant.
bool checkTextUnderSalt(const std::string& check, uint16_t salt) {
  const std::string plain = Data_manager::EncodeDecrypt(check, salt);
  // The longest 32-bit number, -2147483648, has 11 characters, so a longer text cannot be a check
  // number.
  if (plain.empty() || plain.size() > 11) return false;
  for (size_t i = 0; i < plain.size(); ++i)
    if (!(std::isdigit(static_cast<unsigned char>(plain[i])) || (i == 0 && plain[i] == '-' && plain.size() > 1)))
      return false;
  return true;
}

eng::Routine clear_tutor_later() {
  co_await eng::wait_real_seconds(3.0f);
  // The instance is looked up again after the wait, since it may have changed or gone in those
  // three seconds.
  if (AppLovinBase::Instance) AppLovinBase::Instance->isTutor = false;
}

}  // namespace

// ---------------- life ----------------

Data_manager::Data_manager() : salt(loadSalt()) {
  // Passes each bank change on to the UI hooks, so that UI code such as CheckAvaibleMoney can
  // react without knowing this class.
  bankToUi_ = onBankUpdate.connect([] { UiKitHooks::onBankChanged().raise(); });
}

Data_manager::~Data_manager() {
  // LoadJson creates and destroys a second Data_manager for parsing. Without this comparison, the
  // end of that temporary one would clear the pointer to the live one.
  if (Instance == this) Instance = nullptr;
  if (clock_ && &game_clock() == clock_.get()) install_game_clock(nullptr);
}

void Data_manager::awake() {
  if (const ContentPack* pack = ContentPack::installed()) pack->apply(*this);
}

void Data_manager::on_destroy() {
  if (Instance == this) Instance = nullptr;
  // The global clock has to be uninstalled before clock_ is freed, or game_clock() would be left
  // referring to a destroyed object.
  if (clock_ && &game_clock() == clock_.get()) install_game_clock(nullptr);
  clock_.reset();
}

void Data_manager::keepAcrossScenes() {
  if (!is_active_and_enabled()) return;  // not on a live scene object (tests, tools)
  world().dont_destroy_on_load(&game_object());
  // Repeated calls reuse the same clock, and it is installed again only when another one has taken
  // its place.
  if (!clock_) clock_ = std::make_unique<Routine_game_clock>(*this);
  if (&game_clock() != clock_.get()) install_game_clock(clock_.get());
}

uint16_t Data_manager::loadSalt() {
  const auto file = eng::paths::content_dir() / "save_check.json";
  eng::outside::FileText read = eng::outside::read_file(file, eng::outside::kMaxContentBytes, "Content file");
  if (read.status == eng::outside::FileText::Status::missing) return kDefaultSalt;
  auto j = eng::saved::parse(read.text);
  uint16_t key = 0;
  // A key of 0 is refused because XOR with 0 would store the check number in plain digits. A
  // missing file is normal and takes the default without a log entry; a file that is there but
  // unusable is logged.
  if (!j || !j->is_object() || !j->contains("salt") || !eng::saved::read((*j)["salt"], key) || key == 0) {
    eng::log_error("{}: ожидался {{\"salt\": 1..65535}}, взят ключ по умолчанию", file.string());
    return kDefaultSalt;
  }
  // The check text is digits and a minus sign XORed with the key; none may land on a surrogate
  // (not storable as text) or a control character.
  for (char16_t c : std::u16string(u"-0123456789")) {
    // For example, key 0x20 turns '0' (0x30) into 0x10, a control character, and key 0xD810 turns
    // it into 0xD820, a surrogate; both keys are refused.
    char16_t x = char16_t(c ^ key);
    if ((x >= 0xD800 && x <= 0xDFFF) || x < 0x20) {
      eng::log_error("{}: ключ {} не годится для текста проверки, взят ключ по умолчанию", file.string(), key);
      return kDefaultSalt;
    }
  }
  return key;
}

// ---------------- queries ----------------

Train_data_sm* Data_manager::GetTrain(int32_t id) {
  // -1 asks for the player's current locomotive, and if none is set either, for the one with id 0.
  // The result points into Trains, so it must not be kept across a change of that list's size; it
  // is null when no entry has the id.
  if (id == -1) id = Player.id_data;
  if (id == -1) id = 0;
  for (auto& t : Trains)
    if (t.id_data == id) return &t;
  return nullptr;
}

bool Data_manager::isPaintExecute() const {
  auto same = [](const eng::Color& a, const eng::Color& b) {
    // Compares the squared distance over all four channels, so colours less than about 0.00001
    // apart count as the same and rounding in a saved colour does not look like new paint.
    float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 9.9999994e-11f;
  };
  return std::any_of(Trains.begin(), Trains.end(), [&](const Train_data_sm& t) {
    return !same(t.ColorBody, t.ColorBodyStandart) || !same(t.ColorSmoke, t.ColorSmokeStandart);
  });
}

int Data_manager::getCountStantionInRegion(int32_t region) const {
  int count = int(std::count_if(Stantions.begin(), Stantions.end(),
                                [&](const Stantion_data_sm& s) { return s.region == region; }));
  eng::log_info("В регионе {} станций", count);
  return count;
}

float Data_manager::getRegionProgress(int32_t region) {
  float sum = 0;
  int count = 0;
  for (auto& s : Stantions) {
    if (s.region != region) continue;
    // One NaN would turn the whole mean into NaN. The station is set to 0 and left out of this
    // mean, but counts as 0 in the next: 40, 80 and NaN give 60 now and 40 on the next call.
    if (std::isnan(s.progress)) {
      eng::log_error("{} прогресс NAN!", s.name);
      s.progress = 0;
      continue;
    }
    sum += s.progress;
    ++count;
  }
  // -1 means that the region has no station to average; its stored progress is then left
  // unchanged.
  if (count == 0) return -1;
  float mean = sum / float(count);
  // The mean is also stored in the region, where OpenNextRegion reads it, so the progress has to
  // be refreshed here before that call can see new station results.
  if (in_list(region, Regions.size())) Regions[size_t(region)].progress = mean;
  else eng::log_error("Регион {} вне списка регионов", region);
  return mean;
}

void Data_manager::OpenNextRegion() {
  // Each region waits for the one before it in this list, and the first waits for region 0: region
  // 2 needs 0, 0 needs 2, 6 needs 0 and 3 needs 6. The numbers are positions in Regions, so
  // reordering that table changes the chain.
  static constexpr int32_t kOrder[] = {2, 0, 6, 3};
  for (size_t i = 0; i < std::size(kOrder); ++i) {
    const int32_t r = kOrder[i];
    const int32_t p = i == 0 ? 0 : kOrder[i - 1];
    if (!in_list(r, Regions.size()) || !in_list(p, Regions.size())) continue;
    Region_data_sm& region = Regions[size_t(r)];
    if (region.isActive || region.isOpenNextRegion) continue;
    const Region_data_sm& prev = Regions[size_t(p)];
    eng::log_info("{} {}", prev.NameRegion, prev.progress);
    // With a maximum of 100, the previous region needs more than 60; exactly 60 is not enough. The
    // return below limits a call to one opened region.
    if (prev.progress > 0.6f * Table.maxRegionProgress) {
      region.isActive = true;
      region.isOpenNextRegion = true;
      eng::Json params = eng::Json::object();
      params["region_id"] = r;
      eng::analytics().report_event("Open_region", params);
      return;
    }
  }
}

void Data_manager::openTrain(int32_t id) {
  for (auto& t : Trains)
    if (t.id_data == id) t.isOpen = true;
  onTrainAvaibleUpdate.raise(id);
}

namespace {
// Sorts pointers rather than the trains themselves, because merge matches saved trains by their
// position in Trains. Trains with the same sorting_id keep their table order.
std::vector<const Train_data_sm*> by_sorting_id(const std::vector<Train_data_sm>& trains) {
  std::vector<const Train_data_sm*> order;
  order.reserve(trains.size());
  for (auto& t : trains) order.push_back(&t);
  std::stable_sort(order.begin(), order.end(),
                   [](const Train_data_sm* a, const Train_data_sm* b) { return a->sorting_id < b->sorting_id; });
  return order;
}
}  // namespace

int32_t Data_manager::getNextTrain() const {
  for (const Train_data_sm* t : by_sorting_id(Trains))
    if (!t->isOpen && !t->isDonut) return t->id_data;
  return -1;
}

bool Data_manager::isAvaibleOpenNextTrain() const {
  auto order = by_sorting_id(Trains);
  if (order.empty()) return false;
  const Train_data_sm* last = nullptr;
  for (const Train_data_sm* t : order)
    if (t->isOpen && !t->isDonut) last = t;
  // With no ordinary locomotive open, the first in sorting order decides. Otherwise it is the last
  // open one that is not isDonut, and the next may open once that one has no upgrade left.
  if (!last) last = order.front();
  return !last->isUpgradeAvaible();
}

// ---------------- the live locomotive ----------------

void Data_manager::setTrain(Live_train* train) {
  train_ = train;
  // The life token outlives the locomotive and tells Train() whether it still exists, so train_ is
  // never handed out after its object is gone.
  trainAlive_ = train ? train->live_object().life_token() : nullptr;
  if (train) loadTrain();
}

TransferData* Data_manager::transferRecord() const {
  return transferData ? transferData.get() : TransferData::Instance;
}

Live_train* Data_manager::Train() const { return trainAlive_ && *trainAlive_ ? train_ : nullptr; }

void Data_manager::loadTrain() {
  Live_train* t = Train();
  if (!t) return;
  if (t->live_id_data() != Player.id_data) {
    eng::log_info("Параметры поезда НЕ загружены. Так как сохраненный поезд и текущий не совпадают");
    return;
  }
  TransferData* td = transferRecord();
  const size_t wheels = t->live_wheel_count();
  // The player's part states are used when this is not a restart and the wheel counts agree.
  // Otherwise the transfer record is tried, and it must be for the same locomotive with as many
  // wheels. If that fails too, the locomotive keeps the state it has.
  if (!(td && td->isLoadRestart) && wheels == Player.wheels.wheels.size()) {
    t->load_parts(Player.engine, Player.wheels, Player.water, Player.filter, Player.fuel, Player.sand);
    return;
  }
  if (td && td->train_save && td->saved_id_train == t->live_id_data() && wheels == td->wheels.wheels.size())
    t->load_parts(td->engine, td->wheels, td->water, td->filter, td->fuel, td->sand);
}

// ---------------- tutorial, cloud, memory ----------------

void Data_manager::setTutorialState(bool act) {
  _isTutorial = act;
  if (AppLovinBase::Instance) AppLovinBase::Instance->isTutor = act;
  if (!act) {
    eng::log_info("Событие о завершении тутора");
    // LoadJson may have put off the cloud sign-in until this event, so ending the tutorial can
    // start InitLoadCloud.
    onTutorialDone.raise();
  }
}

void Data_manager::InitLoadCloud() {
  GPGSManager::Initialize(true);
  // The callbacks may arrive after this object is destroyed, so they hold a handle and check it
  // each time instead of using this.
  eng::Handle<Data_manager> self(this);
  GPGSManager::Auth(
      [self](bool success, bool sameAccount) {
        Data_manager* dm = self.get();
        if (!dm) return;
        dm->onGPAuth.raise();
        // A known account whose cloud save was already taken skips the save picker. This and the
        // other endings raise onGPLoadedData, directly or through LoadJson, so that listeners
        // waiting for the cloud step can go on.
        if (!success || (sameAccount && dm->Player.isCloudLoad)) {
          dm->onGPLoadedData.raise();
          return;
        }
        eng::log_info("GPGS: Авторизация {} загрузка уже была {} старый аккаунт {}", success, dm->Player.isCloudLoad,
                      sameAccount);
        GPGSManager::ShowSavesUI(
            [self](GPGSManager::Status status, std::vector<uint8_t> bytes) {
              Data_manager* dm = self.get();
              if (!dm) return;
              if (status != GPGSManager::Status::Success || bytes.empty()) {
                dm->onGPLoadedData.raise();
                return;
              }
              std::string text(bytes.begin(), bytes.end());
              if (dm->isLoad) {
                dm->LoadJson(text);
              } else {
                // A cloud save that arrives before the local load is held until onLoadDone;
                // otherwise the local load would find isLoad set and be refused.
                dm->cloudAfterLoad_ = dm->onLoadDone.connect([self, text] {
                  Data_manager* dm = self.get();
                  if (!dm) return;
                  // Disconnects first because LoadJson raises onLoadDone again, which would call
                  // this handler once more and load without end.
                  dm->cloudAfterLoad_.disconnect();
                  dm->LoadJson(text);
                });
              }
            },
            [self] {
              Data_manager* dm = self.get();
              if (!dm) return;
              eng::log_info("GPGS: была создана новая игра");
              dm->Player.isCloudLoad = true;
              dm->Player.Accaunt = GPGSManager::UserId;
              dm->onGPLoadedData.raise();
            },
            true);
      },
      Player.Accaunt);
}

void Data_manager::lowMemoryCallBack() {
  eng::Json params = eng::Json::object();
  params["scene"] = eng::World::current() ? eng::world().active_scene_name() : std::string();
  eng::analytics().report_event("low_memory", params);
  eng::log_info("Выгрузили ненужное изза нехватки памяти");
  // The renderer keeps only what the open scenes draw; there is no separate asset cache to drop.
}

// ---------------- check text ----------------

int32_t Data_manager::textHash(const std::string& text) {
  // FNV-1a over UTF-16 units, in unsigned arithmetic so that overflow wraps. Stored check texts
  // depend on it: a change to the constants or to the unit walk would make existing saves fail the
  // comparison in LoadJson.
  uint32_t h = 2166136261u;
  for_each_utf16_unit(text, [&](char16_t u) {
    h ^= uint32_t(u);
    h *= 16777619u;
  });
  return static_cast<int32_t>(h);
}

std::string Data_manager::EncodeDecrypt(const std::string& text, uint16_t key) {
  // One function serves both directions, because XOR with the same key undoes itself.
  std::u16string units;
  units.reserve(text.size());
  for_each_utf16_unit(text, [&](char16_t u) { units.push_back(TopSecret(u, key)); });
  return utf16_to_utf8(units);
}

std::string Data_manager::checkText(const std::string& saveText) const {
  return EncodeDecrypt(std::to_string(textHash(saveText)), salt);
}

// ---------------- save ----------------

namespace {

// How many listeners an event has, as the saved game shows it.
struct Listeners {
  uint64_t listeners = 0;
  RH_SAVED_FIELDS(listeners)
};

}  // namespace

void Data_manager::SaveJson(bool sendCloud) {
  // Before a load, the state holds design values, and saving them would overwrite the player's
  // stored game.
  if (!isLoad) return;
  eng::log_info("Сохранение данных");
  TransferData* td = transferRecord();
  if (Live_train* t = Train()) {
    // Without a live locomotive this block is skipped, and the part states last stored in Player
    // are saved again.
    Player.id_data = t->live_id_data();
    t->save_parts(Player.engine, Player.wheels, Player.water, Player.filter, Player.fuel, Player.sand);
    if (td) {
      td->TrainCars = t->save_cars();
      td->train_save = true;
    }
  }
  // Brings the fields that are written up to date before to_text reads them; loading does the
  // opposite with unpack_dates and copy_plain_to_masked.
  Player.pack_dates();
  Player.copy_masked_to_plain();
  // Comes after save_cars above, so the record embedded in the save already has the current cars.
  if (td) transferDataString = td->toJson();

  // After the game state, the listeners the scenes bind to the two events; nothing reads them
  // back.
  json = eng::saved::to_text(*this, [&](auto&& member) {
    member("onBankUpdate", Listeners{onBankUpdate.handler_count()});
    member("onTrainAvaibleUpdate", Listeners{onTrainAvaibleUpdate.handler_count()});
  });

  if (GooglePlayServices && !_isTutorial && sendCloud && GPGSManager::IsAuthenticated())
    GPGSManager::WriteSaveData(std::vector<uint8_t>(json.begin(), json.end()));

  // Both keys reach the disk in the same flush.
  eng::prefs().set_string(kCheckKey, checkText(json));
  // This must be the very text that was hashed for the check; changing json between the two calls
  // would make the next load refuse the save.
  eng::prefs().set_string(kSaveKey, json);
  eng::prefs().flush();
}

// ---------------- load ----------------

namespace {

// The members of a saved game that loading takes; the rest are passed over while parsing, so
// the designers' data in a save costs no time to load.
bool taken_member(std::string_view top) {
  static constexpr std::string_view taken[]{"transferDataString", "Player",  "Employers", "Crew",
                                              "Stantions",          "Regions", "Trains"};
  return std::find(std::begin(taken), std::end(taken), top) != std::end(taken);
}
bool taken_field(std::string_view top, std::string_view field) {
  // A new saved field of a listed type needs its name here as well as in the type's setParams, or
  // loading passes over it.
  static constexpr std::string_view train[]{"wheelsLevel", "engineLevel", "filterLevel", "waterLevel", "sandLevel",
                                              "fuelLevel",   "isOpen",      "ColorBody",   "ColorSmoke"};
  if (top == "Trains") return std::find(std::begin(train), std::end(train), field) != std::end(train);
  if (top == "Stantions") return field == "progress";
  if (top == "Regions") return field == "progress" || field == "isOpenNextRegion" || field == "isActive";
  if (top == "Employers") return field == "reputation";
  return true;
}

}  // namespace

bool Data_manager::parseSave(const std::string& text, Data_manager& out) {
  std::string top;
  eng::saved::KeyFilter filter = [&top](int depth, std::string_view key) {
    // Depth 1 is a top-level key, remembered for the deeper calls. A list takes up depth 2, so the
    // members of its entries arrive at depth 3: "Trains" then "isOpen" is kept, while a train's
    // name is passed over.
    if (depth == 1) {
      top = key;
      return taken_member(top);
    }
    if (depth == 3) return taken_field(top, key);  // members of a list entry
    return true;
  };
  return eng::saved::from_text(text, out, filter);
}

void Data_manager::validatePlayer() {
  // Non-finite balances are handled before the negative ones, since NaN < 0 is false and would
  // slip past the second check.
  if (!std::isfinite(Player.silver) || !std::isfinite(Player.gold)) {
    eng::log_warning("Сохранение: баланс не число, сброшен в 0");
    if (!std::isfinite(Player.silver)) Player.silver = 0;
    if (!std::isfinite(Player.gold)) Player.gold = 0;
  }
  // The design player's balances are never negative (the content check refuses them); nor
  // are a saved player's.
  for (float* balance : {&Player.silver, &Player.gold})
    if (*balance < 0) {
      eng::log_warning("Сохранение: отрицательный баланс {} сброшен в 0", *balance);
      *balance = 0;
    }
  // With an empty Trains table every id would look unknown, so the check is skipped. An unknown id
  // becomes -1, which GetTrain reads as locomotive 0.
  if (Player.id_data != -1 && !Trains.empty() &&
      std::none_of(Trains.begin(), Trains.end(), [&](const Train_data_sm& t) { return t.id_data == Player.id_data; })) {
    eng::log_warning("Сохранение: нет локомотива {}, состояние деталей не применяется", Player.id_data);
    Player.id_data = -1;
  }
  constexpr size_t kMaxWheels = 64;
  if (Player.wheels.wheels.size() > kMaxWheels) {
    eng::log_warning("Сохранение: {} колёс, оставлено {}", Player.wheels.wheels.size(), kMaxWheels);
    Player.wheels.wheels.resize(kMaxWheels);
  }
  // A streak's day: 0 (broken) up to the calendar's length.
  const int32_t days = int32_t(Garage_settings::get().calendar.size());
  // With a calendar of 7 days, a saved 9 becomes 7 and -2 becomes 0. With an empty calendar there
  // is no upper limit and only a negative day is corrected.
  if (Player.CurrentDay < 0 || (days > 0 && Player.CurrentDay > days)) {
    int32_t fixed = std::clamp(Player.CurrentDay, 0, days > 0 ? days : std::max(0, Player.CurrentDay));
    eng::log_warning("Сохранение: день {} исправлен на {}", Player.CurrentDay, fixed);
    Player.CurrentDay = fixed;
  }
  Player.MusicVolume = std::clamp(Player.MusicVolume, 0.0f, 1.0f);
  Player.SoundVolume = std::clamp(Player.SoundVolume, 0.0f, 1.0f);
}

void Data_manager::merge(Data_manager& saved) {
  // Player is replaced whole, while the lists below take selected fields by position, up to the
  // shorter length. Entries added at the end of a table keep their design values, but moving
  // entries around would give a player's progress to the wrong ones.
  Player = saved.Player;
  Player.unpack_dates();
  validatePlayer();

  for (size_t i = 0; i < std::min(Employers.size(), saved.Employers.size()); ++i)
    Employers[i].setParams(saved.Employers[i].reputation);

  for (size_t i = 0; i < std::min(Stantions.size(), saved.Stantions.size()); ++i) {
    Stantions[i].setParams(saved.Stantions[i]);
    Stantions[i].progress = checked_progress(Stantions[i].progress, Table.maxStantionProgress, "станции", i);
  }

  for (size_t i = 0; i < std::min(Regions.size(), saved.Regions.size()); ++i) {
    Regions[i].setParams(saved.Regions[i]);
    Regions[i].progress = checked_progress(Regions[i].progress, Table.maxRegionProgress, "региона", i);
  }

  for (size_t i = 0; i < std::min(Trains.size(), saved.Trains.size()); ++i) {
    Train_data_sm& t = Trains[i];
    t.setParams(saved.Trains[i]);
    auto clamp_level = [&](int32_t& level, size_t records, const char* part) {
      // Levels index the part tables: with 5 engine records the highest level is 4, so a saved 7
      // becomes 4. An empty table allows just 0.
      int32_t hi = records > 0 ? int32_t(records) - 1 : 0;
      int32_t fixed = std::clamp(level, 0, hi);
      if (fixed != level) {
        eng::log_warning("Сохранение: уровень {} локомотива {} = {} вне 0..{}, взят {}", part, t.id_data, level, hi, fixed);
        level = fixed;
      }
    };
    clamp_level(t.engineLevel, t.engine.size(), "engine");
    clamp_level(t.wheelsLevel, t.wheels.size(), "wheels");
    clamp_level(t.filterLevel, t.filter.size(), "filter");
    clamp_level(t.waterLevel, t.water.size(), "water");
    clamp_level(t.sandLevel, t.sand.size(), "sand");
    clamp_level(t.fuelLevel, t.fuel.size(), "fuel");
  }

  Crew.setParams(&saved.Crew);

  TransferData* td = transferRecord();
  if (td && !saved.transferDataString.empty() && !td->fromJson(saved.transferDataString, this))
    eng::log_warning("Сохранение: запись передачи между сценами не прочитана, оставлена как была");
}

bool Data_manager::LoadJson(const std::string& CloudJson) {
  // Our saved-text encoding is locale-independent: nothing to switch for number formatting.
  if (!authTry_.connected()) authTry_ = onGPAuth.connect([this] { _isAuthTry = true; });
  // LoadJson can run again for a cloud save, so the connected() checks keep a second listener from
  // being added.
  if (!cloudTry_.connected()) cloudTry_ = onGPLoadedData.connect([this] { _isCloudLoadTry = true; });
  _isTutorial = eng::prefs().get_int("tutorial_done", 0) == 0;
  if (eng::App* app = eng::App::current()) {
    app->set_vsync(false);
    app->set_target_frame_rate(90);
  }

  const bool cloud = !CloudJson.empty();
  // The saved game is read into a temporary game state first; the live one changes only once
  // the text has been read whole.
  auto parsed = std::make_unique<Data_manager>();
  // A saved player record that is missing or of the wrong kind leaves the new player's values.
  if (const ContentPack* pack = ContentPack::installed()) parsed->Player = pack->Player;
  bool have = false;
  if (cloud) {
    // An unreadable cloud save returns before merge, so the game in progress stays as it is.
    if (!parseSave(CloudJson, *parsed)) {
      eng::log_error("GPGS: облачное сохранение не читается, остаётся локальная игра");
      onGPLoadedData.raise();
      return false;
    }
    have = true;
  } else {
    // The local save is loaded once; reading it again would throw away what has been played since.
    if (isLoad) return false;
    std::string text = eng::prefs().get_string(kSaveKey, "");
    if (eng::prefs().has(kCheckKey)) {
      std::string stored = eng::prefs().get_string(kCheckKey, "");
      std::string computed = checkText(text);
      if (stored != computed) {
        eng::log_info("Читерить не хорошо: {} {}", stored, computed);
        if (!checkTextUnderSalt(stored, salt))
          eng::log_error("Сохранение: текст проверки записан с другим ключом проверки (изменён salt в save_check.json?): "
                         "сохранение игрока сброшено");
        keepRefusedSave(text, &stored, "текст проверки не совпадает");
        eng::prefs().set_int("tutorial_done", 1);
        eng::prefs().flush();
        text.clear();
      }
    } else {
      // With neither key stored this is a first start and nothing is reported. A save without its
      // check text is refused and kept aside.
      if (eng::prefs().has(kSaveKey)) {
        eng::log_error("Сохранение: нет текста проверки \"{}\"", kCheckKey);
        keepRefusedSave(text, nullptr, "нет текста проверки");
      }
      text.clear();
    }
    if (!text.empty()) {
      have = parseSave(text, *parsed);
      if (!have) {
        eng::log_error("Сохранение не читается, начата новая игра");
        const std::string stored = eng::prefs().get_string(kCheckKey, "");
        keepRefusedSave(text, &stored, "текст не читается");
      }
    }
  }

  TransferData* td = transferRecord();
  if (have) {
    merge(*parsed);
    // The tutorial was begun but not finished in an earlier run. It counts as done, and the player
    // continues in the menu.
    if (_isTutorial && eng::prefs().get_int("tutorial_slide", 0) > 0) {
      eng::log_info("Сброс");
      eng::prefs().set_int("tutorial_done", 1);
      eng::prefs().flush();
      _isTutorial = false;
      // Routines need an active object; without one the flag is cleared at once instead of after
      // the delay.
      if (is_active_and_enabled()) start_routine(clear_tutor_later());
      else if (AppLovinBase::Instance) AppLovinBase::Instance->isTutor = false;
      Player.copy_plain_to_masked();
      Player.scene = "Menu";
      if (td) td->scene = "Menu";
      eng::log_info("Сброс");
    }
  }
  parsed.reset();

  if (GooglePlayServices) {
    if (_isTutorial) {
      eng::log_info("GPGS: Записали загрузку данных с облака на окончание тутора");
      onGPLoadedData.raise();
      cloudOnTutorialDone_ = onTutorialDone.connect([this] {
        // Disconnected so that a later end of the tutorial does not start the cloud sign-in again.
        cloudOnTutorialDone_.disconnect();
        InitLoadCloud();
      });
    } else if (!cloud && !GPGSManager::IsAuthenticated()) {
      // A cloud load must not come here, or taking a save from the picker could open the picker
      // again.
      InitLoadCloud();
    }
  }

  Player.normaliseBoosters();
  // SaveJson copies the masked values back over the plain ones, so without this step the next save
  // would write the balances from before the load.
  Player.copy_plain_to_masked();
  if (cloud) {
    // Set after merge, which replaced Player with the saved record and would have overwritten both
    // fields.
    Player.isCloudLoad = true;
    Player.Accaunt = GPGSManager::UserId;
    onGPLoadedData.raise();
  }
  // Set before the event, so that a listener of onLoadDone can already save. A new game gets here
  // too and returns true.
  isLoad = true;
  onLoadDone.raise();
  return true;
}

}  // namespace rh
