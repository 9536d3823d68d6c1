#pragma once
// The push client's only door for the host. The host starts it once during
// launch with a message delegate and a token delegate; from then on the
// push client asks for notifications, registers the device token with the
// push server, turns every remote and local notification into a PushMessage,
// offers it to the message delegates in order (the first answering true
// consumes it) and runs its action: type 1 opens a registered custom view,
// type 3 a web page in the in-app browser (KDPushAction.h).
//
// - load() is the class-load step: the application's entry calls it before
//   the launch (and tests before each case). It watches the launch (whose
//   options it handles) and the application's state changes.
// - Creating the shared instance installs the application-delegate proxy in
//   place of the application's delegate and starts the network monitor.
// - A start without "KDropAppID" logs the reason as an error and answers
//   false: no delegate is kept and no proxy installed (nothing is thrown).
// - The first message id and the first id-less payload of the process are
//   handled once (launch options and the proxy may both bring them).
// - An empty token is handled like none: a hint is logged, nothing stored.
// - A payload's "id" counts when it is a text or a number; it enters the
//   fetch path as one escaped segment.
//
// Main thread: the platform calls the proxy there, delayed steps run on the
// main queue and the push server's replies arrive there.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Types.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "push/manager/DeviceTokenDelegate.h"
#include "push/manager/PushManagerDelegate.h"
#include "push/messages/PushMessage.h"

class KDAppDelegateWrapper;
class kDropAppDelegateIntercepter;

class PushManager : public platform::ui::AlertViewDelegate, public std::enable_shared_from_this<PushManager> {
 public:
  static constexpr const char* kMissingAppIdReason = "您在info.plist中未配置KDropAppID缺省键，或此键的值为空！！！";

  // ---- class operations
  static void load();
  static void stopObserver();
  static void applicationStateChanged();
  static void handleAppDidFinishLaunchingNotification(const platform::Notification& notification);
  // False (logged) without an app id.
  static bool startPushServicePushDelegate(std::shared_ptr<PushManagerDelegate> delegate,
                                           std::weak_ptr<DeviceTokenDelegate> tokenDelegate);
  static void registerAPNsService();
  static void launchApplicationWithOptions(const platform::Json& options);
  static void setPushDelegate(std::shared_ptr<PushManagerDelegate> delegate, bool append);
  static void handleNotification(const platform::Json& payload);
  static void deviceTokenPass(const std::optional<platform::Data>& token);
  static void setDisplayViews(const std::vector<std::string>& classes, const std::vector<std::string>& aliases,
                              const std::vector<std::string>& methods, const std::vector<std::string>& displayModes);
  static void setRemoteNotificationActionIMPInSDK(bool inSDK);
  static void setLocalNotificationActionIMPInSDK(bool inSDK);
  static void setAutoShowAlert(bool show);
  static void setDebugMode(bool on);
  static std::string getSDKVersion();
  static void ignoreGPS(bool ignore);
  static void ensureTags(const std::vector<std::string>& tags);
  static void deleteTags(const std::vector<std::string>& tags);
  static void setAlias(const std::optional<std::string>& alias);
  // An interval of exactly 0 becomes 3.0.
  static void authSms(const std::string& mobile, double timeInterval,
                      std::function<void(const std::optional<std::string>& code, const std::optional<std::string>& error)>
                          finished);
  // The key of the scheduled message, or nothing (logged).
  static std::optional<std::string> sendLocalPushMsg(const std::optional<std::string>& title,
                                                     const std::optional<std::string>& content, unsigned actionType,
                                                     const std::optional<std::string>& actionValue,
                                                     const platform::Json& extentions, std::optional<double> fireDate);
  static void cancelLocalPushForKey(const std::optional<std::string>& key);
  static void cancelAllLocalPush();
  // The message's "ex" entries, then "AppStateKey", "pushMsgId" (when not
  // empty), "action" (when present) and "appId" (when configured).
  static platform::Json extentionDataRebuildWith(const std::optional<platform::Json>& ex,
                                                 const std::optional<std::string>& msgId,
                                                 const std::optional<platform::Json>& action);
  static std::shared_ptr<PushManager> sharedInstance();

  // ---- process-wide values
  static bool autoShowAlert();
  static platform::ui::Application::State currentAppState();
  static const platform::Json& localPushActionDictionary();

  // ---- the shared instance
  void setDelegate(std::shared_ptr<PushManagerDelegate> delegate, bool append);
  void setTokenDelegate(std::weak_ptr<DeviceTokenDelegate> delegate) { deviceTokenDelegate_ = std::move(delegate); }
  void fetchMessage(const std::string& msgId);
  void apnsMessage(std::shared_ptr<PushMessage> message);
  void messageActions();
  void selectorDelegateMethod();
  void didReceiveLocalNotification(const platform::Json& userInfo);
  void passDeviceTokenToApp(const std::string& token);
  void showNotificatorAlertView();
  void clickedButtonAtIndex(platform::ui::AlertView& alertView, long index) override;
  void coreNetworkChangeNoti(platform::net::NetworkStatus status);
  void delayRunner();

  std::shared_ptr<KDAppDelegateWrapper> appDelegateWrapper() const { return appDelegateWrapper_; }
  std::shared_ptr<kDropAppDelegateIntercepter> appDelegateIntercepter() const { return appDelegateIntercepter_; }
  const std::vector<std::shared_ptr<PushManagerDelegate>>& delegateArray() const { return delegateArray_; }
  std::shared_ptr<PushMessage> kdMessage() const { return kdMessage_; }
  std::shared_ptr<platform::ui::AlertView> notificatorAlertView() const { return notificatorAlertView_; }

  PushManager() = default;
  ~PushManager() override;

 private:
  void install();
  // The action of the message being handled: type and value, and whether its
  // switch lets the push client run it.
  long actionType() const;
  std::string actionValue() const;
  bool actionAllowed() const;
  void runAction(double delay);
  void deliverLater();

  std::shared_ptr<KDAppDelegateWrapper> appDelegateWrapper_;
  std::shared_ptr<kDropAppDelegateIntercepter> appDelegateIntercepter_;
  std::vector<std::shared_ptr<PushManagerDelegate>> delegateArray_;
  std::shared_ptr<PushMessage> kdMessage_;
  std::weak_ptr<DeviceTokenDelegate> deviceTokenDelegate_;
  std::shared_ptr<platform::ui::AlertView> notificatorAlertView_;
  std::shared_ptr<platform::net::ReachabilityMonitor> monitor_;
};
