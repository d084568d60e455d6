/*
 * Keeps notification channels and reminders in memory and mirrors them to one JSON file. The
 * constructor loads that file; each later change to the two lists goes through save(), which posts
 * a flush() to the main thread, and flush() writes the whole state again. The reader helpers at
 * the top rest on one contract: a callback consumes exactly the value it was called for, or the
 * pull reader loses its place. No reminder fires by itself: the game has to poll take_due().
 */
#include "engine/services/local_notifications.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/outside_file.h"
#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "engine/core/saved_text.h"
#include "engine/services/service_settings.h"

namespace eng {
namespace {

// Holds the permission as it was when asked, so a later set_permission() shows only in new
// requests.
class FixedRequest : public PermissionRequest {
 public:
  explicit FixedRequest(NotificationPermission p) : p_(p) {}
  NotificationPermission status() const override { return p_; }

 private:
  NotificationPermission p_;
};

NotificationService* g_installed = nullptr;

// Calls `member(key)` for each member of the object at the reader, which must take the value;
// false (the value passed over) when there is no object there.
template <class F>
bool for_each_member(json_text::JsonReader& in, F&& member) {
  if (!in.enter_object()) {
    in.skip_value();
    return false;
  }
  bool first = true;
  std::string_view key;
  while (in.next_member(first, key)) member(key);
  return true;
}

// Calls `item()` for each item of the array at the reader, which must take it; an item that is
// not an object, or a value that is not an array, is passed over.
template <class F>
void for_each_item(json_text::JsonReader& in, F&& item) {
  if (!in.enter_array()) return in.skip_value();
  bool first = true;
  while (in.next_item(first)) {
    if (in.peek() == json_text::ValueKind::object) item();
    else in.skip_value();
  }
}

// A value of another kind is skipped and gives an empty string, so one odd field does not cost the
// rest of its object.
std::string text_or_empty(json_text::JsonReader& in) {
  std::string s;
  if (!in.read_string(s)) in.skip_value();
  return s;
}

// A whole number within lo..hi (read as a double, as the settings are), else `fallback`.
int64_t integer_or(json_text::JsonReader& in, int64_t fallback, int64_t lo, int64_t hi) {
  json_text::Number n;
  if (!in.read_number(n)) {
    in.skip_value();
    return fallback;
  }
  const double v = n.as_double();
  // The negated test refuses NaN too. With range 0..5 and fallback 3, as for importance, 5 gives
  // 5, while 7 and 2.5 give 3. The range is checked before the cast because converting a double
  // that int64_t cannot hold is undefined.
  if (!(v >= double(lo) && v <= double(hi)) || v != std::floor(v)) return fallback;
  return std::clamp(int64_t(v), lo, hi);
}

}  // namespace

FileNotificationService::FileNotificationService(std::filesystem::path file) : file_(std::move(file)) { load(); }

// Writes what a posted flush has not reached yet; that task later finds alive_ expired and does
// nothing.
FileNotificationService::~FileNotificationService() { flush(); }

void FileNotificationService::save() {
  // An earlier change has already posted the write, which will include this one too, since write()
  // reads the lists when it runs.
  if (dirty_) return;
  dirty_ = true;
  // The task may run after the service is gone, so it tests this weak pointer before touching the
  // object. After an early flush() it finds dirty_ false and writes nothing.
  std::weak_ptr<bool> alive = alive_;
  main_thread().post([this, alive] {
    if (alive.lock()) flush();
  });
}

void FileNotificationService::flush() {
  if (!dirty_) return;
  // Cleared even if the write then fails: the failure is logged, and the next change writes the
  // full lists again.
  dirty_ = false;
  write();
}

std::shared_ptr<PermissionRequest> FileNotificationService::request_permission() {
  return std::make_shared<FixedRequest>(permission_);
}

void FileNotificationService::register_channel(const NotificationChannel& channel) {
  // A known id is replaced in place, which keeps its position and works even when the list is
  // full.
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
  // Channels stay registered; only the reminders go.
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
  // Reminders are copied, not moved, because scheduled_ must stay intact when nothing is due. At
  // now = 100, times 90 and 100 are returned and 101 is kept, both lists in their old order.
  for (auto& n : scheduled_) (n.fire_time <= now ? due : keep).push_back(n);
  if (!due.empty()) {
    scheduled_.swap(keep);
    save();
  }
  return due;
}

void FileNotificationService::load() {
  outside::FileText read = outside::read_file(file_, outside::kMaxNotificationsBytes, "notifications:");
  // No file is the ordinary first start: empty lists and no warning.
  if (read.status == outside::FileText::Status::missing) return;
  // The file is the player's to edit: it is walked once with the pull reader, members it does
  // not know passed over (so many of them cost no more than their bytes), and of a member named
  // twice the last counts.
  json_text::JsonReader in(read.text);
  bool good = read.ok() && in.peek() == json_text::ValueKind::object;
  bool cut_channels = false, cut_scheduled = false;
  if (good) for_each_member(in, [&](std::string_view key) {
    if (key == "channels") {
      channels_.clear();
      for_each_item(in, [&] {
        // Past the cap the item must still be skipped, or the reader would not move on to the next
        // one.
        if (channels_.size() >= kMaxChannels) return in.skip_value(), void(cut_channels = true);
        NotificationChannel ch;
        if (!for_each_member(in, [&](std::string_view field) {
              if (field == "id") ch.id = text_or_empty(in);
              else if (field == "name") ch.name = text_or_empty(in);
              else if (field == "description") ch.description = text_or_empty(in);
              else if (field == "importance") ch.importance = int(integer_or(in, 3, 0, 5));
              else in.skip_value();
            }))
          return;
        channels_.push_back(std::move(ch));
      });
    } else if (key == "scheduled") {
      scheduled_.clear();
      for_each_item(in, [&] {
        if (scheduled_.size() >= kMaxScheduled) return in.skip_value(), void(cut_scheduled = true);
        // Within ±2^53 s (the doubles JSON carries exactly); anything else is not a time, and a
        // reminder without one is dropped rather than fired at once.
        constexpr int64_t kFar = int64_t(1) << 53;
        // Lies far outside ±kFar, so no accepted time can equal it. It stands for a missing
        // fire_time as well as a bad one.
        constexpr int64_t kNoTime = std::numeric_limits<int64_t>::min();
        LocalNotification n;
        int64_t when = kNoTime;
        if (!for_each_member(in, [&](std::string_view field) {
              if (field == "title") n.title = text_or_empty(in);
              else if (field == "text") n.text = text_or_empty(in);
              else if (field == "small_icon") n.small_icon = text_or_empty(in);
              else if (field == "large_icon") n.large_icon = text_or_empty(in);
              else if (field == "style") n.style = text_or_empty(in);
              else if (field == "fire_time") when = integer_or(in, kNoTime, -kFar, kFar);
              else if (field == "intent_data") n.intent_data = text_or_empty(in);
              else if (field == "channel_id") n.channel_id = text_or_empty(in);
              else in.skip_value();
            }))
          return;
        if (when == kNoTime) {
          log_warning("notifications: a scheduled reminder without a valid fire time in {} was dropped", file_.string());
          return;
        }
        n.fire_time = std::time_t(when);
        scheduled_.push_back(std::move(n));
      });
    } else {
      in.skip_value();
    }
  });
  // Checked after the walk, since a cut-off file or text after the closing brace shows up only
  // then. Entries gathered so far are dropped, so a half-read schedule is never used.
  good = good && in.ok() && in.at_end();
  if (!good) {
    channels_.clear();
    scheduled_.clear();
    // Kept aside, not written over by the next schedule.
    std::filesystem::path aside;
    if (move_aside(file_, ".corrupt-", aside))
      log_warning("notifications: {} is not readable, moved aside as {}; starting with an empty schedule",
                  file_.string(), aside.string());
    else
      log_warning("notifications: {} is not readable, starting with an empty schedule", file_.string());
    return;
  }
  // Loading does not mark a change, so the file keeps its extra entries until the next write
  // stores the shortened lists.
  if (cut_channels)
    log_warning("notifications: {} holds more than {} channels, the rest were left out", file_.string(), kMaxChannels);
  if (cut_scheduled)
    log_warning("notifications: {} holds more than {} reminders, the rest were left out", file_.string(), kMaxScheduled);
}

void FileNotificationService::write() const {
  Json j = Json::object();
  // Set before the loop so that an empty list is written as [] rather than left out.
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
  // With replace, bytes that are not valid UTF-8 become the replacement character; the default
  // handler would throw, and this can run from the destructor.
  if (!write_file_atomically(file_, j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n"))
    log_warning("notifications: cannot write {}", file_.string());
}

NotificationService& notifications() {
  if (g_installed) return *g_installed;
  // Built, and its file loaded, on the first call made with nothing installed; it then lives until
  // the program ends, even if another service is installed later.
  static FileNotificationService standin(paths::data_dir() / "notifications.json");
  return standin;
}

void install_notifications(NotificationService* service) { g_installed = service; }

}  // namespace eng
