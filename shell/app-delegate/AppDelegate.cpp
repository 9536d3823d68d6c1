/*
 * Runs the launch once per delegate object: it configures the outside kits, then the SDK's
 * AppInfo, then the push client. These steps read one Settings value shared by the whole process,
 * so setSettings has to come before the launch to affect it. What the push client sends back
 * arrives in onMessage and didReciveDeviceToken.
 */
#include "shell/app-delegate/AppDelegate.h"

#include "platform/device/AnalyticsClient.h"
#include "platform/device/ShareKits.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/ui/NavigationController.h"
#include "platform/device/PushChannel.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "push/manager/PushManager.h"

namespace {

constexpr const char* kLog = "AppDelegate";

AppDelegate::Settings& current() {
  static auto* s = [] {
    auto* made = new AppDelegate::Settings();
    // The callback puts the defaults back into the same object, so references handed out by
    // settings() stay valid but see their values change.
    platform::ProcessServices::add([made] { *made = AppDelegate::Settings(); });
    return made;
  }();
  return *s;
}

}  // namespace

const AppDelegate::Settings& AppDelegate::settings() { return current(); }
void AppDelegate::setSettings(const Settings& settings) { current() = settings; }

std::shared_ptr<AppDelegate> AppDelegate::shareAppDelegate() {
  static platform::ProcessInstance<AppDelegate> instance;
  return instance.get([] { return std::make_shared<AppDelegate>(); });
}

std::optional<bool> AppDelegate::didFinishLaunchingWithOptions(platform::ui::Application&, const platform::Json&) {
  if (launched_) return true;
  // Set before the steps run, so a second call returns true without configuring anything again.
  launched_ = true;
  // Every navigation controller of the shell is portrait only, from the
  // launch on (the policy-services pages need it, and it holds for all).
  platform::ui::NavigationController::setPortraitOnly(true);
  configureKits();
  setSdkAppInfo();
  startPushClient();
  return true;
}

void AppDelegate::configureKits() {
  auto& analytics = platform::AnalyticsClient::shared();
  analytics.setExceptionReportEnabled(true);
  analytics.sessionStarted(settings().analyticsAppKey, settings().analyticsChannel);
  // Without a chat API object the registration is skipped and the launch goes on.
  if (auto wx = platform::kits::wxApi()) wx->registerApp(settings().chatAppId);
}

void AppDelegate::setSdkAppInfo() {
  auto info = VelmoraLib::share()->appInfo();
  info->appId = settings().sdkAppId;
  info->vorbAppId = settings().sdkVorbAppId;
  info->sha1Key = settings().sdkSha1Key;
}

void AppDelegate::startPushClient() {
  if (!settings().startPush) return;
  platform::PushChannel::install();
  PushManager::load();
  // shared_from_this throws unless a shared_ptr already owns this object, which shareAppDelegate
  // provides.
  pushStarted_ = PushManager::startPushServicePushDelegate(shared_from_this(), weak_from_this());
  if (!pushStarted_) APP_LOG(kLog, "the push client did not start");
}

bool AppDelegate::onMessage(const std::string& title, const std::string& content, const platform::Json& extention) {
  // False tells the caller that no handler took the message.
  if (!onMessage_) return false;
  onMessage_(title, content, extention);
  return true;
}

void AppDelegate::didReciveDeviceToken(const std::string& deviceToken) { receivedToken_ = !deviceToken.empty(); }
