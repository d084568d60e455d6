#pragma once
// Small null-safe helpers of the garage's components: texts, visibility, buttons and money
// formatting. Every reference a scene sets may be empty.
#include <string>

#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace rh::garage {

inline void set_text(const eng::Handle<eng::Text>& t, const std::string& s) {
  if (eng::Text* p = t.get()) p->text = s;
}
inline void show(const eng::Handle<eng::GameObject>& o, bool on) {
  if (eng::GameObject* p = o.get()) p->set_active(on);
}
inline bool shown(const eng::Handle<eng::GameObject>& o) {
  eng::GameObject* p = o.get();
  return p && p->active_self();
}
// Whole units, truncated toward zero (the money texts).
std::string whole(float v);
// `v` rounded half to even to one decimal place, with "%" ("69.9%", "70%").
std::string percent_one_decimal(float v);
// `v` rounded half to even to a whole number (a NaN or infinity gives 0).
long long round_even(double v);

}  // namespace rh::garage
