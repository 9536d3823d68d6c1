/*
 * Keeps the state of the one application object and plays the platform's part towards the app. The
 * simulate methods for the lifecycle move it between Inactive, Active and Background, calling the
 * delegate first and posting the notification after. Windows are held weakly in the order they
 * were shown, and from that list come the stacking order, a replacement key window and the target
 * of new touches. Background tasks share one 180-second deadline, counted from the moment the
 * background is entered. URLs are accepted by scheme, and those with the app's own scheme come
 * back to the delegate through the main run loop.
 */
#include "platform/ui/Application.h"

#include <algorithm>
#include <map>

#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Text.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace platform::ui {
namespace {
const std::set<std::string>& systemSchemes() {
  static const std::set<std::string> s = {"http", "https", "tel", "telprompt", "sms", "mailto",
                                          "itms", "itms-apps", "itms-services", "maps"};
  return s;
}

// Returns the scheme in lower case, or an empty string when there is none: "Tel:123" gives "tel",
// while ":x" and "a/b:c" give nothing, since '/' cannot be part of a scheme.
std::string schemeOf(const std::string& url) {
  auto colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return {};
  std::string scheme = url.substr(0, colon);
  for (char c : scheme)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.')) return {};
  return text::toLowerAscii(scheme);
}

// The object is made once and never destroyed; the callback resets it in place, so references from
// shared() stay valid across a reset.
std::shared_ptr<Application>& instance() {
  static std::shared_ptr<Application>* app = [] {
    auto* p = new std::shared_ptr<Application>(std::make_shared<Application>());
    ProcessServices::add([p] { (*p)->reset(); });
    return p;
  }();
  return *app;
}
}  // namespace

Application& Application::shared() { return *instance(); }
std::shared_ptr<Application> Application::sharedPtr() { return instance(); }

void Application::reset() {
  // The same object lives on, so a deadline left pending would later run the expiration handlers
  // of tasks begun after the reset.
  if (expiryWork_) RunLoop::main().cancel(expiryWork_);
  // Windows go hidden and drop their trees outside of our state.
  auto windows = windows_;
  state_ = State::Inactive;
  delegate_.reset();
  windows_.clear();
  keyWindow_.reset();
  ignoring_ = 0;
  installedSchemes_.clear();
  ownSchemes_.clear();
  openedURLs_.clear();
  badge_ = 0;
  idleTimerDisabled_ = false;
  networkActivity_ = false;
  vcBasedStatusBar_ = true;
  statusBarStyle_ = vcStatusBarStyle_ = StatusBarStyle::Default;
  statusBarHidden_ = vcStatusBarHidden_ = false;
  statusBarOrientation_ = InterfaceOrientation::Portrait;
  remoteRegistrations_ = 0;
  remoteService_ = nullptr;
  fetchCompletions_.clear();
  registeredRemote_ = false;
  notificationTypes_ = 0;
  tasks_.clear();
  nextTask_ = 1;
  backgroundSince_ = -1;
  expiryWork_ = 0;
}

void Application::post(const char* name) { NotificationCenter::defaultCenter().post(name, this); }

// ---- lifecycle ----

bool Application::simulateLaunch(const Json& options) {
  state_ = State::Inactive;
  auto d = delegate_;
  bool ok = true;
  if (d) {
    // Both delegate methods are called even if the first one refuses. A method that gives no
    // answer counts as consent, so only an explicit false makes the launch return false.
    if (auto r = d->willFinishLaunchingWithOptions(*this, options)) ok = ok && *r;
    if (auto r = d->didFinishLaunchingWithOptions(*this, options)) ok = ok && *r;
  }
  NotificationCenter::defaultCenter().post(kApplicationDidFinishLaunchingNotification, this,
                                           options.is_object() ? options : Json::object());
  // A launch for a URL hands it over when the delegate did not refuse it.
  if (ok && options.is_object() && options.contains(kLaunchOptionsURLKey) && options[kLaunchOptionsURLKey].is_string()) {
    std::string source = options.value(kLaunchOptionsSourceApplicationKey, std::string());
    simulateOpenURL(options[kLaunchOptionsURLKey].get<std::string>(), source);
  }
  // Activation follows even a refused launch. A launch URL has been handed over by now, so the
  // delegate gets it while the state is still Inactive.
  simulateBecomeActive();
  return ok;
}

