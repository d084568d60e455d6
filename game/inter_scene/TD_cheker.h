#pragma once
// The per-scene keeper of the two long-lived objects. Every scene that uses the game state
// holds one. When it wakes it settles exactly one hand-off record (a copy that has been through
// a scene change wins over a scene's default one; the long-lived Instance wins over both) and
// raises Init with it, then exactly one game state (a loaded copy wins over an unloaded one;
// Instance wins over both), makes it load the saved game when nothing is loaded yet, and raises
// isLoadedData with it. Both are kept across scene loads. Duplicates are destroyed 0.0001 s
// later; the object held in an Instance is never among them.
//
// A component that needs the game state calls whenLoaded() when it is created: at once when the
// keeper already holds one, else when isLoadedData is raised.
#include <functional>

#include "engine/core/event.h"
#include "engine/core/object.h"

namespace rh {

class Data_manager;
class TransferData;

class TD_cheker : public eng::Component {
 public:
  static TD_cheker* Instance;

  // Duplicates go this many game seconds after the keeper woke.
  static constexpr float kDuplicateDelay = 0.0001f;

  eng::Handle<TransferData> transferData;
  eng::Handle<Data_manager> data;

  eng::Event<TransferData&> Init;
  eng::Event<Data_manager&> isLoadedData;

  void awake() override;
  void on_destroy() override;

  // Runs `fn` with the game state now when the keeper holds one, else once isLoadedData is
  // raised (the returned connection is then live; keep it for as long as `fn` may run).
  eng::Connection whenLoaded(std::function<void(Data_manager&)> fn);

  // The settle steps (awake runs both).
  void settleTransferData();
  void settleDataManager();
};

}  // namespace rh
