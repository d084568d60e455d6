#pragma once
// An event held by a copyable record (a crew member's progress hook, the perk events). Copying
// the record copies its data, never its listeners: the copy starts with none, and assigning a
// record keeps the listeners the target already had.
#include "engine/core/event.h"

namespace rh {

template <class... Args>
class Record_event : public eng::Event<Args...> {
 public:
  Record_event() = default;
  Record_event(const Record_event&) : eng::Event<Args...>() {}
  Record_event& operator=(const Record_event&) { return *this; }
  // Records compare by their data only.
  bool operator==(const Record_event&) const { return true; }
};

}  // namespace rh