// Does nothing unless Active. The delegate still sees the Active state during its call; observers
// of the notification already see Inactive.
void Application::simulateResignActive() {
  if (state_ != State::Active) return;
  if (delegate_) {
    auto d = delegate_;
    d->applicationWillResignActive(*this);
  }
  state_ = State::Inactive;
  post(kApplicationWillResignActiveNotification);
}

void Application::simulateBecomeActive() {
  if (state_ == State::Active) return;
  state_ = State::Active;
  // The state is already Active here, so a nested call from the delegate returns at once. The
  // local copy keeps the delegate alive if it is replaced during its own call.
  if (delegate_) {
    auto d = delegate_;
    d->applicationDidBecomeActive(*this);
  }
  post(kApplicationDidBecomeActiveNotification);
}

void Application::simulateEnterBackground() {
  if (state_ == State::Background) return;
  // An active application passes through Inactive first, so the delegate hears of resigning before
  // it hears of the background.
  simulateResignActive();
  state_ = State::Background;
  // Set before the delegate is called, because a task begun in that call works out its remaining
  // time from it.
  backgroundSince_ = RunLoop::main().now();
  if (delegate_) {
    auto d = delegate_;
    d->applicationDidEnterBackground(*this);
  }
  post(kApplicationDidEnterBackgroundNotification);
  // A task begun by the delegate just above has already armed the deadline, so it must not be
  // armed twice.
  if (!tasks_.empty() && !expiryWork_) {
    expiryWork_ = RunLoop::main().postAfter(180, [this] {
      expiryWork_ = 0;
      // Handlers may call endBackgroundTask, which erases from tasks_, so the loop runs over a
      // copy. Expiry itself removes no task; each stays listed until it is ended.
      auto tasks = tasks_;
      for (auto& t : tasks)
        if (t.expiration) t.expiration();
    });
  }
}

// The delegate is told while the state is still Background, then the state goes through Inactive
// to Active. Stopping the deadline leaves the tasks in place, so the next entry into the
// background gives them a fresh 180 seconds.
void Application::simulateEnterForeground() {
  if (state_ != State::Background) return;
  if (delegate_) {
    auto d = delegate_;
    d->applicationWillEnterForeground(*this);
  }
  state_ = State::Inactive;
  backgroundSince_ = -1;
  if (expiryWork_) {
    RunLoop::main().cancel(expiryWork_);
    expiryWork_ = 0;
  }
  post(kApplicationWillEnterForegroundNotification);
  simulateBecomeActive();
}

void Application::simulateTerminate() {
  if (delegate_) {
    auto d = delegate_;
    d->applicationWillTerminate(*this);
  }
  post(kApplicationWillTerminateNotification);
}

void Application::simulateMemoryWarning() {
  if (delegate_) {
    auto d = delegate_;
    d->applicationDidReceiveMemoryWarning(*this);
  }
  post(kApplicationDidReceiveMemoryWarningNotification);
}

bool Application::simulateOpenURL(const std::string& url, const std::string& sourceApplication,
                                  const Json& annotation) {
  auto d = delegate_;
  if (!d) return false;
  Json options = Json::object();
  if (!sourceApplication.empty()) options["UIApplicationOpenURLOptionsSourceApplicationKey"] = sourceApplication;
  if (!annotation.is_null()) options["UIApplicationOpenURLOptionsAnnotationKey"] = annotation;
  // The three forms are tried in turn and the first that answers decides: an answer of false ends
  // the search too, and only an empty answer moves on to the next form.
  if (auto r = d->openURLWithOptions(*this, url, options)) return *r;
  if (auto r = d->openURL(*this, url, sourceApplication, annotation)) return *r;
  if (auto r = d->handleOpenURL(*this, url)) return *r;
  return false;
}

