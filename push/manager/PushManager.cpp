/*
 * Turns launch options, remote payloads, local notifications and device tokens into host callbacks
 * and push server calls. The static operations share one ProcessValues record (switches,
 * first-seen payloads, observer tokens) and hand messages to the shared instance, which holds the
 * current message and the delegates. A payload with an id is fetched and goes to messageActions,
 * one without goes to apnsMessage, and a local one enters through the handler set in
 * launchApplicationWithOptions. These paths meet in selectorDelegateMethod, which offers the
 * message to the delegates. load() must run before the launch notification is posted, or its
 * options are missed.
 */
#include "push/manager/PushManager.h"

#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Value.h"
#include "push/delegate-proxy/KDAppDelegateWrapper.h"
#include "push/delegate-proxy/kDropAppDelegateIntercepter.h"
#include "push/device/KDAppInfo.h"
#include "push/device/KDDevice.h"
#include "push/device/KDDeviceFunctions.h"
#include "push/log/KDLog.h"
#include "push/manager/KDPushAction.h"
#include "push/messages/KDLocalNotifiCenter.h"
#include "push/server/KDSDKVersion.h"
#include "push/server/KDrop.h"
#include "push/state/KDGlobalCache.h"

using platform::Json;
using platform::ui::Application;

namespace {

// The delays are in seconds.
constexpr double kLaunchPayloadDelay = 0.5;
constexpr double kActionDelay = 0.5;
constexpr double kNetworkChangeDelay = 2.3;
constexpr unsigned kNotificationTypes = 7;  // badge, sound, alert
constexpr int kKeyAttempts = 64;

// The process-wide values; the process start-over puts them back.
struct ProcessValues {
  bool autoShowAlert = false;
  bool isRegistingAPNs = false;
  bool showActionInSDKRemote = true;
  bool showActionInSDKLocal = true;
  Application::State currentAppState = Application::State::Active;
  std::optional<std::string> cacheMessageId;
  std::optional<Json> cacheUserInfo;
  Json localPushActionDictionary = Json::object();
  std::shared_ptr<platform::NotificationCenter::Token> launchObserver;
  std::vector<std::shared_ptr<platform::NotificationCenter::Token>> stateObservers;
};

// Made on first use and kept for the rest of the process. The start-over assigns fresh defaults
// into the same object, so references from process() stay valid; it also forgets the remembered id
// and payload, after which the same ones are handled again.
ProcessValues& process() {
  static ProcessValues* v = [] {
    auto* made = new ProcessValues();
    platform::ProcessServices::add([made] { *made = ProcessValues(); });
    return made;
  }();
  return *v;
}

// A payload's message id: a text, or a number by its text.
std::optional<std::string> messageIdOf(const Json& payload) {
  const Json* id = platform::value::find(payload, "id");
  // An id of another type, such as null, a boolean or an object, counts as none and sends the
  // payload down the id-less path of handleNotification.
  if (!id || !(id->is_string() || id->is_number())) return std::nullopt;
  return platform::value::stringValue(*id);
}

// Reads both shapes of an APNs alert: "alert": "Hi" and "alert": {"body": "Hi"} both give "Hi". A
// missing alert, or one of another type, gives an empty text.
std::string alertTextOf(const Json& payload) {
  const Json* aps = platform::value::find(payload, "aps");
  if (!aps || !aps->is_object()) return "";
  const Json* alert = platform::value::find(*aps, "alert");
  if (!alert) return "";
  if (alert->is_object()) return platform::value::getText(*alert, "body");
  return alert->is_string() ? alert->get<std::string>() : "";
}

}  // namespace

// ---- class operations

void PushManager::load() {
  // Dropping the earlier tokens first keeps a repeated load() from piling up a second set of state
  // observers in the list.
  stopObserver();
  auto& center = platform::NotificationCenter::defaultCenter();
  process().launchObserver = center.addObserverForName(
      platform::ui::kApplicationDidFinishLaunchingNotification, nullptr,
      [](const platform::Notification& n) { handleAppDidFinishLaunchingNotification(n); });
  for (const char* name : {platform::ui::kApplicationDidEnterBackgroundNotification,
                           platform::ui::kApplicationWillEnterForegroundNotification,
                           platform::ui::kApplicationDidBecomeActiveNotification,
                           platform::ui::kApplicationWillResignActiveNotification,
                           platform::ui::kApplicationDidReceiveMemoryWarningNotification,
                           platform::ui::kApplicationWillTerminateNotification}) {
    process().stateObservers.push_back(
        center.addObserverForName(name, nullptr, [](const platform::Notification&) { applicationStateChanged(); }));
  }
}

