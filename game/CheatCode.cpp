/*
 * Tracks how far a player has tapped through a fixed sequence of objects. start gives the objects
 * click hooks that call EnterNumCode, which compares each tap with the entry at cur_id and moves
 * on or resets. The last correct tap stores the key and runs Action.
 */
#include "game/CheatCode.h"

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/ui/events.h"
#include "game/Data_manager/Data_manager.h"

namespace rh {

void CheatCode::start() {
  for (const auto& h : code) {
    eng::GameObject* target = h.get();
    if (!target || target->get_component<eng::PointerHooks>()) continue;
    auto* hooks = target->add_component<eng::PointerHooks>();
    eng::Handle<CheatCode> self(this);
    hooks->click = [self, target](eng::PointerEventData&) {
      if (CheatCode* c = self.get()) c->EnterNumCode(target);
    };
  }
}

void CheatCode::EnterNumCode(eng::GameObject* object) {
  const int32_t n = static_cast<int32_t>(code.size());
  // An empty code has n = 0, so any call ends here and can never complete it.
  if (cur_id < 0 || cur_id >= n || code[size_t(cur_id)].get() != object) {
    eng::log_info("Кнопка не верна, сброс ввода");
    cur_id = 0;
    return;
  }
  if (cur_id + 1 < n) {
    eng::log_info("Кнопка верна");
    ++cur_id;
    return;
  }
  const std::string key = "cheat" + cheatName;
  // A stored code returns before Action, and cur_id stays on the last object.
  if (!isInfinityCode && eng::prefs().get_int(key, 0) != 0) return;
  eng::prefs().set_int(key, 1);
  eng::log_info("Код активирован");
  if (Action) Action();
  cur_id = 0;
}

void CheatCode::getMoney() {
  if (Data_manager* dm = Data_manager::Instance) dm->Player.addReward(50000, 9000, 60);
}

void CheatCode::openRegions() {
  Data_manager* dm = Data_manager::Instance;
  if (!dm || dm->Regions.empty()) return;
  dm->Regions.front().isActive = true;
}

}  // namespace rh
