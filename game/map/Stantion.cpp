/*
 * Runs the stations and regions of the map. A station caches its position and the rest scales of
 * its parts when it wakes, and Animation pulses the parts from those scales. Region::Init copies
 * the saved record into the region; setActive then switches its stations and the objects shown
 * with them, and calcProgress brings lock, overlay and percentage in line with isActive and
 * progress.
 */
#include "game/map/Stantion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "game/Data_manager/Data_manager.h"

namespace rh {

// --- Stantion ---

void Stantion::awake() {
  AllDistance = 0;
  refreshPosition();
  oldScale.clear();
  // An empty handle still gets an entry, so oldScale and transformForAmination share their
  // indexes.
  for (auto& t : transformForAmination) oldScale.push_back(t ? t->local_scale() : eng::Vec3{1, 1, 1});
}

void Stantion::on_destroy() {
  for (auto& p : pulses_)
    if (p) p->kill();
  pulses_.clear();
}

bool Stantion::inOpenRegion() const {
  const Region* r = region.get();
  return !r || r->isActive;
}

Stantion_data Stantion::GetStantion_Data() const {
  Stantion_data d;
  d.name = NameStantion;
  d.description = description;
  d.id = id;
  d.id_data = id_data;
  d.type = type;
  const Data_manager* dm = Data_manager::Instance;
  if (dm && id_data >= 0 && size_t(id_data) < dm->Stantions.size()) d.FabricName = dm->Stantions[size_t(id_data)].FabricName;
  return d;
}

void Stantion::Animation() {
  for (auto& p : pulses_)
    if (p) {
      p->restart();
      p->kill();
    }
  pulses_.clear();
  for (size_t i = 0; i < transformForAmination.size(); ++i) {
    eng::GameObject* part = transformForAmination[i].get();
    if (!part) continue;
    eng::Vec3 s0 = i < oldScale.size() ? oldScale[i] : part->local_scale();
    // Back to the rest scale first: a pulse started during another would otherwise begin from a
    // shrunken part. With AminPercentScale 0.5 a part of scale 1 goes to 0.5 and back to 1.
    part->set_local_scale(s0);
    auto seq = std::static_pointer_cast<eng::Sequence>(eng::tween::sequence());
    seq->append(eng::tween::scale(part, s0 * AminPercentScale, Duration));
    seq->append(eng::tween::scale(part, s0, Duration));
    seq->add_target(part);
    pulses_.push_back(seq);
  }
}

// --- Region ---

eng::Color lerpColor8(eng::Color a, eng::Color b, float t) {
  t = std::clamp(std::isnan(t) ? 0.0f : t, 0.0f, 1.0f);
  auto ch = [t](float x, float y) {
    float x8 = std::round(std::clamp(x, 0.0f, 1.0f) * 255.0f), y8 = std::round(std::clamp(y, 0.0f, 1.0f) * 255.0f);
    // Going from 0 to 1 at t = 0.5 gives 127.5, cut to 127, so the channel becomes 127/255.
    return std::trunc(x8 + (y8 - x8) * t) / 255.0f;
  };
  return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), ch(a.a, b.a)};
}

void Region::Init(Data_manager& dm) {
  data = &dm;
  getDataFromBase();
  // getDataFromBase returns before setActive when the region has no record; this call then shows
  // the scene's own values.
  calcProgress();
}

void Region::getDataFromBase() {
  Data_manager* dm = data.get();
  if (id_data < 0 || !dm) return;
  if (size_t(id_data) >= dm->Regions.size()) {
    eng::log_warning("Регион {}: записи {} нет, остаются значения сцены", game_object().name(), id_data);
    return;
  }
  Region_data_sm& r = dm->Regions[size_t(id_data)];
  NameRegion = r.getName();
  type = r.type;
  progress = dm->getRegionProgress(id_data);
  max_height = r.max_height;
  Barrier_percents = r.Barrier_percents;
  temereature = r.temereature;
  WeatherSettings = r.WeatherSettings;
  // Comes last because setActive ends in calcProgress, which shows the progress read above.
  setActive(r.isActive);
}

void Region::setActive(bool active) {
  isActive = active;
  for (auto& s : stantions)
    if (s) s->game_object().set_active(active);
  for (auto& o : shownWith)
    if (o) o->set_active(active);
  calcProgress();
}

std::string Region::progressText(float p) {
  if (!std::isfinite(p)) p = 0;
  // Half to even at one decimal, on the decimal value the float shows (37.25 → 37.2).
  double tenths = double(p) * 10.0;
  double r = std::nearbyint(tenths);  // the default rounding mode: to nearest, ties to even
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f%%", r / 10.0);
  std::string s = buf;
  // A whole number loses its decimal: 40 gives "40.0%" and then "40%".
  if (s.find(".0%") != std::string::npos) s = s.substr(0, s.size() - 3) + "%";
  return s;
}

void Region::calcProgress() {
  eng::GameObject* lock = Locker.get();
  // The Locker is required: without it the overlay and the text stay as they are.
  if (!lock) return;
  lock->set_active(!isActive);
  // A locked region lies under the fog: its overlay would only be blended over twice.
  if (eng::GameObject* o = ProgressMaskGo.get()) o->set_active(isActive);
  if (auto* m = ProgressMaskMaterial.get()) {
    // Percent to share: 25 gives 0.25, values beyond 0..100 are held at the ends, and a non-finite
    // one counts as 0.
    float t = std::clamp(std::isfinite(progress) ? progress / 100.0f : 0.0f, 0.0f, 1.0f);
    m->color = {progress0.r + (progress100.r - progress0.r) * t, progress0.g + (progress100.g - progress0.g) * t,
                progress0.b + (progress100.b - progress0.b) * t, progress0.a + (progress100.a - progress0.a) * t};
  }
  if (auto* txt = percent.get()) txt->text = progressText(progress);
}

}  // namespace rh
