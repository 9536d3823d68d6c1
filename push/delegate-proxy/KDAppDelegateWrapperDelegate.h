#pragma once
// What the application-delegate proxy tells its listener, after the host's
// own delegate had the call. Every method is optional.
#include "platform/foundation/Types.h"
#include "platform/ui/Application.h"

class KDAppDelegateWrapperDelegate {
 public:
  virtual ~KDAppDelegateWrapperDelegate() = default;
  virtual void didPerformApplicationDidRegisterForRemoteNotificationsWithDeviceToken(platform::ui::Application&,
                                                                                      const platform::Data& token) {
    (void)token;
  }
  virtual void didPerformApplicationDidFailToRegisterForRemoteNotificationsWithError(platform::ui::Application&,
                                                                                      int code,
                                                                                      const std::string& message) {
    (void)code;
    (void)message;
  }
  virtual void didPerformApplicationDidReceiveRemoteNotification(platform::ui::Application&,
                                                                  const platform::Json& userInfo) {
    (void)userInfo;
  }
  virtual void didPerformApplicationDidReceiveLocalNotification(platform::ui::Application&,
                                                                 const platform::ui::LocalNotification& notification) {
    (void)notification;
  }
  virtual void didPerformApplicationDidEnterBackground(platform::ui::Application&) {}
  virtual void didPerformApplicationWillEnterForeground(platform::ui::Application&) {}
};