void Application::simulateRemoteNotification(const Json& userInfo) {
  if (!delegate_) return;
  auto d = delegate_;
  // The delegate may keep the handler and call it much later, so it holds the application weakly.
  // Each call adds one result to fetchCompletions_.
  std::weak_ptr<Application> weak = sharedPtr();
  FetchCompletionHandler completion = [weak](BackgroundFetchResult result) {
    if (auto app = weak.lock()) app->fetchCompletions_.push_back(result);
  };
  if (!d->didReceiveRemoteNotificationWithCompletion(*this, userInfo, completion))
    d->didReceiveRemoteNotification(*this, userInfo);
}

void Application::registerForRemoteNotifications() {
  ++remoteRegistrations_;
  if (remoteService_) {
    // The copy keeps the function alive while it runs, even if the call replaces or clears
    // remoteService_.
    auto service = remoteService_;
    service();
  }
}

void Application::simulateRegisteredForRemoteNotifications(const Data& token) {
  registeredRemote_ = true;
  if (delegate_) {
    auto d = delegate_;
    d->didRegisterForRemoteNotificationsWithDeviceToken(*this, token);
  }
}

void Application::simulateFailedToRegisterForRemoteNotifications(int code, const std::string& message) {
  if (delegate_) {
    auto d = delegate_;
    d->didFailToRegisterForRemoteNotificationsWithError(*this, code, message);
  }
}

void Application::registerUserNotificationSettings(unsigned types) {
  notificationTypes_ = types;
  if (delegate_) {
    auto d = delegate_;
    // Answered from the run loop, never inside the call. The delegate set at the time of the call
    // gets the answer, even if another has taken its place by then.
    RunLoop::main().post([d, types] { d->didRegisterUserNotificationSettings(Application::shared(), types); });
  }
}

void Application::simulateStatusBarTap() {
  auto key = keyWindow();
  if (!key) return;
  std::vector<std::shared_ptr<ScrollView>> candidates;
  std::vector<std::shared_ptr<View>> stack{key};
  while (!stack.empty()) {
    auto v = stack.back();
    stack.pop_back();
    // Skipping a view here skips its whole subtree, so a scroll view inside a hidden parent does
    // not count as a candidate.
    if (v->isHidden() || v->alpha() < 0.01) continue;
    if (auto sv = std::dynamic_pointer_cast<ScrollView>(v))
      if (sv->scrollsToTop()) candidates.push_back(sv);
    for (auto& s : v->subviews()) stack.push_back(s);
  }
  // As on the platform: only when exactly one scroll view asks for it.
  if (candidates.size() != 1) return;
  candidates.front()->scrollToTopFromStatusBar();
}

// ---- windows ----

std::shared_ptr<Window> Application::keyWindow() const {
  auto w = keyWindow_.lock();
  // A hidden window is reported as no key window, though keyWindow_ itself is left unchanged.
  if (w && w->isHidden()) return nullptr;
  return w;
}

// Gives the visible windows from back to front. The sort is stable, so windows of equal level keep
// the order in which they were shown: A at level 0, B at 5 and C at 0 come out as A, C, B.
std::vector<std::shared_ptr<Window>> Application::windows() const {
  std::vector<std::shared_ptr<Window>> out;
  for (auto& w : windows_)
    if (auto s = w.lock())
      if (!s->isHidden()) out.push_back(s);
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a->windowLevel() < b->windowLevel(); });
  return out;
}

// Asks the frontmost window first. A window whose hitTest finds nothing lets the point through to
// the one behind it.
std::shared_ptr<Window> Application::windowAtPoint(Point screenPoint) const {
  auto all = windows();
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    Point p = (*it)->convertPointFromWindow(screenPoint, nullptr);
    if ((*it)->hitTest(p, nullptr)) return *it;
  }
  return nullptr;
}

