/*
 * Keeps one process-wide URL behind a mutex; readers get a copy taken under the lock.
 */
#include "plugin-sdk/message-center/network/VmrMessageCenterSdk.h"

#include <mutex>

#include "platform/foundation/TestReset.h"

namespace {

struct PullUrl {
  std::mutex mutex;
  std::string url;
};

PullUrl& pullUrlSetting() {
  static PullUrl* setting = [] {
    auto* made = new PullUrl();
    // The setting is never deleted, so the pointer this callback keeps stays valid. A reset
    // empties the URL but leaves the object in place.
    platform::registerTestReset([made] {
      std::lock_guard<std::mutex> lock(made->mutex);
      made->url.clear();
    });
    return made;
  }();
  return *setting;
}

}  // namespace

std::string VmrMessageCenterSdk::pullUrl() {
  PullUrl& setting = pullUrlSetting();
  std::lock_guard<std::mutex> lock(setting.mutex);
  return setting.url;
}

void VmrMessageCenterSdk::setPullUrl(const std::string& url) {
  PullUrl& setting = pullUrlSetting();
  std::lock_guard<std::mutex> lock(setting.mutex);
  setting.url = url;
}
