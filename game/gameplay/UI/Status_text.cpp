#include "game/gameplay/UI/Status_text.h"

#include "engine/localization/localization.h"

namespace rh {

Status_pick status_pick(const std::vector<Stantion_ui_status_text>& rows, float value) {
  Status_pick out;
  if (rows.empty()) return out;
  out.color = rows[0].Color;
  const Stantion_ui_status_text* hit = nullptr;
  for (const auto& r : rows)
    if (float(r.MinPercent) >= value) hit = &r;
  if (hit) {
    out.color = hit->Color;
    out.text = hit->Text.empty() ? std::string() : eng::localization().text_or(hit->Text, hit->Text);
  }
  return out;
}

}  // namespace rh
