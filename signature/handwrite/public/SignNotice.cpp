/*
 * Wraps a ConfigDictionary in a notification's type-erased payload when posting, and unwraps it by
 * exactly the same type on receipt.
 */
#include "signature/handwrite/public/SignNotice.h"

namespace sign_notice {

void post(const std::string& name, platform::Json userInfo, std::shared_ptr<ConfigDictionary> objects,
          const void* sender) {
  platform::Notification n;
  n.name = name;
  n.object = sender;
  n.userInfo = std::move(userInfo);
  // Without objects the payload stays unset, so objects() then answers null.
  if (objects) n.payload = std::move(objects);
  platform::NotificationCenter::defaultCenter().post(n);
}

std::shared_ptr<ConfigDictionary> objects(const platform::Notification& notification) {
  // The pointer form of any_cast gives null for another type instead of throwing.
  auto* held = std::any_cast<std::shared_ptr<ConfigDictionary>>(&notification.payload);
  return held ? *held : nullptr;
}

std::shared_ptr<platform::ui::Image> image(const platform::Notification& notification, const std::string& key) {
  auto dict = objects(notification);
  return dict ? dict->get(key).image() : nullptr;
}

}  // namespace sign_notice
