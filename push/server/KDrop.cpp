#include "push/server/KDrop.h"

#include <mutex>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Application.h"
#include "push/device/KDAppInfo.h"
#include "push/device/KDNetworkType.h"
#include "push/device/MOCheckProvision.h"
#include "push/log/KDLog.h"
#include "push/server/AuthSmsRequest.h"
#include "push/server/DaliyReportRequest.h"
#include "push/server/FetchMsgRequest.h"
#include "push/server/FrequencyseRequest.h"
#include "push/server/OnceReportRequest.h"
#include "push/server/RegisterClientRequest.h"
#include "push/server/ReportReadRequest.h"
#include "push/server/SetAliasRequest.h"
#include "push/server/SetCustomViewsRequest.h"
#include "push/server/SetTagsRequest.h"
#include "push/state/KDGlobalCache.h"
#include "push/state/KDPreference.h"
#include "push/transport/KDHTTPRequestOperation.h"

using platform::Json;

namespace {

constexpr double kRetryDelay = 2.0;
constexpr double kWiFiReportInterval = 3600;
constexpr double kCellularReportInterval = 21600;

using Guard = std::lock_guard<std::recursive_mutex>;

// The process-wide values, under KDPreference::stateLock().
struct Values {
  std::string appId;
  std::string deviceToken;
  Json customViewMap = Json::object();
  bool tagInFlight = false;
  std::optional<std::string> pendingAlias;
  bool aliasRetryScheduled = false;
  bool viewsRetryScheduled = false;
};

Values& values() {
  static Values* v = [] {
    auto* made = new Values();
    platform::ProcessServices::add([made] {
      Guard lock(KDPreference::stateLock());
      *made = Values();
    });
    return made;
  }();
  return *v;
}

std::string appIdLocked() {
  Guard lock(KDPreference::stateLock());
  return values().appId;
}

using Success = std::function<void(const platform::Data& body)>;
using Failure = std::function<void(const std::string& reason)>;

// Sends a request; a 2xx reply is a success, anything else a failure named by
// its domain and code ("HTTP 500", "NSURLErrorDomain -1004").
void send(const std::shared_ptr<KDNetworkRequest>& request, Success success, Failure failure) {
  auto operation = KDHTTPRequestOperation::HTTPRequest(
      *request, nullptr,
      [success, failure](const platform::Data& body, const platform::net::HTTPURLResponse& response) {
        if (response.statusCode >= 200 && response.statusCode < 300) {
          if (success) success(body);
        } else if (failure) {
          failure("HTTP " + std::to_string(response.statusCode));
        }
      },
      [failure](const platform::Data&, const std::optional<platform::net::HTTPURLResponse>&,
                const platform::net::NetError& error) {
        if (failure) failure(error.domain + " " + std::to_string(error.code));
      });
  operation->start();
}

}  // namespace

// ---- gates

bool ReportOnceData() {
  Guard lock(KDPreference::stateLock());
  if (!KDNetworkType::isReachable() || KDGlobalCache::onceReported()) return false;
  KDGlobalCache::saveOnceReported(true);
  return true;
}

bool ReportUseFrequency() {
  Guard lock(KDPreference::stateLock());
  double last = KDGlobalCache::frequencyTime();
  double now = platform::clock::wallNow();
  double interval = KDNetworkType::isReachableViaWiFi() ? kWiFiReportInterval : kCellularReportInterval;
  if (last != 0 && now - last < interval) return false;
  KDGlobalCache::saveFrequencyTime(now);
  return true;
}

// ---- location

std::shared_ptr<KDrop> KDrop::sharedInstance() {
  static platform::ProcessInstance<KDrop> instance;
  return instance.get([] { return std::make_shared<KDrop>(); });
}

std::shared_ptr<platform::device::LocationManager> KDrop::locationManager() {
  if (!locationManager_) {
    locationManager_ = platform::device::LocationManager::create();
    locationManager_->setDelegate(weak_from_this());
  }
  if (platform::DeviceProfile::current().systemVersionNumber() >= 8) {
    locationManager_->requestAlwaysAuthorization();
    locationManager_->requestWhenInUseAuthorization();
  }
  return locationManager_;
}

