#pragma once
// The system's side of local notifications: it keeps the application's
// scheduled notifications, fires each on the run loop's clock at its fire
// date, and hands it over.
//
// - A notification without a fire date is presented at once. With a fire
//   date and no time zone it fires at that absolute time; with a time zone,
//   when the device's clock reads the wall-clock time the fire date read in
//   that zone (the same instant while the device stays in that zone).
// - A repeating notification stays scheduled, moved on by its interval
//   (calendar days, months and years in its zone, or the device's).
// - Delivery: while the application is active, to its delegate
//   (didReceiveLocalNotification); otherwise the badge takes the
//   notification's badge number, the notification joins the delivered list
//   and is kept for the next launch's options
//   (kLaunchOptionsLocalNotificationKey, see takeLaunchOptions).
// - The scheduled list and the notification kept for the next launch live in
//   a keyed archive under Library ("LocalNotifications.archive"), so they
//   survive a relaunch (reloadFromDisk); a damaged file is logged and reads
//   as empty.
//
// Threads: the main thread (deliveries run on the main run loop).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Types.h"
#include "platform/ui/Application.h"

namespace platform {

class LocalNotificationScheduler : public std::enable_shared_from_this<LocalNotificationScheduler> {
 public:
  static constexpr const char* kFileName = "LocalNotifications.archive";

  // The process's scheduler, reading its file when made.
  static std::shared_ptr<LocalNotificationScheduler> shared();

  // The scheduled copy (with its identifier).
  ui::LocalNotification scheduleLocalNotification(const ui::LocalNotification& notification);
  ui::LocalNotification presentLocalNotificationNow(const ui::LocalNotification& notification);
  void cancelLocalNotification(std::uint64_t identifier);
  void cancelAllLocalNotifications();
  // In the order they were scheduled.
  std::vector<ui::LocalNotification> scheduledLocalNotifications() const;
  // Fired while the application was not active, oldest first.
  std::vector<ui::LocalNotification> deliveredLocalNotifications() const;

  // The options of the next launch: {kLaunchOptionsLocalNotificationKey: the
  // notification as JSON} when one fired while the application was not
  // active (the last one), else {}. Hands it over once.
  Json takeLaunchOptions();

  // Forgets what is held in memory and reads the file again, as a relaunch
  // of the application would; scheduled notifications are armed again.
  void reloadFromDisk();

  // A notification as JSON ("fireDate", "timeZone", "alertBody", ...,
  // "userInfo", "identifier") and back; fromJson refuses anything but an object.
  static Json toJson(const ui::LocalNotification& notification);
  static std::optional<ui::LocalNotification> fromJson(const Json& json);

  LocalNotificationScheduler() = default;
  ~LocalNotificationScheduler();

 private:
  struct Scheduled {
    ui::LocalNotification notification;
    double fireAt = 0;  // wall time
    RunLoop::WorkId work = 0;
  };

  std::string filePath() const;
  void load();
  void save() const;
  void arm(Scheduled& scheduled);
  void fire(std::uint64_t identifier);
  void deliver(const ui::LocalNotification& notification);
  void disarmAll();

  std::vector<Scheduled> scheduled_;
  std::vector<ui::LocalNotification> delivered_;
  std::optional<ui::LocalNotification> launchNotification_;
  std::uint64_t nextIdentifier_ = 1;
};

}  // namespace platform
