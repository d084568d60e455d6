/*
 * Turns a percentage into a status text and colour by searching a table of thresholds, and lists
 * the table faults that would upset that search.
 */
#include "game/gameplay/UI/Status_text.h"

#include "engine/localization/localization.h"

namespace rh {

Status_pick status_pick(const std::vector<Stantion_ui_status_text>& rows, float value) {
  Status_pick out;
  if (rows.empty()) return out;
  out.color = rows[0].Color;
  const Stantion_ui_status_text* hit = nullptr;
  // The last match wins, which in descending rows is the lowest threshold not below the value:
  // with 100, 60 and 30, a value of 45 takes the 60 row.
  for (const auto& r : rows)
    if (float(r.MinPercent) >= value) hit = &r;
  // A value above every threshold keeps the first row's colour and an empty text.
  if (hit) {
    out.color = hit->Color;
    out.text = hit->Text.empty() ? std::string() : eng::localization().text_or(hit->Text, hit->Text);
  }
  return out;
}

std::vector<std::string> status_table_problems(const std::vector<Stantion_ui_status_text>& rows,
                                               const std::string& name) {
  std::vector<std::string> out;
  if (rows.empty()) out.push_back(name + ": a status table needs one row at least");
  if (!rows.empty() && rows[0].MinPercent != 100)
    out.push_back(name + "[0].MinPercent: the first row is 100 (a value above it would get no status)");
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& r = rows[i];
    const std::string f = name + "[" + std::to_string(i) + "]";
    if (r.MinPercent < 0 || r.MinPercent > 100) out.push_back(f + ".MinPercent: 0 up to 100");
    // Equal thresholds are reported too, since the later row would always hide the earlier one.
    if (i > 0 && r.MinPercent >= rows[i - 1].MinPercent)
      out.push_back(f + ".MinPercent: rows in descending MinPercent (each below the one before)");
  }
  return out;
}

}  // namespace rh
