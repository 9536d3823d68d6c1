#pragma once
// The proxy's listener: it hands what the application hears to the push client.
// - token: the application state is sampled, then PushManager::deviceTokenPass;
// - token failure: logged (the error by its code);
// - remote notification: the state is sampled, then PushManager::handleNotification;
// - local notification: the local notification centre receives its user info;
// - entering the background raises "appQuitNumKey", entering the foreground
//   "appLaunchedNumKey", and then, with a network and a registered device,
//   KDrop::checkUnUploadData.
// Main thread; no state.
#include <memory>

#include "push/delegate-proxy/KDAppDelegateWrapperDelegate.h"

class kDropAppDelegateIntercepter : public KDAppDelegateWrapperDelegate {
 public:
  static std::shared_ptr<kDropAppDelegateIntercepter> create() { return std::make_shared<kDropAppDelegateIntercepter>(); }

  void didPerformApplicationDidRegisterForRemoteNotificationsWithDeviceToken(platform::ui::Application& app,
                                                                              const platform::Data& token) override;
  void didPerformApplicationDidFailToRegisterForRemoteNotificationsWithError(platform::ui::Application& app, int code,
                                                                              const std::string& message) override;
  void didPerformApplicationDidReceiveRemoteNotification(platform::ui::Application& app,
                                                          const platform::Json& userInfo) override;
  void didPerformApplicationDidReceiveLocalNotification(platform::ui::Application& app,
                                                         const platform::ui::LocalNotification& notification) override;
  void didPerformApplicationDidEnterBackground(platform::ui::Application& app) override;
  void didPerformApplicationWillEnterForeground(platform::ui::Application& app) override;
};
