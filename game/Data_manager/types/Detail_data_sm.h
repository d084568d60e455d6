#pragma once
// Stats of a part with its icon, kind and price (kept and saved; nothing reads them yet). The
// locomotive's part record extends it.
#include "engine/core/saved_text.h"
#include "game/Data_manager/types/TrainStats_data_sm.h"

namespace rh {

struct Detail_data_sm : TrainStats_data_sm {
  eng::AssetRef icon;
  int32_t type = 0;
  float cost = 0;

  template <class V>
  void visit_fields(V&& v) {
    TrainStats_data_sm::visit_fields(v);
    v("icon", icon);
    v("type", type);
    v("cost", cost);
  }
  bool operator==(const Detail_data_sm&) const = default;
};

}  // namespace rh