void PushManager::stopObserver() { process().stateObservers.clear(); }

void PushManager::applicationStateChanged() { process().currentAppState = Application::shared().applicationState(); }

void PushManager::handleAppDidFinishLaunchingNotification(const platform::Notification& notification) {
  // The state is refreshed first because a local notification in the options can be handled during
  // the next call, and its "AppStateKey" and alert decision read the stored state.
  applicationStateChanged();
  launchApplicationWithOptions(notification.userInfo);
}

bool PushManager::startPushServicePushDelegate(std::shared_ptr<PushManagerDelegate> delegate,
                                               std::weak_ptr<DeviceTokenDelegate> tokenDelegate) {
  // The badge is cleared even when the start then fails for want of an app id.
  Application::shared().setApplicationIconBadgeNumber(0);
  auto appId = KDAppInfo::appPushAppId();
  if (!appId) {
    KD_WARN(std::string(kMissingAppIdReason) + " 请按集成文档在 Info.plist 中配置 KDropAppID 后重试。");
    return false;
  }
  KDrop::initWithAppId(*appId);
  // sharedInstance() comes after the app id check because making the instance replaces the
  // application's delegate. Both delegates are set before registration so that an arriving token
  // or message finds them.
  auto manager = sharedInstance();
  manager->setDelegate(std::move(delegate), true);
  manager->setTokenDelegate(std::move(tokenDelegate));
  registerAPNsService();
  return true;
}

void PushManager::registerAPNsService() {
  // The flag stays set until the process values start over, so repeated starts ask the platform
  // once.
  if (process().isRegistingAPNs) return;
  KD_LOG("向 APNs 注册服务中....");
  auto& app = Application::shared();
  // User notification settings exist from iOS 8 on; an older system gets just the remote
  // registration.
  if (platform::DeviceProfile::current().systemVersionNumber() >= 8) app.registerUserNotificationSettings(kNotificationTypes);
  app.registerForRemoteNotifications();
  process().isRegistingAPNs = true;
}

void PushManager::launchApplicationWithOptions(const Json& options) {
  Application::shared().setApplicationIconBadgeNumber(0);
  if (const Json* payload = platform::value::find(options, platform::ui::kLaunchOptionsRemoteNotificationKey)) {
    // The lambda runs half a second later, when the caller's options may be gone, so it needs its
    // own copy.
    Json copy = *payload;
    platform::dispatchAfterOnMain(kLaunchPayloadDelay, [copy] { handleNotification(copy); });
  }
  auto center = KDLocalNotifiCenter::defaultCenter();
  // The handler has to be in place before the launch's own local notification is passed to the
  // center below, since that is how it reaches the shared instance.
  center->setLocalNotificationHandler(
      [](const std::string&, const Json& userInfo) { sharedInstance()->didReceiveLocalNotification(userInfo); });
  if (const Json* local = platform::value::find(options, platform::ui::kLaunchOptionsLocalNotificationKey))
    center->didReceiveLocalNotificationUserInfo(platform::value::getObject(*local, "userInfo"));
}

void PushManager::setPushDelegate(std::shared_ptr<PushManagerDelegate> delegate, bool append) {
  sharedInstance()->setDelegate(std::move(delegate), append);
}

void PushManager::handleNotification(const Json& payload) {
  if (!payload.is_object()) return;
  auto& values = process();
  // Just the first id is remembered. After "A", another "A" is dropped, while "B" is fetched each
  // time it comes and does not take the place of "A".
  if (auto id = messageIdOf(payload)) {
    if (!values.cacheMessageId)
      values.cacheMessageId = id;
    else if (*values.cacheMessageId == *id)
      return;
    sharedInstance()->fetchMessage(*id);
    return;
  }
  // Without an id the whole payload is the identity: the same text with one differing key counts
  // as a new message. As with ids, the first one stays remembered.
  if (!values.cacheUserInfo)
    values.cacheUserInfo = payload;
  else if (*values.cacheUserInfo == payload)
    return;
  auto message = std::make_shared<PushMessage>();
  message->title = "收到新消息";
  message->content = alertTextOf(payload);
  // The alert text is already in content, so "aps" is left out of the extras: {"aps": {"alert":
  // "Hi"}, "k": 1} gives content "Hi" and ex {"k": 1}.
  Json ex = payload;
  ex.erase("aps");
  message->ex = ex;
  sharedInstance()->apnsMessage(message);
}

