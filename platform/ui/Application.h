#pragma once
// The application object: its state and lifecycle (driven by a test or the
// application's entry), the replaceable delegate, windows and the key window,
// other apps' URL schemes, the icon badge, the status bar, remote
// notifications and background tasks. Local notifications are scheduled by
// platform/device's LocalNotificationScheduler and reach the delegate here.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Types.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screen.h"

namespace platform::ui {

class Window;
class Application;

// Lifecycle notifications, posted with the application as object.
inline constexpr const char* kApplicationDidFinishLaunchingNotification = "UIApplicationDidFinishLaunchingNotification";
inline constexpr const char* kApplicationDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
inline constexpr const char* kApplicationWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
inline constexpr const char* kApplicationDidEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";
inline constexpr const char* kApplicationWillEnterForegroundNotification = "UIApplicationWillEnterForegroundNotification";
inline constexpr const char* kApplicationWillTerminateNotification = "UIApplicationWillTerminateNotification";
inline constexpr const char* kApplicationDidReceiveMemoryWarningNotification =
    "UIApplicationDidReceiveMemoryWarningNotification";
inline constexpr const char* kApplicationDidChangeStatusBarOrientationNotification =
    "UIApplicationDidChangeStatusBarOrientationNotification";
inline constexpr const char* kApplicationDidChangeStatusBarFrameNotification =
    "UIApplicationDidChangeStatusBarFrameNotification";

// Launch option keys.
inline constexpr const char* kLaunchOptionsURLKey = "UIApplicationLaunchOptionsURLKey";
inline constexpr const char* kLaunchOptionsSourceApplicationKey = "UIApplicationLaunchOptionsSourceApplicationKey";
inline constexpr const char* kLaunchOptionsRemoteNotificationKey = "UIApplicationLaunchOptionsRemoteNotificationKey";
inline constexpr const char* kLaunchOptionsLocalNotificationKey = "UIApplicationLaunchOptionsLocalNotificationKey";

enum class StatusBarStyle { Default = 0, LightContent = 1 };
enum class StatusBarAnimation { None, Fade, Slide };

// The sound a local notification plays when it names none of its own.
inline constexpr const char* kLocalNotificationDefaultSoundName = "UILocalNotificationDefaultSoundName";

// The calendar unit a local notification repeats by.
enum class RepeatInterval { None = 0, Minute, Hour, Day, Week, Month, Year };

// A notification the application schedules with the system.
struct LocalNotification {
  std::optional<double> fireDate;  // wall time (seconds since 1970); none: now
  // Empty: the fire date is an absolute time. A zone: the fire date is the
  // wall-clock time it reads in that zone, kept when the device's zone changes.
  std::string timeZone;
  std::string alertBody;
  std::string alertAction;
  std::string alertTitle;
  std::string alertLaunchImage;
  std::string soundName;  // empty: silent
  long applicationIconBadgeNumber = 0;
  RepeatInterval repeatInterval = RepeatInterval::None;
  Json userInfo = Json::object();
  std::string category;
  std::uint64_t identifier = 0;  // given when scheduled
};

// What a background fetch of a remote notification found.
enum class BackgroundFetchResult { NewData = 0, NoData = 1, Failed = 2 };
using FetchCompletionHandler = std::function<void(BackgroundFetchResult)>;

// Every method is optional.
class ApplicationDelegate {
 public:
  virtual ~ApplicationDelegate() = default;
  virtual std::optional<bool> willFinishLaunchingWithOptions(Application&, const Json& options) {
    (void)options;
    return std::nullopt;
  }
  virtual std::optional<bool> didFinishLaunchingWithOptions(Application&, const Json& options) {
    (void)options;
    return std::nullopt;
  }
  virtual void applicationDidBecomeActive(Application&) {}
  virtual void applicationWillResignActive(Application&) {}
  virtual void applicationDidEnterBackground(Application&) {}
  virtual void applicationWillEnterForeground(Application&) {}
  virtual void applicationWillTerminate(Application&) {}
  virtual void applicationDidReceiveMemoryWarning(Application&) {}
  // Asked in this order when a URL is handed over; the first that answers wins.
  virtual std::optional<bool> openURLWithOptions(Application&, const std::string& url, const Json& options) {
    (void)url;
    (void)options;
    return std::nullopt;
  }
  virtual std::optional<bool> openURL(Application&, const std::string& url, const std::string& sourceApplication,
                                      const Json& annotation) {
    (void)url;
    (void)sourceApplication;
    (void)annotation;
    return std::nullopt;
  }
  virtual std::optional<bool> handleOpenURL(Application&, const std::string& url) {
    (void)url;
    return std::nullopt;
  }
  virtual void didRegisterForRemoteNotificationsWithDeviceToken(Application&, const Data& token) { (void)token; }
  virtual void didFailToRegisterForRemoteNotificationsWithError(Application&, int code, const std::string& message) {
    (void)code;
    (void)message;
  }
  virtual void didReceiveRemoteNotification(Application&, const Json& userInfo) { (void)userInfo; }
  // The three-argument form, asked first: a delegate that implements it
  // answers true and calls the completion handler once; the default answers
  // false (does not respond) and the application calls the two-argument form.
  virtual bool didReceiveRemoteNotificationWithCompletion(Application&, const Json& userInfo,
                                                          const FetchCompletionHandler& completionHandler) {
    (void)userInfo;
    (void)completionHandler;
    return false;
  }
  virtual void didReceiveLocalNotification(Application&, const LocalNotification& notification) {
    (void)notification;
  }
  virtual void didRegisterUserNotificationSettings(Application&, unsigned types) { (void)types; }
};

class Application : public Responder {
 public:
  enum class State { Active = 0, Inactive = 1, Background = 2 };

