#include "game/BestFitGroup.h"

#include <algorithm>

#include "engine/core/log.h"

namespace rh {

void BestFitGroup::start() {
  if (!isStartCalculate) return;
  if (DelayStartCalculat > 0) start_routine(delayedCalc());
  else calc();
}

eng::Routine BestFitGroup::delayedCalc() {
  co_await eng::wait_real_seconds(DelayStartCalculat);
  calc();
}

void BestFitGroup::calc() {
  if (!texts.empty()) fit(texts);
}

void BestFitGroup::calc(std::vector<eng::Handle<eng::Text>> t_s) {
  texts = std::move(t_s);
  fit(texts);
}

void BestFitGroup::fit(const std::vector<eng::Handle<eng::Text>>& set) {
  for (auto& h : set) {
    eng::Text* t = h.get();
    if (!t) continue;
    // Laid out for its own rectangle at a scale of exactly 1 (canvas units).
    bool ok = false;
    int fitted = t->compute_best_fit(1.0f, &ok);
    int size = t->best_fit ? fitted : t->font_size;
    if (!ok) {
      eng::log_error("BestFitGroup: Не удалось сгенерировать подходящий размер");
      continue;
    }
    t->font_size = size;
    FontSize = std::min(FontSize, size);
  }
  // Nothing ever fitted: the group has no common size yet, and texts keep theirs.
  if (FontSize >= 1000) return;
  for (auto& h : set)
    if (eng::Text* t = h.get()) {
      t->best_fit = false;
      t->font_size = FontSize;
    }
}

}  // namespace rh