void PushManager::deviceTokenPass(const std::optional<platform::Data>& token) {
  if (!token || token->empty()) {
    KD_WARN("DeviceToken 为空，请检查推送证书的配置是否正确（详见集成文档）。");
    return;
  }
  // The line names versions and leaves the token out, as the log's rules demand.
  KD_LOG(std::string("APNs 服务注册成功。SDK Version: ") + kKDropSDKVersion + "。Device OS Version：" + KDDevice::osVersion());
  std::string hex = *ConvertToHexToken(token);
  KDGlobalCache::cacheDeviceToken(hex);
  KDrop::setDeviceToken(hex);
  sharedInstance()->passDeviceTokenToApp(hex);
}

void PushManager::setDisplayViews(const std::vector<std::string>& classes, const std::vector<std::string>& aliases,
                                  const std::vector<std::string>& methods,
                                  const std::vector<std::string>& displayModes) {
  KDrop::setDisplayViews(classes, aliases, methods, displayModes);
}

void PushManager::setRemoteNotificationActionIMPInSDK(bool inSDK) { process().showActionInSDKRemote = inSDK; }
void PushManager::setLocalNotificationActionIMPInSDK(bool inSDK) { process().showActionInSDKLocal = inSDK; }
void PushManager::setAutoShowAlert(bool show) { process().autoShowAlert = show; }
bool PushManager::autoShowAlert() { return process().autoShowAlert; }
Application::State PushManager::currentAppState() { return process().currentAppState; }
const Json& PushManager::localPushActionDictionary() { return process().localPushActionDictionary; }
void PushManager::setDebugMode(bool on) { KDrop::setDebugMode(on); }
std::string PushManager::getSDKVersion() { return kKDropSDKVersion; }
void PushManager::ignoreGPS(bool ignore) { KDGlobalCache::isIgnoreGPS(ignore); }
void PushManager::ensureTags(const std::vector<std::string>& tags) { KDrop::ensureTags(tags, false); }

void PushManager::deleteTags(const std::vector<std::string>& tags) {
  // The flag true asks for removal, where ensureTags passes false. An empty list stops here.
  if (!tags.empty() && ShouldRegisterKDrop()) KDrop::ensureTags(tags, true);
}

void PushManager::setAlias(const std::optional<std::string>& alias) {
  if (ShouldRegisterKDrop()) KDrop::setAlias(alias);
}

void PushManager::authSms(
    const std::string& mobile, double timeInterval,
    std::function<void(const std::optional<std::string>& code, const std::optional<std::string>& error)> finished) {
  KDrop::authSms(mobile, timeInterval == 0 ? 3.0 : timeInterval, std::move(finished));
}

std::optional<std::string> PushManager::sendLocalPushMsg(const std::optional<std::string>& title,
                                                         const std::optional<std::string>& content,
                                                         unsigned actionType,
                                                         const std::optional<std::string>& actionValue,
                                                         const Json& extentions, std::optional<double> fireDate) {
  std::optional<std::string> value = actionValue;
  // Type 0 has no action, so a value given with it is discarded. Types 1 and 3 cannot work without
  // one and are refused below; any other type goes on with an empty text in its place.
  if (actionType == 0) value = "";
  if (actionType == 1 && !value) {
    KD_WARN("Error -- actionValue 为空");
    return std::nullopt;
  }
  if (actionType == 3 && !value) {
    KD_WARN("Error -- actionValue 为空 ");
    return std::nullopt;
  }
  Json action = {{"tp", actionType}, {"val", value.value_or("")}};
  process().localPushActionDictionary = action;
  auto center = KDLocalNotifiCenter::defaultCenter();
  // A key that is still pending is drawn again: posting under it would hand
  // back the earlier message and schedule nothing.
  std::string key = GetRandomStringOfLength(6);
  // The draw above counts as the first, so attempts 1 to 63 bring the total to at most 64 draws.
  for (int attempt = 1; center->localPushDictionary().count(key) && attempt < kKeyAttempts; ++attempt)
    key = GetRandomStringOfLength(6);
  // The loop may also end because the draws ran out, so the key is checked once more; a key still
  // taken is a failure and nothing is posted.
  if (center->localPushDictionary().count(key) ||
      !center->postNotificationOn(fireDate, key, title, content, extentions, action)) {
    KD_WARN("通知创建失败！！！");
    return std::nullopt;
  }
  return key;
}

