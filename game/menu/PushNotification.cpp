/*
 * Turns the configured messages into scheduled local notifications. start() runs a routine that
 * waits for the permission answer, and only an Allowed status leads on to Init, which replaces
 * what was scheduled before with a fresh set. LoadSettings fills the ChannelID and messages that
 * Init reads, so it has to run before the permission is granted.
 */
#include "game/menu/PushNotification.h"

#include "engine/core/log.h"
#include "engine/core/saved_text.h"
#include "engine/core/wall_clock.h"
#include "engine/localization/localization.h"
#include "engine/services/service_settings.h"

namespace rh {

void PushNotification::LoadSettings() {
  eng::Json j = eng::services::load_settings("notifications.json");
  ChannelID = eng::services::setting_string(j, "ChannelID", ChannelID);
  // A missing or non-array "messages" keeps the current list, while an array replaces it, even an
  // empty one. An entry that can't be read is dropped without losing the others.
  if (auto it = j.find("messages"); it != j.end() && it->is_array()) {
    messages.clear();
    for (const auto& m : *it) {
      PushMessage msg;
      if (m.is_object() && eng::saved::from_json(m, msg)) messages.push_back(msg);
    }
  }
}

void PushNotification::start() { start_routine(PermissionRoutine()); }

eng::Routine PushNotification::PermissionRoutine() {
  auto request = eng::notifications().request_permission();
  while (request && request->status() == eng::NotificationPermission::RequestInProgress) co_await eng::next_frame();
  if (request && request->status() == eng::NotificationPermission::Allowed) Init();
}

std::string PushNotification::emojiReplace(std::string text) {
  static const std::pair<const char*, const char*> table[] = {
      {":locomotive:", "\U0001F682"}, {":cup:", "\U0001F3C6"},      {":gift:", "\U0001F381"},
      {":moneybag:", "\U0001F4B0"},   {":factory:", "\U0001F3ED"},  {":fire:", "\U0001F525"},
      {":mountain:", "\U0001F69E"},   {":desert:", "\U0001F3DC"},   {":cran:", "\U0001F3D7"},
  };
  for (const auto& [code, emoji] : table) {
    const std::string c = code, e = emoji;
    // The search goes on behind the inserted emoji, so replaced text isn't scanned again.
    for (size_t pos = text.find(c); pos != std::string::npos; pos = text.find(c, pos + e.size())) text.replace(pos, c.size(), e);
  }
  return text;
}

// With now at 15:00, a delay of 10 and a random 3 give 13:00, which has passed, so the result is
// 13:00 tomorrow. A delay of 24 and the same 3 give hour 27, which mktime turns into 03:00
// tomorrow.
std::time_t PushNotification::FireTime(std::time_t now, int delay_hours, int random_hours) {
  // Settings files may hold any number: a negative offset keeps only its hour of the day (the
  // next time that hour comes), and no reminder lies more than ten years ahead.
  constexpr long long kMaxHours = 10LL * 366 * 24;
  long long hours = static_cast<long long>(delay_hours) + random_hours;
  // C++ keeps the sign in %, hence the second step: -5 gives -5, then 19, so 19:00.
  if (hours < 0) hours = ((hours % 24) + 24) % 24;
  if (hours > kMaxHours) hours = kMaxHours;
  std::tm midnight{};
  localtime_r(&now, &midnight);
  midnight.tm_hour = 0;
  midnight.tm_min = 0;
  midnight.tm_sec = 0;
  std::tm at = midnight;
  at.tm_hour = static_cast<int>(hours);
  // -1 lets mktime work out summer time for the target day; the value copied from now could shift
  // the hour by one.
  at.tm_isdst = -1;
  std::time_t t = std::mktime(&at);
  if (t <= now) {
    at = midnight;
    at.tm_mday += 1;
    at.tm_hour = static_cast<int>(hours);
    at.tm_isdst = -1;
    t = std::mktime(&at);
  }
  return t;
}

void PushNotification::Init() {
  eng::log_info("Push: Railhaul");
  channel = eng::NotificationChannel{ChannelID, "Default Channel", "Generic notifications", 3, false, false, false, false, {}};
  auto& service = eng::notifications();
  service.register_channel(channel);
  // Without this, each start would add a second set of the same reminders.
  service.cancel_all();
  const std::time_t now = Clock ? Clock() : std::time_t(eng::wall_clock_unix_seconds());
  eng::RandomSource& rnd = Random ? *Random : eng::random();
  for (const auto& m : messages) {
    eng::LocalNotification n;
    // Emoji codes are replaced after translation, so translated texts may contain them too.
    n.title = emojiReplace(Translate ? Translate(m.Title) : eng::localization().text_or(m.Title, m.Title));
    n.text = emojiReplace(Translate ? Translate(m.Text) : eng::localization().text_or(m.Text, m.Text));
    n.small_icon = "icon_0";
    n.large_icon = "icon_1";
    n.style = "big_text";
    n.fire_time = FireTime(now, m.DelayHours, rnd.range(0, 8));
    n.intent_data = m.IntentData;
    n.channel_id = ChannelID;
    service.send(n);
    std::tm local{};
    localtime_r(&n.fire_time, &local);
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
    eng::log_info("Push:  {} intent {}", when, m.IntentData);
  }
}

}  // namespace rh
