#pragma once
// Schedules the game's reminder notifications each time the component is created: asks for
// permission, registers the channel, cancels what was scheduled before and schedules one
// notification per message, at DelayHours plus a random 0..7 hours after today's midnight
// (a time already passed moves to the next day).
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/services/local_notifications.h"
#include "game/menu/PushMessage.h"

namespace rh {

class PushNotification : public eng::Component {
 public:
  using PushMessage = rh::PushMessage;

  std::string ChannelID;
  std::vector<PushMessage> messages;
  eng::NotificationChannel channel;

  // Term translation (tests); by default eng::localization(), a missing term being its own text.
  static inline std::function<std::string(const std::string& term)> Translate;
  // Wall clock and random source (tests inject them; default: the system clock, eng::random()).
  std::function<std::time_t()> Clock;
  eng::RandomSource* Random = nullptr;

  // ChannelID and messages from data/services/notifications.json.
  void LoadSettings();
  void Init();
  static std::string emojiReplace(std::string text);
  // Today's midnight (local time) of `now` + delay_hours + random_hours; the next day when
  // that has passed.
  static std::time_t FireTime(std::time_t now, int delay_hours, int random_hours);

  void start() override;

 private:
  eng::Routine PermissionRoutine();
};

}  // namespace rh