void PushManager::cancelLocalPushForKey(const std::optional<std::string>& key) {
  if (!key) {
    KD_WARN("本地通知的唯一标识 key 为空！！！！");
    return;
  }
  KDLocalNotifiCenter::defaultCenter()->cancelLocalNotificationForKey(*key);
}

void PushManager::cancelAllLocalPush() { KDLocalNotifiCenter::defaultCenter()->cancelAllLocalPushNotifications(); }

Json PushManager::extentionDataRebuildWith(const std::optional<Json>& ex, const std::optional<std::string>& msgId,
                                           const std::optional<Json>& action) {
  // The extras go in first so that the entries set below win: an "appId" sent in ex is replaced by
  // the configured one. An ex that is not an object is treated as empty.
  Json out = ex && ex->is_object() ? *ex : Json::object();
  out["AppStateKey"] = static_cast<int>(process().currentAppState);
  if (msgId && !msgId->empty()) out["pushMsgId"] = *msgId;
  if (action && !action->is_null()) out["action"] = *action;
  if (auto appId = KDAppInfo::appPushAppId()) out["appId"] = *appId;
  return out;
}

std::shared_ptr<PushManager> PushManager::sharedInstance() {
  static platform::ProcessInstance<PushManager> instance;
  bool made = false;
  auto manager = instance.get([] { return std::make_shared<PushManager>(); }, &made);
  // install() cannot move into the constructor: it uses weak_from_this(), which is empty until
  // make_shared has finished.
  if (made) manager->install();
  return manager;
}

// ---- the shared instance

void PushManager::install() {
  appDelegateWrapper_ = KDAppDelegateWrapper::create();
  appDelegateIntercepter_ = kDropAppDelegateIntercepter::create();
  auto& app = Application::shared();
  // The application's current delegate must be read before the wrapper takes its place; the other
  // way round, the wrapper would be given itself as the original.
  appDelegateWrapper_->setOriginalAppDelegate(app.delegate());
  appDelegateWrapper_->setDelegate(appDelegateIntercepter_);
  app.setDelegate(appDelegateWrapper_);
  monitor_ = platform::net::ReachabilityMonitor::create();
  // The instance owns the monitor, so a strong pointer in the monitor's handler would make a cycle
  // and keep both alive.
  std::weak_ptr<PushManager> weak = weak_from_this();
  monitor_->setChangeHandler([weak](platform::net::NetworkStatus status, const std::string&) {
    if (auto self = weak.lock()) self->coreNetworkChangeNoti(status);
  });
  monitor_->startMonitoring();
}

// The shared instance lives for the process; its observers are class-wide
// (load) and stay.
PushManager::~PushManager() = default;

void PushManager::setDelegate(std::shared_ptr<PushManagerDelegate> delegate, bool append) {
  if (!delegate) return;
  // Removing the delegate first means that adding it again moves it instead of having it called
  // twice: with [A, B], appending A gives [B, A]. The list holds strong references, unlike the
  // token delegate.
  std::erase(delegateArray_, delegate);
  if (append)
    delegateArray_.push_back(std::move(delegate));
  else
    delegateArray_.insert(delegateArray_.begin(), std::move(delegate));
}

void PushManager::fetchMessage(const std::string& msgId) {
  std::weak_ptr<PushManager> weak = weak_from_this();
  KDrop::fetchMessage(msgId, [weak](std::shared_ptr<PushMessage> message) {
    auto self = weak.lock();
    // A reply without a message ends here: the current message stays as it was and no delegate is
    // called.
    if (!self || !message) return;
    self->kdMessage_ = message;
    message->remote = true;
    self->messageActions();
  });
}

void PushManager::apnsMessage(std::shared_ptr<PushMessage> message) {
  if (!message) return;
  kdMessage_ = std::move(message);
  kdMessage_->remote = true;
  // Messages built from a bare payload carry no action, so this path shows an alert if wanted and
  // delivers, without going through messageActions.
  if (process().autoShowAlert && process().currentAppState == Application::State::Active) showNotificatorAlertView();
  deliverLater();
}

long PushManager::actionType() const {
  // No message or no action reads as 0, the type that opens nothing.
  return kdMessage_ && kdMessage_->action ? static_cast<long>(platform::value::getInteger(*kdMessage_->action, "tp")) : 0;
}

