#include "plugin-sdk/message-center/network/VmrMessageCenterSdk.h"

#include <cmath>
#include <mutex>

#include "hybrid-framework/crypto/KVInterface_Crypt.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/TestReset.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"

namespace {

struct PullUrl {
  std::mutex mutex;
  std::string url;
};

PullUrl& pullUrlSetting() {
  static PullUrl* setting = [] {
    auto* made = new PullUrl();
    platform::registerTestReset([made] {
      std::lock_guard<std::mutex> lock(made->mutex);
      made->url.clear();
    });
    return made;
  }();
  return *setting;
}

std::optional<std::string> bundleText(const std::string& key) {
  auto value = platform::Bundle::mainBundle()->objectForInfoDictionaryKey(key);
  if (!value || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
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

std::string VmrMessageCenterSdk::deviceName() { return "ios_" + platform::DeviceProfile::current().machine; }

std::string VmrMessageCenterSdk::appVersion() {
  auto version = bundleText("CFBundleShortVersionString");
  if (version && !version->empty()) return *version;
  return bundleText("CFBundleVersion").value_or("");
}

std::optional<std::string> VmrMessageCenterSdk::messageCenterAppId() { return bundleText("KDropAppID"); }

VmrMessageCenterSdk::Signatures VmrMessageCenterSdk::sign() {
  Signatures s;
  s.timestamp = std::to_string(platform::clock::wallNowMillis());
  auto login = VelmoraLib::share()->loginInfo();
  if (!login->ssoTicket.empty() && !login->sessionSecret.empty())
    s.signTicket = KVInterface_Crypt::Encrypt_HmacSha1(login->sessionSecret, login->ssoTicket + s.timestamp).value_or("");
  const std::string secret = VmrGlobalVar::sharedVmrGlobalVar()->mcSecret();
  if (!secret.empty()) {
    const std::string text =
        "pushAppId=" + messageCenterAppId().value_or("") + "&timestamp=" + s.timestamp + "&mcSecret=" + secret;
    s.mcSign = KVInterface_Crypt::Encrypt_HmacSha1(secret, text).value_or("");
  }
  return s;
}

std::string VmrMessageCenterSdk::getUserId() {
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  return !state->clientNo().empty() ? state->clientNo() : state->memberId();
}

bool VmrMessageCenterSdk::isLoginTimeout() {
  auto stored = platform::UserDefaults::standard()->stringForKey("VelmoraLoginTimeStampKey");
  if (!stored) return true;
  const double loginSeconds = platform::value::doubleValue(*stored) / 1000;
  if (loginSeconds == 0) return true;
  return std::fabs(platform::clock::wallNow() - loginSeconds) >= 900;
}

void VmrMessageCenterSdk::setStrData(const std::string& value, const std::string& key) {
  platform::UserDefaults::standard()->setString(value, key);
}
