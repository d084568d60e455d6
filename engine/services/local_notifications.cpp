#include "engine/services/local_notifications.h"

#include <limits>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/outside_file.h"
#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "engine/core/saved_text.h"
#include "engine/services/service_settings.h"

namespace eng {
namespace {

class FixedRequest : public PermissionRequest {
 public:
  explicit FixedRequest(NotificationPermission p) : p_(p) {}
  NotificationPermission status() const override { return p_; }

 private:
  NotificationPermission p_;
};

NotificationService* g_installed = nullptr;

}  // namespace

FileNotificationService::FileNotificationService(std::filesystem::path file) : file_(std::move(file)) { load(); }

FileNotificationService::~FileNotificationService() { flush(); }

void FileNotificationService::save() {
  if (dirty_) return;
  dirty_ = true;
  std::weak_ptr<bool> alive = alive_;
  main_thread().post([this, alive] {
    if (alive.lock()) flush();
  });
}

void FileNotificationService::flush() {
  if (!dirty_) return;
  dirty_ = false;
  write();
}

std::shared_ptr<PermissionRequest> FileNotificationService::request_permission() {
  return std::make_shared<FixedRequest>(permission_);
}

void FileNotificationService::register_channel(const NotificationChannel& channel) {
  for (auto& c : channels_)
    if (c.id == channel.id) {
      c = channel;
      save();
      return;
    }
  if (channels_.size() >= kMaxChannels) {
    log_warning("notifications: more than {} channels, \"{}\" refused", kMaxChannels, channel.id);
    return;
  }
  channels_.push_back(channel);
  save();
}

void FileNotificationService::cancel_all() {
  scheduled_.clear();
  save();
}

void FileNotificationService::send(const LocalNotification& n) {
  if (scheduled_.size() >= kMaxScheduled) {
    log_warning("notifications: {} reminders are scheduled already, one more refused", kMaxScheduled);
    return;
  }
  scheduled_.push_back(n);
  save();
}

std::vector<LocalNotification> FileNotificationService::take_due(std::time_t now) {
  std::vector<LocalNotification> due, keep;
  for (auto& n : scheduled_) (n.fire_time <= now ? due : keep).push_back(n);
  if (!due.empty()) {
    scheduled_.swap(keep);
    save();
  }
  return due;
}

void FileNotificationService::load() {
  outside::FileText read = outside::read_file(file_, outside::kMaxNotificationsBytes, "notifications:");
  if (read.status == outside::FileText::Status::missing) return;
  // Read in linear time: the file is the player's to edit.
  Json j = read.ok() ? saved::parse(read.text).value_or(Json()) : Json();
  if (!j.is_object()) {
    // Kept aside, not written over by the next schedule.
    std::filesystem::path aside;
    if (move_aside(file_, ".corrupt-", aside))
      log_warning("notifications: {} is not readable, moved aside as {}; starting with an empty schedule",
                  file_.string(), aside.string());
    else
      log_warning("notifications: {} is not readable, starting with an empty schedule", file_.string());
    return;
  }
  if (auto it = j.find("channels"); it != j.end() && it->is_array())
    for (const auto& c : *it) {
      if (!c.is_object()) continue;
      if (channels_.size() >= kMaxChannels) {
        log_warning("notifications: {} holds more than {} channels, the rest were left out", file_.string(), kMaxChannels);
        break;
      }
      NotificationChannel ch;
      ch.id = services::setting_string(c, "id");
      ch.name = services::setting_string(c, "name");
      ch.description = services::setting_string(c, "description");
      ch.importance = int(services::setting_integer(c, "importance", 3, 0, 5));
      channels_.push_back(ch);
    }
  if (auto it = j.find("scheduled"); it != j.end() && it->is_array())
    for (const auto& s : *it) {
      if (!s.is_object()) continue;
      if (scheduled_.size() >= kMaxScheduled) {
        log_warning("notifications: {} holds more than {} reminders, the rest were left out", file_.string(),
                    kMaxScheduled);
        break;
      }
      LocalNotification n;
      n.title = services::setting_string(s, "title");
      n.text = services::setting_string(s, "text");
      n.small_icon = services::setting_string(s, "small_icon");
      n.large_icon = services::setting_string(s, "large_icon");
      n.style = services::setting_string(s, "style");
      // Within ±2^53 s (the doubles JSON carries exactly); anything else is not a time, and a
      // reminder without one is dropped rather than fired at once.
      constexpr int64_t kFar = int64_t(1) << 53;
      constexpr int64_t kNoTime = std::numeric_limits<int64_t>::min();
      const int64_t when = services::setting_integer(s, "fire_time", kNoTime, -kFar, kFar);
      if (when == kNoTime) {
        log_warning("notifications: a scheduled reminder without a valid fire time in {} was dropped", file_.string());
        continue;
      }
      n.fire_time = std::time_t(when);
      n.intent_data = services::setting_string(s, "intent_data");
      n.channel_id = services::setting_string(s, "channel_id");
      scheduled_.push_back(n);
    }
}

void FileNotificationService::write() const {
  Json j = Json::object();
  j["channels"] = Json::array();
  for (const auto& c : channels_)
    j["channels"].push_back({{"id", c.id}, {"name", c.name}, {"description", c.description},
                             {"importance", c.importance}, {"bypass_dnd", c.can_bypass_dnd},
                             {"badge", c.can_show_badge}, {"lights", c.enable_lights},
                             {"vibration", c.enable_vibration}});
  j["scheduled"] = Json::array();
  for (const auto& n : scheduled_)
    j["scheduled"].push_back({{"title", n.title}, {"text", n.text}, {"small_icon", n.small_icon},
                              {"large_icon", n.large_icon}, {"style", n.style}, {"fire_time", int64_t(n.fire_time)},
                              {"intent_data", n.intent_data}, {"channel_id", n.channel_id}});
  if (!write_file_atomically(file_, j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n"))
    log_warning("notifications: cannot write {}", file_.string());
}

NotificationService& notifications() {
  if (g_installed) return *g_installed;
  static FileNotificationService standin(paths::data_dir() / "notifications.json");
  return standin;
}

void install_notifications(NotificationService* service) { g_installed = service; }

}  // namespace eng