std::string PushManager::actionValue() const {
  return kdMessage_ && kdMessage_->action ? platform::value::getText(*kdMessage_->action, "val") : "";
}

bool PushManager::actionAllowed() const {
  if (!kdMessage_) return false;
  // The remote flag, set where the message came in, picks which of the host's two switches
  // applies.
  return kdMessage_->remote ? process().showActionInSDKRemote : process().showActionInSDKLocal;
}

void PushManager::runAction(double delay) {
  if (!kdMessage_) return;
  KDPushActionFromMessageType(actionType(), actionValue(),
                              extentionDataRebuildWith(kdMessage_->ex, kdMessage_->msgId, kdMessage_->action), delay);
}

void PushManager::deliverLater() {
  std::weak_ptr<PushManager> weak = weak_from_this();
  platform::onMain([weak] {
    if (auto self = weak.lock()) self->selectorDelegateMethod();
  });
}

void PushManager::messageActions() {
  if (!kdMessage_) return;
  if (actionType() == 0) {
    deliverLater();
    return;
  }
  // With type 3 in the active application and automatic alerts on, the page waits for a tap on the
  // alert; otherwise it opens after half a second if the switch allows. The delegates are told in
  // either case, whether or not the action runs.
  if (process().autoShowAlert && Application::shared().applicationState() == Application::State::Active)
    showNotificatorAlertView();
  else if (actionAllowed())
    runAction(kActionDelay);
  selectorDelegateMethod();
}

void PushManager::selectorDelegateMethod() {
  // Message and list are copied because a delegate may call back into setDelegate or bring in
  // another message while the loop runs. The extras are rebuilt for each delegate, and the first
  // one to answer true ends the round.
  auto message = kdMessage_;
  if (!message) return;
  auto delegates = delegateArray_;
  for (const auto& delegate : delegates) {
    Json ex = extentionDataRebuildWith(message->ex, message->msgId, message->action);
    if (delegate->onMessage(message->title.value_or(""), message->content.value_or(""), ex)) break;
  }
}

void PushManager::didReceiveLocalNotification(const Json& userInfo) {
  auto message = PushMessage::initWithDictionary(userInfo);
  if (!message) return;
  // Marks the message as local before any action is considered, so that the local switch decides
  // in actionAllowed().
  message->remote = false;
  kdMessage_ = message;
  if (actionType() != 0)
    messageActions();
  else
    deliverLater();
}

void PushManager::passDeviceTokenToApp(const std::string& token) {
  if (auto delegate = deviceTokenDelegate_.lock()) delegate->didReciveDeviceToken(token);
}

void PushManager::showNotificatorAlertView() {
  if (!kdMessage_) return;
  std::string title = kdMessage_->title.value_or("通知提示");
  std::string text = kdMessage_->content.value_or("您有一条新通知。");
  long type = actionType();
  // Types 1 and 3 have something to open, so their alert gets a second button and this object as
  // delegate. Others can just be closed and need no delegate.
  if (type == 1 || type == 3) {
    std::shared_ptr<platform::ui::AlertViewDelegate> self = shared_from_this();
    notificatorAlertView_ = platform::ui::AlertView::initWithTitle(title, text, self, std::string("关闭"), {"查看"});
  } else {
    notificatorAlertView_ = platform::ui::AlertView::initWithTitle(title, text, {}, std::string("关闭"));
  }
  notificatorAlertView_->show();
}

void PushManager::clickedButtonAtIndex(platform::ui::AlertView& alertView, long index) {
  // Index 1 is the button added for viewing. Taps from an alert that a newer one has replaced are
  // ignored.
  if (&alertView != notificatorAlertView_.get() || index != 1) return;
  // The switch is read again at the tap, so turning it off while the alert is open prevents the
  // action.
  if (actionAllowed()) runAction(kActionDelay);
}

void PushManager::coreNetworkChangeNoti(platform::net::NetworkStatus status) {
  if (status == platform::net::NetworkStatus::NotReachable) return;
  std::weak_ptr<PushManager> weak = weak_from_this();
  // Work waits 2.3 seconds after a change to a reachable network. Each such change schedules its
  // own run; an earlier one is not cancelled.
  platform::dispatchAfterOnMain(kNetworkChangeDelay, [weak] {
    if (auto self = weak.lock()) self->delayRunner();
  });
}

void PushManager::delayRunner() {
  if (KDGlobalCache::loadRestered())
    KDrop::checkUnUploadData();
  else
    registerAPNsService();
}