void Application::windowBecameVisible(const std::shared_ptr<Window>& window) {
  // A window shown again loses its old place and goes to the end, which puts it in front of others
  // of its level. Expired entries are dropped on the way.
  std::erase_if(windows_, [&](const auto& w) { return w.expired() || w.lock() == window; });
  windows_.push_back(window);
}

void Application::setKeyWindow(const std::shared_ptr<Window>& window) {
  auto old = keyWindow_.lock();
  if (old == window) return;
  // The old window resigns while it is still recorded as key; the new one is recorded before it is
  // told, so keyWindow_ already refers to it inside becomeKeyWindow().
  if (old) old->resignKeyWindow();
  keyWindow_ = window;
  if (window) window->becomeKeyWindow();
}

void Application::windowHidden(const Window* window) {
  std::erase_if(windows_, [&](const auto& w) { return w.expired() || w.lock().get() == window; });
  if (keyWindow_.lock().get() == window) {
    // Cleared first, so that setKeyWindow below finds no old window and does not call
    // resignKeyWindow on the hidden one. The frontmost visible window of normal level takes over;
    // without one there is no key window.
    keyWindow_.reset();
    auto all = windows();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
      if ((*it)->windowLevel() == Window::kLevelNormal) {
        setKeyWindow(*it);
        break;
      }
  }
}

void Application::sendEvent(const Event& event) {
  std::map<Window*, TouchSet> byWindow;
  // The map is ordered by address, so this list keeps the order of the first touch in each window.
  // It also holds the windows alive until the events are delivered.
  std::vector<std::shared_ptr<Window>> order;
  for (auto& t : event.allTouches()) {
    auto w = t->window();
    if (!w) {
      // Only a touch that has just begun can get a window. One that began while events were
      // ignored stays without a window, so its later phases are dropped too; one that has a window
      // keeps going there, wherever it moves.
      if (t->phase() != TouchPhase::Began || isIgnoringInteractionEvents()) continue;
      w = windowAtPoint(t->locationInWindow());
      if (!w) continue;
      // From screen to window coordinates.
      Point local = w->convertPointFromWindow(t->locationInWindow(), nullptr);
      // Both positions are set, so a new touch shows no movement on its first delivery.
      t->location_ = t->previous_ = local;
      t->window_ = w;
    }
    if (byWindow.find(w.get()) == byWindow.end()) order.push_back(w);
    byWindow[w.get()].push_back(t);
  }
  for (auto& w : order) {
    Event ev(event.type(), event.timestamp(), byWindow[w.get()]);
    w->sendEvent(ev);
  }
}

// ---- URLs ----

void Application::setInstalledURLSchemes(std::set<std::string> schemes) {
  installedSchemes_.clear();
  for (auto& s : schemes) installedSchemes_.insert(text::toLowerAscii(s));
}

void Application::addInstalledURLScheme(const std::string& scheme) { installedSchemes_.insert(text::toLowerAscii(scheme)); }

void Application::setOwnURLSchemes(std::set<std::string> schemes) {
  ownSchemes_.clear();
  for (auto& s : schemes) ownSchemes_.insert(text::toLowerAscii(s));
}

bool Application::canOpenURL(const std::string& url) const {
  std::string scheme = schemeOf(url);
  if (scheme.empty()) return false;
  // The scheme is in lower case and the setters store theirs the same way, so the match ignores
  // case.
  return systemSchemes().count(scheme) || installedSchemes_.count(scheme) || ownSchemes_.count(scheme);
}

bool Application::openURL(const std::string& url) {
  if (!canOpenURL(url)) {
    APP_LOG("ui", "no app handles the scheme of the URL");
    return false;
  }
  openedURLs_.push_back(url);
  // For any other scheme, recording the URL is all that happens. An own URL reaches the delegate
  // only after this call has returned, so true does not mean that the delegate accepted it.
  if (ownSchemes_.count(schemeOf(url))) {
    RunLoop::main().post([url] { Application::shared().simulateOpenURL(url, DeviceProfile::current().name); });
  }
  return true;
}