void KDrop::requestLocation() { locationManager()->startUpdatingLocation(); }

void KDrop::didUpdateLocations(platform::device::LocationManager& manager,
                               const std::vector<platform::device::Location>& locations) {
  manager.stopUpdatingLocation();
  double longitude = 0, latitude = 0;
  if (!locations.empty()) {
    longitude = locations.back().coordinate.longitude;
    latitude = locations.back().coordinate.latitude;
  }
  KDGlobalCache::saveLocation(longitude, latitude);
  dailyDataReport();
}

void KDrop::didFailWithError(platform::device::LocationManager& manager, const platform::device::LocationError&) {
  manager.stopUpdatingLocation();
  dailyDataReport();
}

// ---- registration

void KDrop::initWithAppId(const std::string& appId) {
  Guard lock(KDPreference::stateLock());
  values().appId = appId;
}

std::string KDrop::appId() { return appIdLocked(); }

std::string KDrop::deviceToken() {
  Guard lock(KDPreference::stateLock());
  return values().deviceToken;
}

bool KDrop::setDeviceToken(const std::string& hexToken) {
  if (hexToken.empty()) {
    KD_WARN("DeviceToken 获取失败，请检查推送证书是否正确？或者确认是否是在真机运行，模拟器无法实现Push推送！！");
    return false;
  }
  {
    Guard lock(KDPreference::stateLock());
    values().deviceToken = hexToken;
  }
  platform::onMain([] { registerClient(); });
  return true;
}

void KDrop::registerClient() {
  std::string appId, token;
  {
    Guard lock(KDPreference::stateLock());
    appId = values().appId;
    token = values().deviceToken;
  }
  std::string prod = MOCheckProvision::getProdParam();
  std::string environment = prod == "1" ? "生产坏境" : "开发坏境";
  KD_DEBUG_LOG("正在注册kDrop服务... appid : " + appId + "。当前应用环境：" + environment);
  send(
      RegisterClientRequest::registerPayload(appId, token, prod, KDAppInfo::bundleIdentifier()),
      [appId, environment](const platform::Data&) {
        KD_DEBUG_LOG("kDrop 推送服务注册成功... appid : " + appId + "。当前应用环境：" + environment);
        KDGlobalCache::saveRegisted(true);
        platform::DispatchQueue::global()->async([] { uploadDatas(); });
        checkUnUploadData();
      },
      [](const std::string& reason) { KD_DEBUG_LOG("kDrop 推送服务注册失败 " + reason); });
}

// ---- reports

void KDrop::uploadDatas() {
  if (KDGlobalCache::currentGPSIgnore())
    platform::onMain([] { dailyDataReport(); });
  else
    platform::onMain([] { sharedInstance()->requestLocation(); });
  if (ReportOnceData()) onceDataReport();
  if (ReportUseFrequency()) reportUseFrequency();
}

void KDrop::dailyDataReport() {
  send(
      DaliyReportRequest::dayDataReportPayload(appIdLocked()),
      [](const platform::Data&) { KD_LOG("=====》》》》应用数据上报成功."); },
      [](const std::string& reason) { KD_WARN("=====》》》》应用数据上报失败.\n  " + reason); });
}

void KDrop::onceDataReport() {
  send(
      OnceReportRequest::onceDataReportPayload(appIdLocked()), [](const platform::Data&) { KD_LOG("单次数据列表上报成功. "); },
      [](const std::string&) { KD_WARN("单次数据列表上报失败."); });
}

void KDrop::reportUseFrequency() {
  std::int64_t launched = KDGlobalCache::appLaunchedNum();
  std::int64_t quit = KDGlobalCache::appQuitNum();
  send(
      FrequencyseRequest::useFrequencyseDataPayload(launched, quit, appIdLocked()),
      [launched, quit](const platform::Data&) { KDGlobalCache::subtractUseCounts(launched, quit); },
      [](const std::string&) { KD_WARN("每日使用频率上报失败."); });
}

