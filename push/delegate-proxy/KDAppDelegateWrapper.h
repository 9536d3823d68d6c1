#pragma once
// The application-delegate proxy: installed as the application's delegate by
// the push manager, so the push client hears of tokens, notifications and
// foreground changes without the host forwarding them.
//
// The intercepted calls (token, token failure, remote and local notification,
// entering the background and the foreground) go first to the host's own
// delegate (originalAppDelegate), then to the listener. The three-argument
// remote notification goes the other way: the listener first (as the
// two-argument call), then the host's three-argument method. A host without
// the three-argument method gets the two-argument one, and the proxy calls
// the completion handler once with NoData: the platform calls only the
// proxy's three-argument method and expects every handler called.
//
// Every other call goes to the host's delegate with its answer ("does not
// respond" without one). A method the application delegate gains later must
// be added here to be forwarded.
//
// Main thread. The proxy holds the host's delegate; the listener it does not.
#include <memory>

#include "platform/ui/Application.h"
#include "push/delegate-proxy/KDAppDelegateWrapperDelegate.h"

class KDAppDelegateWrapper : public platform::ui::ApplicationDelegate {
 public:
  static std::shared_ptr<KDAppDelegateWrapper> create() { return std::make_shared<KDAppDelegateWrapper>(); }

  std::shared_ptr<platform::ui::ApplicationDelegate> originalAppDelegate() const { return original_; }
  void setOriginalAppDelegate(std::shared_ptr<platform::ui::ApplicationDelegate> delegate) {
    original_ = std::move(delegate);
  }
  std::shared_ptr<KDAppDelegateWrapperDelegate> delegate() const { return listener_.lock(); }
  void setDelegate(std::weak_ptr<KDAppDelegateWrapperDelegate> listener) { listener_ = std::move(listener); }

  using Application = platform::ui::Application;
  using Json = platform::Json;

  // ---- intercepted
  void didRegisterForRemoteNotificationsWithDeviceToken(Application& app, const platform::Data& token) override;
  void didFailToRegisterForRemoteNotificationsWithError(Application& app, int code, const std::string& message) override;
  void didReceiveRemoteNotification(Application& app, const Json& userInfo) override;
  bool didReceiveRemoteNotificationWithCompletion(Application& app, const Json& userInfo,
                                                  const platform::ui::FetchCompletionHandler& completionHandler) override;
  void didReceiveLocalNotification(Application& app, const platform::ui::LocalNotification& notification) override;
  void applicationDidEnterBackground(Application& app) override;
  void applicationWillEnterForeground(Application& app) override;

  // ---- forwarded
  std::optional<bool> willFinishLaunchingWithOptions(Application& app, const Json& options) override;
  std::optional<bool> didFinishLaunchingWithOptions(Application& app, const Json& options) override;
  void applicationDidBecomeActive(Application& app) override;
  void applicationWillResignActive(Application& app) override;
  void applicationWillTerminate(Application& app) override;
  void applicationDidReceiveMemoryWarning(Application& app) override;
  std::optional<bool> openURLWithOptions(Application& app, const std::string& url, const Json& options) override;
  std::optional<bool> openURL(Application& app, const std::string& url, const std::string& sourceApplication,
                              const Json& annotation) override;
  std::optional<bool> handleOpenURL(Application& app, const std::string& url) override;
  void didRegisterUserNotificationSettings(Application& app, unsigned types) override;

 private:
  std::shared_ptr<platform::ui::ApplicationDelegate> original_;
  std::weak_ptr<KDAppDelegateWrapperDelegate> listener_;
};
