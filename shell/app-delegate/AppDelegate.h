#pragma once
// The shell's application delegate. At the launch it makes every navigation
// controller portrait only, configures the outside kits (analytics session,
// chat-app sharing), fills the plug-in SDK's AppInfo from its settings and
// starts the push client, which puts its application-delegate proxy in
// front of this object. It also keeps the signature-in-progress flag the web
// plug-ins set. The window and the home page are the entry's (they need the
// components this library does not link).
//
// Created once behind shareAppDelegate (a process start-over drops it); main thread.
// The push client's messages reach onMessageHandler when one is set.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Types.h"
#include "platform/ui/Application.h"
#include "push/manager/DeviceTokenDelegate.h"
#include "push/manager/PushManagerDelegate.h"

class AppDelegate : public platform::ui::ApplicationDelegate,
                    public PushManagerDelegate,
                    public DeviceTokenDelegate,
                    public std::enable_shared_from_this<AppDelegate> {
 public:
  // What the launch configures. The analytics key and the SDK's signing key
  // are settings (their defaults are the development values); neither is logged.
  struct Settings {
    std::string analyticsAppKey = "AGENT-APP-DEV";
    std::string analyticsChannel = "AppStore";
    std::string chatAppId = "wx-agent-app-dev";
    std::string sdkAppId = "JQ01100000000_02";
    std::string sdkVorbAppId = "VORB01";
    std::string sdkSha1Key = "demo-host-sha1-key";
    // The push client starts only when set (its server is configured in the bundle).
    bool startPush = true;
  };
  static const Settings& settings();
  static void setSettings(const Settings& settings);

  static std::shared_ptr<AppDelegate> shareAppDelegate();

  bool isSingning() const { return isSingning_; }
  void setIsSingning(bool singning) { isSingning_ = singning; }

  // ---- the launch
  std::optional<bool> didFinishLaunchingWithOptions(platform::ui::Application& app,
                                                    const platform::Json& options) override;
  bool launched() const { return launched_; }
  bool pushStarted() const { return pushStarted_; }
  bool receivedDeviceToken() const { return receivedToken_; }

  // ---- the push client's messages
  using MessageHandler = std::function<void(const std::string& title, const std::string& content,
                                            const platform::Json& extention)>;
  void setOnMessageHandler(MessageHandler handler) { onMessage_ = std::move(handler); }
  bool onMessage(const std::string& title, const std::string& content, const platform::Json& extention) override;
  void didReciveDeviceToken(const std::string& deviceToken) override;

 private:
  void configureKits();
  void setSdkAppInfo();
  void startPushClient();

  bool isSingning_ = false;
  bool launched_ = false;
  bool pushStarted_ = false;
  bool receivedToken_ = false;
  MessageHandler onMessage_;
};
