/*
 * Fills and opens a message panel, and on ok hides it and puts the default title back; parts whose
 * handles are empty are skipped.
 */
#include "game/Alert.h"

#include "game/UiKitHooks.h"

namespace rh {

void Alert::AlertShow(const std::string& _desc, const std::string& _title) {
  if (auto* p = AlertPanel.get()) p->set_active(true);
  if (auto* t = desc.get()) t->text = _desc;
  if (auto* t = title.get()) t->text = _title;
}

void Alert::ok() {
  if (auto* p = AlertPanel.get()) p->set_active(false);
  if (auto* t = desc.get()) t->text.clear();
  if (auto* t = title.get())
    t->text = UiKitHooks::localize ? UiKitHooks::localize(kTitleTerm, "Внимание!") : std::string("Внимание!");
}

}  // namespace rh