// ---- status bar ----

StatusBarStyle Application::statusBarStyle() const { return vcBasedStatusBar_ ? vcStatusBarStyle_ : statusBarStyle_; }

void Application::setStatusBarStyle(StatusBarStyle style, bool) {
  if (vcBasedStatusBar_) {
    APP_LOG("ui", "status bar style is set by view controllers; the call is ignored");
    return;
  }
  statusBarStyle_ = style;
}

bool Application::isStatusBarHidden() const { return vcBasedStatusBar_ ? vcStatusBarHidden_ : statusBarHidden_; }

void Application::setStatusBarHidden(bool hidden, StatusBarAnimation) {
  if (vcBasedStatusBar_) {
    APP_LOG("ui", "status bar visibility is set by view controllers; the call is ignored");
    return;
  }
  statusBarHidden_ = hidden;
}

void Application::setStatusBarOrientation(InterfaceOrientation o, bool) {
  if (o == statusBarOrientation_) return;
  statusBarOrientation_ = o;
  post(kApplicationDidChangeStatusBarOrientationNotification);
}

Rect Application::statusBarFrame() const {
  // A hidden bar takes no space: the frame is empty, not merely covered.
  if (isStatusBarHidden()) return Rect();
  return Rect(0, 0, Screen::mainScreen().bounds().width(), DeviceProfile::current().statusBarHeight);
}

void Application::updateStatusBarFromViewControllers() {
  auto key = keyWindow();
  // Without a visible key window or a root controller, the last values stay in force.
  if (!key || !key->rootViewController()) return;
  auto vc = key->rootViewController();
  while (auto p = vc->presentedViewController()) vc = p;
  // Starts at the topmost presented controller and follows the style and hidden chains separately,
  // so one child may decide the style and another the visibility.
  auto styleVc = vc;
  while (auto c = styleVc->childViewControllerForStatusBarStyle()) styleVc = c;
  auto hiddenVc = vc;
  while (auto c = hiddenVc->childViewControllerForStatusBarHidden()) hiddenVc = c;
  vcStatusBarStyle_ = styleVc->preferredStatusBarStyle();
  vcStatusBarHidden_ = hiddenVc->prefersStatusBarHidden();
}

// ---- background tasks ----

Application::BackgroundTaskId Application::beginBackgroundTask(std::function<void()> expirationHandler) {
  BackgroundTaskId id = nextTask_++;
  tasks_.push_back({id, std::move(expirationHandler)});
  if (state_ == State::Background && !expiryWork_) {
    // A task begun late gets only what is left: 50 seconds after entering the background, the
    // deadline is armed for 130. Tasks already waiting share the pending deadline, so a new one
    // never extends it.
    double left = backgroundTimeRemaining();
    expiryWork_ = RunLoop::main().postAfter(left, [this] {
      expiryWork_ = 0;
      auto tasks = tasks_;
      for (auto& t : tasks)
        if (t.expiration) t.expiration();
    });
  }
  return id;
}

// An unknown id removes nothing. The shared deadline is cancelled only when the last task has
// ended.
void Application::endBackgroundTask(BackgroundTaskId id) {
  std::erase_if(tasks_, [id](const auto& t) { return t.id == id; });
  if (tasks_.empty() && expiryWork_) {
    RunLoop::main().cancel(expiryWork_);
    expiryWork_ = 0;
  }
}

double Application::backgroundTimeRemaining() const {
  // Outside the background time is not limited, which is told by the largest double. In the
  // background the value falls from 180 and stops at 0: after 200 seconds it is 0, not -20.
  if (state_ != State::Background || backgroundSince_ < 0) return 1.7976931348623157e308;
  double left = 180 - (RunLoop::main().now() - backgroundSince_);
  return left > 0 ? left : 0;
}

// Runs the action at once; the result only tells whether there was one to run.
bool Application::sendAction(const std::function<void()>& action) {
  if (!action) return false;
  action();
  return true;
}

}  // namespace platform::ui
