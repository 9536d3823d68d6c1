// The start-up of VelmoraLib: its construction, the settings file, the SDK
// database, the environment call and the local services.
#include "hybrid-framework/cache/KVInterface_HybridCache.h"
#include "hybrid-framework/core/message/KVMessageObservable.h"
#include "hybrid-framework/guards/KVInterface_MethodSwap.h"
#include "offline-cache/manager/JQCacheManager.h"
#include "platform/foundation/BundlePropertyList.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"
#include "platform/net/Reachability.h"
#include "platform/net/URLCache.h"
#include "platform/ui/Application.h"
#include "plugin-sdk/core/analytics/VmrTalkingData.h"
#include "plugin-sdk/core/database/VmrDBChecker.h"
#include "plugin-sdk/core/database/VmrDataBase.h"
#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/env/VmrOnlineConfigURLManager.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/migration/MergeMsgDataManager.h"
#include "plugin-sdk/core/migration/VmrDao.h"
#include "plugin-sdk/core/neighbours/VmrMessageCenterSeam.h"
#include "plugin-sdk/core/neighbours/VmrPluginCenterSeam.h"
#include "plugin-sdk/core/reflection/VmrModelReflection.h"
#include "plugin-sdk/core/settings/VmrSettings.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/switch/VmrMistakeSwitchManager.h"
#include "plugin-sdk/core/switch/VmrSwitchManager.h"
#include "plugin-sdk/core/tools/VmrTools.h"

namespace {

// The download dates forgotten, and the seed flags set to NO, when the SDK's version changes.
constexpr const char* kVersionBoundDates[] = {
    "VelmoraRequestOnlineConfigURLDate", "VelmoraRequestAppListDate",    "VelmoraRequestConfigDate",
    "VelmoraRequestVoiceListDate",       "CarouseMessageRequestDate",    "MistakeSwitchConfigRequestDate",
    "PluginListItemDescRequestDate",     "VelmoraRequestPluginListDate",
};
constexpr const char* kVersionBoundFlags[] = {"VelmoraRequestAppListStatus", "VelmoraIsLoadLocalJsonPluginListData"};

// A non-empty text of the settings, else nothing.
std::optional<std::string> settingText(const platform::Json& settings, const char* key) {
  auto found = settings.find(key);
  if (found == settings.end() || !found->is_string() || found->get<std::string>().empty()) return std::nullopt;
  return found->get<std::string>();
}

platform::Json readSettingsFile() {
  auto path = VmrTools::bundlePathForFileName(VelmoraLib::kSettingsFileName);
  if (!path) return platform::Json::object();
  platform::FileStatus error;
  auto settings = platform::plist::readFile(*path, &error);
  if (!settings || !settings->is_object()) {
    VMR_LOG(std::string("配置文件无法读取, 按空配置处理: ") + VelmoraLib::kSettingsFileName);
    return platform::Json::object();
  }
  return *settings;
}

void clearSdkUserDefaultsData() {
  auto defaults = platform::UserDefaults::standard();
  for (const char* key : kVersionBoundDates) defaults->removeObjectForKey(key);
  for (const char* key : kVersionBoundFlags) defaults->setBool(false, key);
}

}  // namespace

void VelmoraLib::initialise(VelmoraLib& lib) {
  KVInterface_MethodSwap::swapMethod();
  VmrModelReflection::share();
  std::weak_ptr<VelmoraLib> weak = lib.weak_from_this();
  platform::NotificationCenter::defaultCenter().addObserver(
      &lib, platform::ui::kApplicationDidReceiveMemoryWarningNotification, nullptr,
      [](const platform::Notification&) {
        if (auto cache = platform::net::URLCache::sharedURLCache()) cache->removeAllCachedResponses();
      },
      weak);
  lib.initVelmoraConfig();
  JQCacheManager::share();
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  if (!KVInterface_HybridCache::initCache(kWebCacheId, state->velMoraSdkVersion(), VmrSettings::current().webCacheKey))
    VMR_LOG("插件缓存未能启动: SDK版本为空");
  lib.createSQLiteInfo();
}

