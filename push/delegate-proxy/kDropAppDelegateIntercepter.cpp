#include "push/delegate-proxy/kDropAppDelegateIntercepter.h"

#include "push/device/KDNetworkType.h"
#include "push/log/KDLog.h"
#include "push/manager/PushManager.h"
#include "push/messages/KDLocalNotifiCenter.h"
#include "push/server/KDrop.h"
#include "push/state/KDGlobalCache.h"

void kDropAppDelegateIntercepter::didPerformApplicationDidRegisterForRemoteNotificationsWithDeviceToken(
    platform::ui::Application&, const platform::Data& token) {
  PushManager::applicationStateChanged();
  PushManager::deviceTokenPass(token);
}

void kDropAppDelegateIntercepter::didPerformApplicationDidFailToRegisterForRemoteNotificationsWithError(
    platform::ui::Application&, int code, const std::string&) {
  KD_WARN("DeviceToken 获取失败，请检查证书是否正确或确认是否是在真机运行，模拟器无法实现Push推送！！");
  KD_WARN("error: code " + std::to_string(code));
}

void kDropAppDelegateIntercepter::didPerformApplicationDidReceiveRemoteNotification(platform::ui::Application&,
                                                                                     const platform::Json& userInfo) {
  PushManager::applicationStateChanged();
  PushManager::handleNotification(userInfo);
}

void kDropAppDelegateIntercepter::didPerformApplicationDidReceiveLocalNotification(
    platform::ui::Application&, const platform::ui::LocalNotification& notification) {
  KDLocalNotifiCenter::defaultCenter()->didReceiveLocalNotificationUserInfo(notification.userInfo);
}

void kDropAppDelegateIntercepter::didPerformApplicationDidEnterBackground(platform::ui::Application&) {
  KDGlobalCache::increaseAppQuitNum();
}

void kDropAppDelegateIntercepter::didPerformApplicationWillEnterForeground(platform::ui::Application&) {
  KDGlobalCache::increaseAppLaunchedNum();
  if (KDNetworkType::isReachable() && KDGlobalCache::loadRestered()) KDrop::checkUnUploadData();
}