  static Application& shared();
  static std::shared_ptr<Application> sharedPtr();

  State applicationState() const { return state_; }
  // The application owns its delegate.
  std::shared_ptr<ApplicationDelegate> delegate() const { return delegate_; }
  void setDelegate(std::shared_ptr<ApplicationDelegate> delegate) { delegate_ = std::move(delegate); }

  // ---- lifecycle, driven by the entry point or a test ----
  // Launch: will/did finish launching (inactive), the launch notification
  // (with the options as user info), then active.
  bool simulateLaunch(const Json& options = Json::object());
  void simulateResignActive();   // active -> inactive (an alert of the system, a call)
  void simulateBecomeActive();   // inactive -> active
  void simulateEnterBackground();  // resign active, then background
  void simulateEnterForeground();  // background -> inactive -> active
  void simulateTerminate();
  void simulateMemoryWarning();
  // Another app (or the system) hands a URL over: the delegate's URL methods.
  bool simulateOpenURL(const std::string& url, const std::string& sourceApplication = "",
                       const Json& annotation = nullptr);
  // A remote notification reaches the running application: the delegate's
  // three-argument method, else its two-argument one.
  void simulateRemoteNotification(const Json& userInfo);
  // What the completion handlers of remote notifications were called with, in order.
  const std::vector<BackgroundFetchResult>& remoteNotificationCompletions() const { return fetchCompletions_; }
  void simulateRegisteredForRemoteNotifications(const Data& deviceToken);
  void simulateFailedToRegisterForRemoteNotifications(int code, const std::string& message);
  // The status bar was tapped: the one scroll view that scrolls to top does.
  void simulateStatusBarTap();

  // ---- windows ----
  std::shared_ptr<Window> keyWindow() const;
  // Visible windows, back to front (by level, then by the order they appeared).
  std::vector<std::shared_ptr<Window>> windows() const;
  // The frontmost visible window whose hit test finds a view at a screen point.
  std::shared_ptr<Window> windowAtPoint(Point screenPoint) const;
  void sendEvent(const class Event& event);
  void beginIgnoringInteractionEvents() { ++ignoring_; }
  void endIgnoringInteractionEvents() {
    if (ignoring_ > 0) --ignoring_;
  }
  bool isIgnoringInteractionEvents() const { return ignoring_ > 0; }

  // ---- other apps ----
  // Schemes of installed apps (a setting); http, https, tel, sms, mailto and
  // the store's schemes are always there. Compared without regard to case.
  void setInstalledURLSchemes(std::set<std::string> schemes);
  void addInstalledURLScheme(const std::string& scheme);
  // This application's own schemes: opening one hands the URL to the delegate.
  void setOwnURLSchemes(std::set<std::string> schemes);
  bool canOpenURL(const std::string& url) const;
  // Records the URL when some app handles its scheme.
  bool openURL(const std::string& url);
  const std::vector<std::string>& openedURLs() const { return openedURLs_; }