void VelmoraLib::initVelmoraConfig() {
  const platform::Json settings = readSettingsFile();
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  const auto logSwitch = settingText(settings, "VelmoraSdkLogSwitchKey");
  state->setIsOpenLog(logSwitch && platform::value::intValue(*logSwitch) >= 1);
  if (auto env = settingText(settings, "VelmoraSdkEnvironmentKey"))
    VmrEnvTools::sharedVmrEnvTools()->setVelmoraEnv(static_cast<unsigned>(platform::value::intValue(*env)));
  isVelmoraInit_ = false;

  const auto version = settingText(settings, "VelmoraSdkVersionKey");
  auto defaults = platform::UserDefaults::standard();
  if (version) {
    const auto stored = defaults->objectForKey(kCoverInstallationKey);
    const platform::Json* text = stored ? stored->json() : nullptr;
    const bool same = text && text->is_string() && platform::text::equalsIgnoreCase(text->get<std::string>(), *version);
    if (!same) clearSdkUserDefaultsData();
  }
  defaults->setString(version.value_or(""), kCoverInstallationKey);
  state->setVelMoraSdkVersion(version.value_or(""));
  state->setVelMoraSdkReleaseDate(settingText(settings, "VelmoraSdkReleaseDateKey").value_or(""));
}

void VelmoraLib::createSQLiteInfo() {
  const std::string folder = VmrTools::baseFolderPath() + "/db";
  VmrTools::createDirIfNotExist(folder);
  VmrDataBase::sharedVmrDataBase()->createDB(folder, "/velmora.sqlite", 2);
  VmrDao::sharedVmrDao()->setupEnvModel(VmrDao::kModelName, "");
  VmrDBChecker::checkVersionUpdate();
  VmrTools::createDirIfNotExist(VmrTools::baseFolderPath() + "/imageResource");
}

void VelmoraLib::initVelmoraInfoWithEnv(unsigned env) {
  VmrEnvTools::sharedVmrEnvTools()->setVelmoraEnv(env);
  std::make_shared<VmrOnlineConfigURLManager>()->loadLocalXmlOnlineConfigData();
  std::make_shared<VmrMistakeSwitchManager>()->loadData();
  // Every call observes once more, as the SDK always did: a posting then
  // reaches managerVelmoraView once per call.
  std::weak_ptr<VelmoraLib> weak = weak_from_this();
  platform::NotificationCenter::defaultCenter().addObserver(
      this, VmrSwitchManager::kSwitchNotification, nullptr,
      [weak](const platform::Notification&) {
        if (auto self = weak.lock()) self->managerVelmoraView();
      },
      weak);
  if (isVelmoraInit_) return;
  isVelmoraInit_ = true;
  if (!VmrSwitchManager::isVelmoraOpen()) return;
  initLocalData();
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  VMR_LOG("维莫拉SDK环境: " + VmrEnvTools::sharedVmrEnvTools()->envDesc() + ", 版本: " + state->velMoraSdkVersion() +
          ", 发布日期: " + state->velMoraSdkReleaseDate());
}

void VelmoraLib::initLocalData() {
  VmrTalkingData::registerTalkingData();
  monitorNetworkChange();
  _jq_kv::KVMessageObservable::Init();
  VmrMessageCenterSeam::shared()->Init();
  MergeMsgDataManager::mergerOldToNewMsgAndPullTime();
  VmrPluginCenterSeam::shared()->loadLocalJsonPluginListDataToDatabase();
  VmrPluginCenterSeam::shared()->loadLocalJsonAppListDataToDatabase();
}

void VelmoraLib::monitorNetworkChange() {
  using platform::net::NetworkStatus;
  networkMonitor_ = platform::net::ReachabilityMonitor::create();
  std::weak_ptr<VelmoraLib> weak = weak_from_this();
  networkMonitor_->setChangeHandler([weak](NetworkStatus status, const std::string&) {
    auto self = weak.lock();
    if (!self) return;
    if (status == NetworkStatus::NotReachable) {
      VMR_LOG("没有网络(断网)");
      return;
    }
    VMR_LOG("网络状态: " + platform::net::Reachability::statusName(status));
    self->requestVelmoraData();
  });
  networkMonitor_->startMonitoring();
}

void VelmoraLib::openDebugLog(bool on) {
  VmrGlobalVar::sharedVmrGlobalVar()->setIsOpenLog(on);
  JQCacheManager::share()->openLog(on);
  VmrMessageCenterSeam::shared()->setMsgLogOpen(on);
}
