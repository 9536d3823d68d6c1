// The login and logout operations of VelmoraLib.
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Url.h"
#include "platform/ui/ViewController.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/neighbours/VmrMessageCenterSeam.h"
#include "plugin-sdk/core/neighbours/VmrPanelSeam.h"
#include "plugin-sdk/core/neighbours/VmrPluginCenterSeam.h"
#include "plugin-sdk/core/params/VmrEncode.h"
#include "plugin-sdk/core/settings/VmrSettings.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/storage/VmrUserDefaultsConfig.h"
#include "plugin-sdk/core/switch/VmrSwitchManager.h"
#include "plugin-sdk/core/tools/VmrTools.h"

namespace {

constexpr const char* kTicketKey = "VelmoraKeySSOTicketKey";
constexpr const char* kVorbIdKey = "VelmoraVORBIdKey";
constexpr const char* kSecretKey = "VelmoraSessionSecretKey";
constexpr const char* kLoginTimeKey = "VelmoraLoginTimeStampKey";

}  // namespace

void VelmoraLib::appLoginType(std::int32_t type) {
  VMR_LOG("appLoginType " + std::to_string(type));
  const std::string scrambleKey = VmrSettings::current().scrambleKey;
  bool kept = VmrUserDefaultsConfig::setStringValueForKey(kTicketKey, loginInfo_->ssoTicket, scrambleKey);
  kept = VmrUserDefaultsConfig::setStringValueForKey(kVorbIdKey, loginInfo_->vorbId, scrambleKey) && kept;
  kept = VmrUserDefaultsConfig::setStringValueForKey(kSecretKey, loginInfo_->sessionSecret, scrambleKey) && kept;
  if (!kept) VMR_LOG("登录信息未能全部保存; 未保存的一项不留旧值");
  VmrUserDefaultsConfig::setStrData(VmrTools::getTimestampString(), kLoginTimeKey);
  if (!VmrSwitchManager::isVelmoraOpen()) return;

  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  auto item = state->pluginListItem();
  const std::string url = item ? item->url : "";
  const std::string badNetworkUrl = item ? item->url4BadNetWork : "";
  if (item && !state->redirectURL().empty()) {
    item->url = state->redirectURL();
    item->url4BadNetWork = state->redirectURL();
    state->setRedirectURL("");
  }
  if (type == 1) {
    loginUnHandler(item);
  } else if (type == 0) {
    loginSuccess();
  }
  if (item) {
    VmrPluginCenterSeam::shared()->openWebViewWithPluginModel(item, false);
    item->url = url;
    item->url4BadNetWork = badNetworkUrl;
  }
}

void VelmoraLib::loginSuccess() {
  VmrPanelSeam::shared()->requestUserInfo();
  VmrPluginCenterSeam::shared()->requestAllPluginContent(0);
  VmrMessageCenterSeam::shared()->requestMessageList(false, nullptr);
}

void VelmoraLib::loginUnHandler(const std::shared_ptr<VmrPluginListItem>& item) {
  if (!item) return;
  auto loginPage = VmrTools::getRuqLoginUrl();
  if (!loginPage || loginPage->empty()) {
    VMR_LOG("no login page is configured; the plug-in opens at its own address");
    return;
  }
  const AppInfo& app = *appInfo_;
  const std::string timestamp = VmrTools::getTimestampString();
  const std::string plain = "appId=" + app.appId + "&timestamp=" + timestamp + "&vorbAppId=" + app.vorbAppId +
                            "&returnURL=" + item->url + "&registerURL=" + app.registerURL;
  const std::string signature = VmrEncode::encodeURL(hmacSha1(app.sha1Key, plain));
  const std::string context = "appId=" + VmrEncode::encodeURL(app.appId) + "&timestamp=" + timestamp +
                              "&vorbAppId=" + VmrEncode::encodeURL(app.vorbAppId) +
                              "&returnURL=" + VmrEncode::encodeURL(item->url) +
                              "&registerURL=" + VmrEncode::encodeURL(app.registerURL) + "&signType=SHA1";
  const std::string url = *loginPage + "?" + context + "&signature=" + signature;
  item->url = url;
  item->url4BadNetWork = url;
  VMR_LOG("login page " + platform::loggableUrl(url));
}

void VelmoraLib::appLogout() {
  presentVoiceView();
  clearUserData();
  auto& center = platform::NotificationCenter::defaultCenter();
  center.post("VelmoraRenewPluginContentNotification");
  center.post(VmrTools::kNotLoginNotification);
  center.post("VelmoraRenewMessageListNotification");
}

void VelmoraLib::presentVoiceView() {
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  if (state->isVoiceViewShow() || !state->voiceViewController()) return;
  platform::DispatchQueue::main()->async([] {
    auto state = VmrGlobalVar::sharedVmrGlobalVar();
    auto voice = state->voiceViewController();
    auto host = state->superController();
    if (!voice || state->isVoiceViewShow()) return;
    if (host) host->presentViewController(voice, false);
    state->setIsVoiceViewShow(true);
    VmrPluginCenterSeam::shared()->presentedViewControllers().push_back(voice);
  });
}

void VelmoraLib::clearUserData() {
  VMR_LOG("退出登录时清除用户信息：clearUserData被调用");
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  state->setActionType(0);
  state->setPluginListItem(nullptr);
  state->setRedirectURL("");
  loginInfo_->ssoTicket.clear();
  loginInfo_->sessionSecret.clear();
  loginInfo_->vorbId.clear();
  state->setClientNo("");
  state->setMemberId("");
  state->setMcSecret("");
  state->setAccessTicket("");
  state->setMsgCount(0);
  state->setPluginBizDataDic(platform::Json::object());
  state->setPluginBizDataDicAtUI(platform::Json::object());
  VmrPluginCenterSeam::shared()->menuViewExitAndDestory(false);
  VmrUserDefaultsConfig::setStrData("0", kLoginTimeKey);
  VmrTools::deleteCookies();
  bool cleared = true;
  for (const char* key : {kTicketKey, kVorbIdKey, kSecretKey})
    cleared = VmrUserDefaultsConfig::setStrData("", key) && cleared;
  if (!cleared) VMR_LOG("登录信息未能全部删除; 余下的一项不再读出, 以后再删");
  VmrMessageCenterSeam::shared()->resetUserIdentity();
}

platform::Json VelmoraLib::getPersisitLoginInfo() const {
  const std::string scrambleKey = VmrSettings::current().scrambleKey;
  auto stored = [&](const char* key) {
    return VmrUserDefaultsConfig::getDecryptedStringValueForKey(key, scrambleKey).value_or("");
  };
  return {{"vorbId", stored(kVorbIdKey)}, {"ssoTicket", stored(kTicketKey)}, {"sessionSecret", stored(kSecretKey)}};
}
