#pragma once
// The notices the signature component's screens post on the default
// notification centre (the posting screen as their object): JSON-shaped
// entries in the user information, and pictures (which JSON cannot hold)
// under their keys in a ConfigDictionary carried as the notification's
// payload.
#include <memory>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "signature/handwrite/public/ConfigDictionary.h"

namespace sign_notice {

// `sender` is the posting screen, so that a facade can tell its own
// screens' notices from those of another facade's screens (observers that
// listen for any sender see no difference).
void post(const std::string& name, platform::Json userInfo = platform::Json::object(),
          std::shared_ptr<ConfigDictionary> objects = nullptr, const void* sender = nullptr);
// The pictures and other objects of a notice (null when it carries none).
std::shared_ptr<ConfigDictionary> objects(const platform::Notification& notification);
// One picture of a notice.
std::shared_ptr<platform::ui::Image> image(const platform::Notification& notification, const std::string& key);

}  // namespace sign_notice
