/*
 * Keeps the local notifications that are waiting, each under its own key, in step with the
 * platform's scheduler. A post goes through postNotificationOn into postNotificationOnNow, which
 * hands it to the scheduler and holds the result in localPush_; receiving or cancelling it removes
 * the entry. The key also travels inside userInfo, which is how a received notification, or one
 * scheduled before this object existed, is matched to its entry.
 */
#include "push/messages/KDLocalNotifiCenter.h"

#include "platform/device/LocalNotificationScheduler.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Value.h"

using platform::Json;
using platform::ui::LocalNotification;

namespace {
// A string or a number is accepted and turned into a string; any other type, or a missing key,
// counts as no key, and callers then skip the notification.
std::optional<std::string> keyOf(const Json& userInfo) {
  const Json* key = platform::value::find(userInfo, KDLocalNotifiCenter::kKey);
  if (!key || !(key->is_string() || key->is_number())) return std::nullopt;
  return platform::value::stringValue(*key);
}
}  // namespace

std::shared_ptr<KDLocalNotifiCenter> KDLocalNotifiCenter::defaultCenter() {
  static platform::ProcessInstance<KDLocalNotifiCenter> instance;
  return instance.get([] { return create(); });
}

std::shared_ptr<KDLocalNotifiCenter> KDLocalNotifiCenter::create() {
  auto center = std::make_shared<KDLocalNotifiCenter>();
  center->loadScheduledLocalPushNotificationsFromApplication();
  return center;
}

// Without this, notifications still waiting in the scheduler could not be cancelled by key, and a
// post with the same key would schedule a second one.
void KDLocalNotifiCenter::loadScheduledLocalPushNotificationsFromApplication() {
  for (const auto& n : platform::LocalNotificationScheduler::shared()->scheduledLocalNotifications())
    if (auto key = keyOf(n.userInfo)) localPush_[*key] = n;
}

std::optional<LocalNotification> KDLocalNotifiCenter::postNotificationOn(std::optional<double> fireDate,
                                                                        const std::string& key,
                                                                        const std::optional<std::string>& title,
                                                                        const std::optional<std::string>& content,
                                                                        const Json& extention, const Json& action) {
  Json userInfo = Json::object();
  userInfo["title"] = title.value_or("");
  userInfo["content"] = content.value_or("");
  if (extention.is_object() && !extention.empty()) userInfo["ex"] = extention;
  if (!action.is_null()) userInfo["action"] = action;
  userInfo[kKey] = key;
  // now is false, so a missing fireDate does not present the notification directly: it is
  // scheduled for the current time.
  return postNotificationOnNow(false, fireDate, key, content.value_or(""), std::nullopt, std::nullopt, std::nullopt,
                               userInfo, 0, platform::ui::RepeatInterval::None);
}

std::optional<LocalNotification> KDLocalNotifiCenter::postNotificationOnNow(
    bool now, std::optional<double> fireDate, const std::string& key, const std::string& alertBody,
    const std::optional<std::string>& alertAction, const std::optional<std::string>& soundName,
    const std::optional<std::string>& launchImage, const Json& userInfo, long badgeCount,
    platform::ui::RepeatInterval repeatInterval) {
  auto held = localPush_.find(key);
  // A key in use wins: the notification already held is returned unchanged and the new content is
  // dropped. To replace it, cancel the key first.
  if (held != localPush_.end()) return held->second;

  long badge = badgeCount;
  if (checkAvailability_) {
    unsigned types = platform::ui::Application::shared().currentUserNotificationSettings();
    // Sound permission is required, while a missing badge permission only sets the badge to 0.
    // With badges allowed but no sound nothing is posted; with sound alone it is posted without a
    // badge.
    if (types == 0 || !(types & kSoundType)) return std::nullopt;
    if (!(types & kBadgeType)) badge = 0;
  }

  LocalNotification n;
  // Anything but an object is replaced by an empty one, so that the key can be stored by name on
  // the next line.
  n.userInfo = userInfo.is_object() ? userInfo : Json::object();
  n.userInfo[kKey] = key;
  n.alertBody = alertBody;
  n.alertAction = alertAction.value_or("");
  n.alertLaunchImage = launchImage.value_or("");
  n.repeatInterval = repeatInterval;
  n.soundName = soundName.value_or(platform::ui::kLocalNotificationDefaultSoundName);
  n.applicationIconBadgeNumber = badge;

  auto scheduler = platform::LocalNotificationScheduler::shared();
  if (now && !fireDate) {
    // A notification presented at once may be received before this returns:
    // the key is held first, so receiving it lets it go again.
    localPush_[key] = n;
    n = scheduler->presentLocalNotificationNow(n);
    // Looked up again because the entry may have been removed while presenting; storing blindly
    // would bring back a key that has already been received.
    if (auto it = localPush_.find(key); it != localPush_.end()) it->second = n;
    return n;
  }
  n.fireDate = fireDate.value_or(platform::clock::wallNow());
  n.timeZone = platform::clock::deviceTimeZone();
  // The scheduler's returned value is what gets held, because cancelling by key later uses its
  // identifier.
  n = scheduler->scheduleLocalNotification(n);
  localPush_[key] = n;
  return n;
}

void KDLocalNotifiCenter::didReceiveLocalNotificationUserInfo(const Json& userInfo) {
  auto key = keyOf(userInfo);
  if (!key) return;
  // Removed before the handler runs, so the handler can post again under the same key without
  // getting the old notification back.
  localPush_.erase(*key);
  if (handler_) {
    // A copy is called, so the running function stays alive if the handler replaces handler_.
    auto handler = handler_;
    handler(*key, userInfo);
  }
}

void KDLocalNotifiCenter::cancelLocalNotificationForKey(const std::string& key) {
  auto held = localPush_.find(key);
  if (held == localPush_.end()) return;
  // The identifier is read from the entry, so the entry is erased only afterwards. An unknown key
  // has already returned above without reaching the scheduler.
  platform::LocalNotificationScheduler::shared()->cancelLocalNotification(held->second.identifier);
  localPush_.erase(held);
}

void KDLocalNotifiCenter::cancelAllLocalPushNotifications() {
  // Clears the whole scheduler, including notifications that carry no key and so were never held
  // here.
  platform::LocalNotificationScheduler::shared()->cancelAllLocalNotifications();
  localPush_.clear();
}
