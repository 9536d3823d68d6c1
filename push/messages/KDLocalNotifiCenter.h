#pragma once
// The host's own local messages, each under a short key, so that they can be
// cancelled one by one and, when they fire, come back through the push
// client's message path.
//
// The centre keeps key -> scheduled notification (localPushDictionary),
// rebuilt when it is made from the notifications the system has scheduled
// whose user info holds "LocalNotification_KEY", so a key survives a
// relaunch. A key leaves it when its notification is received or cancelled.
//
// User info of a message posted with postNotificationOn: "title" and
// "content" (the empty text when there is none), "ex" only when the
// extension is a non-empty dictionary, "action" when there is one, and
// "LocalNotification_KEY" the key.
//
// With checkRemoteNotificationAvailability (off unless set) the user's
// notification settings are asked first: nothing is made when no type is
// allowed or sounds are not allowed (the message would never be scheduled),
// and the badge number is set only when badges are allowed.
//
// Threads: the main thread.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Types.h"
#include "platform/ui/Application.h"

class KDLocalNotifiCenter {
 public:
  static constexpr const char* kKey = "LocalNotification_KEY";
  // The types of the user's notification settings.
  static constexpr unsigned kBadgeType = 1;
  static constexpr unsigned kSoundType = 2;
  static constexpr unsigned kAlertType = 4;

  using Handler = std::function<void(const std::string& key, const platform::Json& userInfo)>;

  static std::shared_ptr<KDLocalNotifiCenter> defaultCenter();
  // A centre of its own, as defaultCenter makes it (tests make one to see a relaunch).
  static std::shared_ptr<KDLocalNotifiCenter> create();

  void loadScheduledLocalPushNotificationsFromApplication();

  // Schedules a message for the fire date (none: now) with the user info above,
  // the content as alert body, the default sound, no badge and no repeat.
  std::optional<platform::ui::LocalNotification> postNotificationOn(std::optional<double> fireDate,
                                                                    const std::string& key,
                                                                    const std::optional<std::string>& title,
                                                                    const std::optional<std::string>& content,
                                                                    const platform::Json& extention,
                                                                    const platform::Json& action);
  // A key already held returns its notification and schedules nothing new.
  // With `now` and no fire date the notification is presented at once;
  // otherwise it is scheduled for the fire date in the device's time zone.
  std::optional<platform::ui::LocalNotification> postNotificationOnNow(
      bool now, std::optional<double> fireDate, const std::string& key, const std::string& alertBody,
      const std::optional<std::string>& alertAction, const std::optional<std::string>& soundName,
      const std::optional<std::string>& launchImage, const platform::Json& userInfo, long badgeCount,
      platform::ui::RepeatInterval repeatInterval);

  // A notification's user info that started or reached the application.
  // Without a key it is ignored; otherwise the key is forgotten and the
  // handler (when set) is called.
  void didReceiveLocalNotificationUserInfo(const platform::Json& userInfo);
  // A key not held does nothing.
  void cancelLocalNotificationForKey(const std::string& key);
  // Every local notification of the application, and every key.
  void cancelAllLocalPushNotifications();

  const std::map<std::string, platform::ui::LocalNotification>& localPushDictionary() const { return localPush_; }
  Handler localNotificationHandler() const { return handler_; }
  void setLocalNotificationHandler(Handler handler) { handler_ = std::move(handler); }
  bool checkRemoteNotificationAvailability() const { return checkAvailability_; }
  void setCheckRemoteNotificationAvailability(bool check) { checkAvailability_ = check; }

 private:
  std::map<std::string, platform::ui::LocalNotification> localPush_;
  Handler handler_;
  bool checkAvailability_ = false;
};
