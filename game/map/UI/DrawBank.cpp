/*
 * Puts the player's balances into text widgets and fills a card with one employer's data. DrawBank
 * waits for the loaded data through TD_cheker, or takes Data_manager::Instance when there is no
 * checker, and publishes itself in Instance once its texts are filled. The texts don't follow the
 * balance, so code that changes it calls setValues again.
 */
#include "game/map/UI/DrawBank.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/Data_manager/Data_manager.h"
#include "game/inter_scene/TD_cheker.h"

namespace rh {

namespace {
// Drops the fraction toward zero, so 12.9 gives "12"; a non-finite value or one beyond 2e9 in size
// gives "0".
std::string whole(float v) {
  if (!std::isfinite(v) || std::fabs(v) > 2e9f) return "0";
  return std::to_string(int64_t(std::trunc(v)));
}
}  // namespace

// --- DrawBank ---

DrawBank* DrawBank::Instance = nullptr;

void DrawBank::start() {
  if (!TD_Cheker) TD_Cheker = world().find_object_of_type<TD_cheker>();
  if (TD_cheker* k = TD_Cheker.get()) loaded_ = k->whenLoaded([this](Data_manager& dm) { Init(dm); });
  else if (Data_manager::Instance) Init(*Data_manager::Instance);
}

void DrawBank::on_destroy() {
  loaded_.disconnect();
  // A newer DrawBank may already have taken Instance, and it must stay.
  if (Instance == this) Instance = nullptr;
}

void DrawBank::Init(Data_manager& dm) {
  data = &dm;
  setValues();
  Instance = this;
}

void DrawBank::setValues() {
  Data_manager* dm = data.get();
  if (!dm) return;
  if (auto* t = silver.get()) t->text = whole(float(dm->Player.safeSilver));
  if (auto* t = gold.get()) t->text = whole(float(dm->Player.safeGold));
  if (auto* t = blueprint.get()) t->text = std::to_string(int32_t(dm->Player.safeBlueprint));
}

// --- Employer_ui ---

void Employer_ui::start() {
  if (!data) data = world().find_object_of_type<Data_manager>();
}

// An id outside Employers hides the whole card, and a later valid id shows it again.
void Employer_ui::setIdEmployer(int id) {
  Data_manager* dm = data ? data.get() : Data_manager::Instance;
  if (!dm || id < 0 || size_t(id) >= dm->Employers.size()) {
    eng::log_info("id {} не существует", id);
    game_object().set_active(false);
    return;
  }
  const Employer_data_sm& e = dm->Employers[size_t(id)];
  if (auto* a = avatar.get()) a->sprite = e.icon.path;
  if (auto* t = em_name.get()) t->text = e.getName();
  if (auto* t = em_desc.get()) t->text = e.description;
  game_object().set_active(true);
}

}  // namespace rh