void KDrop::reportReadData(const std::optional<std::string>& msgId) {
  std::vector<std::string> sent;
  {
    Guard lock(KDPreference::stateLock());
    if (msgId) sent.push_back(*msgId);
    std::vector<std::string> stored = KDGlobalCache::loadReaded().value_or(std::vector<std::string>{});
    KDGlobalCache::removeReaded(stored);
    sent.insert(sent.end(), stored.begin(), stored.end());
  }
  if (sent.empty()) return;
  send(
      ReportReadRequest::reportReaded(sent), [](const platform::Data&) { KD_LOG("已读数据列表上报成功."); },
      [sent](const std::string&) {
        for (const auto& id : sent) KDGlobalCache::saveReaded(id);
        KD_WARN("已读数据列表上报失败.");
      });
}

// ---- custom views, alias, tags

void KDrop::setDisplayViews(const std::vector<std::string>& classes, const std::vector<std::string>& aliases,
                            const std::vector<std::string>& methods, const std::vector<std::string>& displayModes) {
  if (classes.size() != aliases.size() || aliases.size() != methods.size() || methods.size() != displayModes.size()) {
    KD_WARN("请确定参数设置是否正确！！！");
    return;
  }
  Json map = Json::object();
  for (std::size_t i = 0; i < classes.size(); ++i)
    map[aliases[i]] = classes[i] + "." + aliases[i] + "." + methods[i] + "." + displayModes[i];
  {
    Guard lock(KDPreference::stateLock());
    if (map.empty() || KDGlobalCache::loadCustomViews() == map) return;
    KDGlobalCache::saveUnUploadCustomViews(map);
    values().customViewMap = map;
  }
  updateDisplayViewsServer();
}

void KDrop::updateDisplayViewsServer() {
  if (KDGlobalCache::loadRestered()) {
    updateCustomViews();
    return;
  }
  Guard lock(KDPreference::stateLock());
  if (values().viewsRetryScheduled) return;
  values().viewsRetryScheduled = true;
  platform::RunLoop::main().postAfter(kRetryDelay, [] {
    {
      Guard again(KDPreference::stateLock());
      values().viewsRetryScheduled = false;
    }
    // Views that went out meanwhile (the check after a registration sends
    // them) are not sent again.
    auto pending = KDGlobalCache::loadUnUploadCustomViews();
    if (pending && !pending->empty()) updateDisplayViewsServer();
  });
}

void KDrop::updateCustomViews() {
  Json sent;
  std::string appId;
  {
    Guard lock(KDPreference::stateLock());
    sent = values().customViewMap;
    appId = values().appId;
  }
  send(
      SetCustomViewsRequest::setCustomViewPayload(sent, appId),
      [sent](const platform::Data&) {
        Guard lock(KDPreference::stateLock());
        KDGlobalCache::saveCustomViews(sent);
        if (KDGlobalCache::loadUnUploadCustomViews() == sent) KDGlobalCache::removeUnUploadCustomViews();
      },
      [](const std::string& reason) { KD_WARN("注册自定义展示界面失败，稍后重试..... " + reason); });
}

void KDrop::setAlias(const std::optional<std::string>& alias) {
  std::string value = alias.value_or("");
  if (KDGlobalCache::loadRestered()) {
    KD_DEBUG_LOG("正在设置别名.....");
    send(
        SetAliasRequest::setAliasPayload(value, appIdLocked()), [](const platform::Data&) { KD_DEBUG_LOG("别名设置成功"); },
        [](const std::string& reason) { KD_DEBUG_LOG("别名设置失败  error:" + reason); });
    return;
  }
  Guard lock(KDPreference::stateLock());
  values().pendingAlias = value;
  if (values().aliasRetryScheduled) return;
  values().aliasRetryScheduled = true;
  platform::RunLoop::main().postAfter(kRetryDelay, [] {
    std::optional<std::string> last;
    {
      Guard again(KDPreference::stateLock());
      values().aliasRetryScheduled = false;
      last = std::move(values().pendingAlias);
      values().pendingAlias.reset();
    }
    setAlias(last);
  });
}