  // ---- badge, status bar, idle timer ----
  long applicationIconBadgeNumber() const { return badge_; }
  void setApplicationIconBadgeNumber(long n) { badge_ = n < 0 ? 0 : n; }
  bool isIdleTimerDisabled() const { return idleTimerDisabled_; }
  void setIdleTimerDisabled(bool d) { idleTimerDisabled_ = d; }
  bool isNetworkActivityIndicatorVisible() const { return networkActivity_; }
  void setNetworkActivityIndicatorVisible(bool v) { networkActivity_ = v; }
  // With view-controller-based status bar appearance (the default) style and
  // hidden follow the top view controller; the setters here are then ignored.
  void setViewControllerBasedStatusBarAppearance(bool v) { vcBasedStatusBar_ = v; }
  bool viewControllerBasedStatusBarAppearance() const { return vcBasedStatusBar_; }
  StatusBarStyle statusBarStyle() const;
  void setStatusBarStyle(StatusBarStyle style, bool animated = false);
  bool isStatusBarHidden() const;
  void setStatusBarHidden(bool hidden, StatusBarAnimation animation = StatusBarAnimation::None);
  InterfaceOrientation statusBarOrientation() const { return statusBarOrientation_; }
  void setStatusBarOrientation(InterfaceOrientation o, bool animated = false);
  Rect statusBarFrame() const;
  // The style and visibility the top view controller asks for (used with
  // view-controller-based appearance); called by setNeedsStatusBarAppearanceUpdate.
  void updateStatusBarFromViewControllers();

  // ---- notifications ----
  // Records the request and hands it to the push service installed by the
  // platform (platform/device's PushChannel), which answers through the delegate.
  void registerForRemoteNotifications();
  using RemoteNotificationService = std::function<void()>;
  void setRemoteNotificationService(RemoteNotificationService service) { remoteService_ = std::move(service); }
  int remoteNotificationRegistrationRequests() const { return remoteRegistrations_; }
  void unregisterForRemoteNotifications() { registeredRemote_ = false; }
  bool isRegisteredForRemoteNotifications() const { return registeredRemote_; }
  void registerUserNotificationSettings(unsigned types);
  unsigned currentUserNotificationSettings() const { return notificationTypes_; }

  // ---- background tasks ----
  using BackgroundTaskId = std::uint64_t;
  static constexpr BackgroundTaskId kInvalidBackgroundTask = 0;
  // The expiration handler runs when the time runs out (180 s after entering the background).
  BackgroundTaskId beginBackgroundTask(std::function<void()> expirationHandler);
  void endBackgroundTask(BackgroundTaskId id);
  double backgroundTimeRemaining() const;

  // Target-action: controls send their actions through here.
  bool sendAction(const std::function<void()>& action);

  // Called by windows.
  void windowBecameVisible(const std::shared_ptr<Window>& window);
  void setKeyWindow(const std::shared_ptr<Window>& window);
  void windowHidden(const Window* window);

  void reset();
  Application() = default;

 private:
  void post(const char* name);

  State state_ = State::Inactive;
  std::shared_ptr<ApplicationDelegate> delegate_;
  std::vector<std::weak_ptr<Window>> windows_;
  std::weak_ptr<Window> keyWindow_;
  int ignoring_ = 0;
  std::set<std::string> installedSchemes_;
  std::set<std::string> ownSchemes_;
  std::vector<std::string> openedURLs_;
  long badge_ = 0;
  bool idleTimerDisabled_ = false;
  bool networkActivity_ = false;
  bool vcBasedStatusBar_ = true;
  StatusBarStyle statusBarStyle_ = StatusBarStyle::Default;
  bool statusBarHidden_ = false;
  StatusBarStyle vcStatusBarStyle_ = StatusBarStyle::Default;
  bool vcStatusBarHidden_ = false;
  InterfaceOrientation statusBarOrientation_ = InterfaceOrientation::Portrait;
  int remoteRegistrations_ = 0;
  RemoteNotificationService remoteService_;
  std::vector<BackgroundFetchResult> fetchCompletions_;
  bool registeredRemote_ = false;
  unsigned notificationTypes_ = 0;
  struct Task {
    BackgroundTaskId id;
    std::function<void()> expiration;
  };
  std::vector<Task> tasks_;
  BackgroundTaskId nextTask_ = 1;
  double backgroundSince_ = -1;
  std::uint64_t expiryWork_ = 0;
};

}  // namespace platform::ui
