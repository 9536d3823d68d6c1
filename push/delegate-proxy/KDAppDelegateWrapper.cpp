/*
 * Passes each application event to the host's own delegate and, for push-related events, also to a
 * listener. The host usually goes first, so its handling is done when the listener hears of the
 * event; the notification with a completion handler reverses this. Both receivers are optional and
 * each call checks for them separately, so a missing one does not stop the other. Calls with an
 * answer return the host's unchanged, except that same notification call, which reports itself as
 * handled.
 */
#include "push/delegate-proxy/KDAppDelegateWrapper.h"

using platform::Json;
using platform::ui::Application;

// ---- intercepted: the host's delegate, then the listener

void KDAppDelegateWrapper::didRegisterForRemoteNotificationsWithDeviceToken(Application& app, const platform::Data& token) {
  // The local copy keeps the host's delegate alive until the call returns, even if the host
  // replaces the proxy's delegate while handling it.
  if (auto host = original_) host->didRegisterForRemoteNotificationsWithDeviceToken(app, token);
  // The listener is looked up only after the host has run, so one that the host has just set or
  // released is seen correctly. The lock holds it for the length of the call.
  if (auto listener = delegate()) listener->didPerformApplicationDidRegisterForRemoteNotificationsWithDeviceToken(app, token);
}

void KDAppDelegateWrapper::didFailToRegisterForRemoteNotificationsWithError(Application& app, int code,
                                                                            const std::string& message) {
  if (auto host = original_) host->didFailToRegisterForRemoteNotificationsWithError(app, code, message);
  if (auto listener = delegate())
    listener->didPerformApplicationDidFailToRegisterForRemoteNotificationsWithError(app, code, message);
}

void KDAppDelegateWrapper::didReceiveRemoteNotification(Application& app, const Json& userInfo) {
  if (auto host = original_) host->didReceiveRemoteNotification(app, userInfo);
  if (auto listener = delegate()) listener->didPerformApplicationDidReceiveRemoteNotification(app, userInfo);
}

bool KDAppDelegateWrapper::didReceiveRemoteNotificationWithCompletion(
    Application& app, const Json& userInfo, const platform::ui::FetchCompletionHandler& completionHandler) {
  // The listener is told here, once, whichever way the host then takes the notification. It has no
  // part in the completion handler.
  if (auto listener = delegate()) listener->didPerformApplicationDidReceiveRemoteNotification(app, userInfo);
  auto host = original_;
  // True means that the host has the method and has taken over the completion handler, so the
  // proxy must not call it as well.
  if (host && host->didReceiveRemoteNotificationWithCompletion(app, userInfo, completionHandler)) return true;
  // This calls the host directly and not the proxy's own two-argument method, which would tell the
  // listener a second time.
  if (host) host->didReceiveRemoteNotification(app, userInfo);
  // Reached when the host lacks the three-argument method and also when there is no host at all.
  // An empty handler is skipped.
  if (completionHandler) completionHandler(platform::ui::BackgroundFetchResult::NoData);
  // The proxy reports the call as handled in every case, because by now either the host has the
  // handler or it has been called above.
  return true;
}

void KDAppDelegateWrapper::didReceiveLocalNotification(Application& app,
                                                       const platform::ui::LocalNotification& notification) {
  if (auto host = original_) host->didReceiveLocalNotification(app, notification);
  if (auto listener = delegate()) listener->didPerformApplicationDidReceiveLocalNotification(app, notification);
}

void KDAppDelegateWrapper::applicationDidEnterBackground(Application& app) {
  if (auto host = original_) host->applicationDidEnterBackground(app);
  if (auto listener = delegate()) listener->didPerformApplicationDidEnterBackground(app);
}

void KDAppDelegateWrapper::applicationWillEnterForeground(Application& app) {
  if (auto host = original_) host->applicationWillEnterForeground(app);
  if (auto listener = delegate()) listener->didPerformApplicationWillEnterForeground(app);
}

// ---- forwarded with their answers

std::optional<bool> KDAppDelegateWrapper::willFinishLaunchingWithOptions(Application& app, const Json& options) {
  // No value means that nobody responds, which is different from a host that answers false; that
  // false is passed on as it is.
  return original_ ? original_->willFinishLaunchingWithOptions(app, options) : std::nullopt;
}

std::optional<bool> KDAppDelegateWrapper::didFinishLaunchingWithOptions(Application& app, const Json& options) {
  return original_ ? original_->didFinishLaunchingWithOptions(app, options) : std::nullopt;
}

// Calls of this kind have no answer to give back, so without a host they do nothing, and the
// listener is not told of them.
void KDAppDelegateWrapper::applicationDidBecomeActive(Application& app) {
  if (auto host = original_) host->applicationDidBecomeActive(app);
}

void KDAppDelegateWrapper::applicationWillResignActive(Application& app) {
  if (auto host = original_) host->applicationWillResignActive(app);
}

void KDAppDelegateWrapper::applicationWillTerminate(Application& app) {
  if (auto host = original_) host->applicationWillTerminate(app);
}

void KDAppDelegateWrapper::applicationDidReceiveMemoryWarning(Application& app) {
  if (auto host = original_) host->applicationDidReceiveMemoryWarning(app);
}

// The three URL methods are not chained: each asks only its counterpart on the host, and an empty
// answer goes back to the caller without the other forms being tried.
std::optional<bool> KDAppDelegateWrapper::openURLWithOptions(Application& app, const std::string& url,
                                                             const Json& options) {
  return original_ ? original_->openURLWithOptions(app, url, options) : std::nullopt;
}

std::optional<bool> KDAppDelegateWrapper::openURL(Application& app, const std::string& url,
                                                  const std::string& sourceApplication, const Json& annotation) {
  return original_ ? original_->openURL(app, url, sourceApplication, annotation) : std::nullopt;
}

std::optional<bool> KDAppDelegateWrapper::handleOpenURL(Application& app, const std::string& url) {
  return original_ ? original_->handleOpenURL(app, url) : std::nullopt;
}

// Only the host hears of the settings; the listener's first news of a registration is the token or
// its failure.
void KDAppDelegateWrapper::didRegisterUserNotificationSettings(Application& app, unsigned types) {
  if (auto host = original_) host->didRegisterUserNotificationSettings(app, types);
}