void KDrop::ensureTags(const std::vector<std::string>& tags, bool isDelete) {
  if (tags.empty()) return;
  if (!isDelete) KDGlobalCache::cacheUnUploadTags(tags);
  if (!KDGlobalCache::loadRestered()) return;
  KD_DEBUG_LOG(isDelete ? "tag删除....." : "tag设置.....");
  {
    Guard lock(KDPreference::stateLock());
    values().tagInFlight = true;
  }
  auto done = [] {
    Guard lock(KDPreference::stateLock());
    values().tagInFlight = false;
  };
  send(
      SetTagsRequest::ensureTagsPayload(appIdLocked(), tags, isDelete),
      [tags, isDelete, done](const platform::Data&) {
        done();
        KD_DEBUG_LOG(isDelete ? "tag删除成功....." : "tag设置成功.....");
        Guard lock(KDPreference::stateLock());
        if (isDelete) {
          for (const auto& tag : tags) KDGlobalCache::deleteUserTags(tag);
        } else {
          KDGlobalCache::cacheUserTags(tags);
          KDGlobalCache::removeUnUploadTags(tags);
        }
      },
      [isDelete, done](const std::string& reason) {
        done();
        KD_DEBUG_LOG(std::string(isDelete ? "tag删除失败，稍后会重试....." : "tag设置失败，稍后会重试.....") + reason);
      });
}

bool KDrop::tagSetting() {
  Guard lock(KDPreference::stateLock());
  return values().tagInFlight;
}

void KDrop::checkUnUploadData() {
  if (auto views = KDGlobalCache::loadUnUploadCustomViews(); views && !views->empty()) {
    {
      Guard lock(KDPreference::stateLock());
      values().customViewMap = *views;
    }
    updateDisplayViewsServer();
  }
  reportReadData(std::nullopt);
  if (!tagSetting()) {
    auto tags = KDGlobalCache::loadUnUploadTags();
    if (!tags.empty()) ensureTags(tags, false);
  }
}

// ---- fetch and SMS

void KDrop::fetchMessage(const std::optional<std::string>& msgId, FetchSuccess success) {
  if (!msgId) return;
  reportReadData(msgId);
  std::string id = *msgId;
  send(
      FetchMsgRequest::fetchMsgWithMsgId(id),
      [id, success](const platform::Data& body) {
        auto json = platform::value::parseJson(platform::stringFromData(body));
        auto message = json ? PushMessage::initWithDictionary(*json) : nullptr;
        if (!message) {
          KD_WARN("最新消息获取失败。");
          return;
        }
        message->msgId = id;
        if (success) success(message);
      },
      [](const std::string&) { KD_WARN("最新消息获取失败."); });
}

void KDrop::authSms(const std::string& mobile, double timeInterval, SmsFinished finished) {
  KD_DEBUG_LOG("正在请求验证码....");
  auto textOf = [](const Json& reply, const char* key) -> std::optional<std::string> {
    const Json* value = platform::value::find(reply, key);
    if (!value || value->is_null()) return std::nullopt;
    return platform::value::stringValue(*value);
  };
  send(
      AuthSmsRequest::authSmsPayload(mobile, timeInterval, appIdLocked()),
      [finished, textOf](const platform::Data& body) {
        Json reply = platform::value::parseJsonOrNull(platform::stringFromData(body));
        auto code = textOf(reply, "code");
        auto error = textOf(reply, "err");
        if (!finished) return;
        KD_DEBUG_LOG(error ? "请求验证码失败...." : "请求验证码成功....");
        finished(code, error);
      },
      [finished](const std::string&) {
        if (finished) finished(std::nullopt, std::string("请检查手机号是否正确"));
      });
}

void KDrop::clearBadge() { platform::ui::Application::shared().setApplicationIconBadgeNumber(0); }

void KDrop::setDebugMode(bool on) { KDLog::setDebugMode(on); }

void KDrop::debugLog(const std::string& text) { KD_DEBUG_LOG(text); }
