#pragma once
// Local notifications and their desktop stand-in, which keeps the schedule in the data folder
// (notifications.json) and hands out the reminders that fall due while the game runs.
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace eng {

enum class NotificationPermission { NotRequested, Allowed, Denied, DeniedDontAskAgain, RequestInProgress, NotificationsBlocked };

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 3;
  bool can_bypass_dnd = false;
  bool can_show_badge = false;
  bool enable_lights = false;
  bool enable_vibration = false;
  std::vector<long> vibration_pattern;
};

struct LocalNotification {
  std::string title;
  std::string text;
  std::string small_icon;
  std::string large_icon;
  std::string style;  // "big_text"
  std::time_t fire_time = 0;
  std::string intent_data;
  std::string channel_id;
};

class PermissionRequest {
 public:
  virtual ~PermissionRequest() = default;
  virtual NotificationPermission status() const = 0;
};

class NotificationService {
 public:
  virtual ~NotificationService() = default;
  virtual std::shared_ptr<PermissionRequest> request_permission() = 0;
  virtual void register_channel(const NotificationChannel& channel) = 0;
  virtual void cancel_all() = 0;
  virtual void send(const LocalNotification& notification) = 0;
};

// The schedule is written once per batch of changes: a change marks it, and the write runs on
// the game thread's next turn (or at flush, or when the service goes), so scheduling many
// reminders at once costs one write. At most kMaxChannels channels and kMaxScheduled reminders
// are kept; more are refused with a log line.
class FileNotificationService : public NotificationService {
 public:
  static constexpr size_t kMaxChannels = 64;
  static constexpr size_t kMaxScheduled = 1024;

  explicit FileNotificationService(std::filesystem::path file);
  ~FileNotificationService() override;
  FileNotificationService(const FileNotificationService&) = delete;
  FileNotificationService& operator=(const FileNotificationService&) = delete;

  // Writes pending changes now.
  void flush();

  // What the permission request reports (Allowed by default).
  void set_permission(NotificationPermission p) { permission_ = p; }

  std::shared_ptr<PermissionRequest> request_permission() override;
  void register_channel(const NotificationChannel& channel) override;
  void cancel_all() override;
  void send(const LocalNotification& notification) override;

  const std::vector<NotificationChannel>& channels() const { return channels_; }
  const std::vector<LocalNotification>& scheduled() const { return scheduled_; }
  // Removes and returns the notifications due at `now` (the game shows them as it likes).
  std::vector<LocalNotification> take_due(std::time_t now);

 private:
  void load();
  void save();  // marks the schedule changed and asks for one write
  void write() const;

  bool dirty_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  std::filesystem::path file_;
  NotificationPermission permission_ = NotificationPermission::Allowed;
  std::vector<NotificationChannel> channels_;
  std::vector<LocalNotification> scheduled_;
};

NotificationService& notifications();
void install_notifications(NotificationService* service);  // not owned; nullptr: the file stand-in

}  // namespace eng
