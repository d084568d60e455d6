#include "game/inter_scene/TD_cheker.h"

#include <algorithm>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/Data_manager/Data_manager.h"
#include "game/UiKitHooks.h"
#include "game/inter_scene/TransferData.h"

namespace rh {

TD_cheker* TD_cheker::Instance = nullptr;

namespace {

// Copies already sent to a delayed destroy; a keeper that wakes before they go passes them by.
std::vector<eng::Handle<eng::Object>>& doomed() {
  static std::vector<eng::Handle<eng::Object>> list;
  return list;
}

bool is_doomed(const eng::Component* c) {
  auto& list = doomed();
  std::erase_if(list, [](const eng::Handle<eng::Object>& h) { return !h; });
  const eng::Object* go = &c->game_object();
  return c->destroy_pending() || c->game_object().destroy_pending() ||
         std::any_of(list.begin(), list.end(), [&](const eng::Handle<eng::Object>& h) {
           return h.get() == c || h.get() == go;
         });
}

template <class T>
std::vector<T*> live_copies(eng::World& world) {
  auto all = world.find_objects_of_type<T>();
  std::erase_if(all, [](T* c) { return is_doomed(c); });
  return all;
}

// Destroys a duplicate a moment later: its whole object, unless that object also carries
// something that must stay (the keeper or a held Instance), in which case only the component.
void doom(eng::Component* c, const TD_cheker* keeper) {
  eng::GameObject& go = c->game_object();
  auto holds = [&](const eng::Component* keep) {
    if (!keep || keep == c) return false;
    for (const eng::GameObject* o = &keep->game_object(); o; o = o->parent())
      if (o == &go) return true;
    return false;
  };
  const bool shared = holds(keeper) || holds(Data_manager::Instance) || holds(TransferData::Instance);
  if (shared) {
    c->world().destroy(c, TD_cheker::kDuplicateDelay);
    doomed().emplace_back(static_cast<eng::Object*>(c));
  } else {
    c->world().destroy(&go, TD_cheker::kDuplicateDelay);
    doomed().emplace_back(static_cast<eng::Object*>(&go));
  }
}

// Picks the one copy of T the game keeps and returns it (T::Instance once there is one). The
// long-lived Instance wins, then the last copy in use, then (none in use) the last copy.
// Copies not in use other than the one taken go.
template <class T, class InUse>
T* settle(eng::World& world, const TD_cheker* keeper, InUse in_use) {
  auto copies = live_copies<T>(world);
  T* taken = nullptr;
  if (copies.size() == 1) {
    taken = copies.front();
  } else if (copies.size() > 1) {
    T* last_in_use = nullptr;
    for (T* c : copies)
      if (in_use(c)) last_in_use = c;
    if (std::find(copies.begin(), copies.end(), T::Instance) != copies.end()) taken = T::Instance;
    else taken = last_in_use ? last_in_use : copies.back();
    for (T* c : copies)
      if (c != taken && c != T::Instance && !in_use(c)) doom(c, keeper);
  }
  if (!T::Instance) T::Instance = taken;
  return T::Instance;
}

}  // namespace

void TD_cheker::awake() {
  Instance = this;
  settleTransferData();
  settleDataManager();
}

void TD_cheker::on_destroy() {
  if (Instance == this) Instance = nullptr;
}

void TD_cheker::settleTransferData() {
  // A copy that has been through a scene change is in use.
  TransferData* taken = settle<TransferData>(world(), this, [](const TransferData* c) { return !c->isDefault; });
  if (!taken) {
    eng::log_warning("TD_cheker: в сцене нет TransferData");
    return;
  }
  transferData = taken;
  if (taken->is_active_and_enabled()) world().dont_destroy_on_load(&taken->game_object());
  eng::log_info("TransferData DontDestroy");
  Init.raise(*taken);
}

void TD_cheker::settleDataManager() {
  // A copy that has loaded the saved game is in use.
  Data_manager* taken = settle<Data_manager>(world(), this, [](const Data_manager* c) { return c->isLoad; });
  if (!taken) {
    eng::log_info("На этом база как бы..усе");
    return;
  }
  data = taken;
  taken->transferData = transferData;
  UiKitHooks::connectGameState();
  if (!taken->isLoad) taken->LoadJson("");
  taken->keepAcrossScenes();
  isLoadedData.raise(*taken);
  UiKitHooks::onGameStateLoaded().raise();
}

eng::Connection TD_cheker::whenLoaded(std::function<void(Data_manager&)> fn) {
  if (!fn) return {};
  if (Data_manager* d = data.get()) {
    fn(*d);
    return {};
  }
  return isLoadedData.connect(std::move(fn));
}

}  // namespace rh
