#include "plugin-sdk/web-container/commands/login/VmrLoginCommands.h"

#include "hybrid-framework/facades/KVInterface_Statistics.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Value.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/models/VmrPluginListItem.h"
#include "plugin-sdk/core/neighbours/VmrMessageCenterSeam.h"
#include "plugin-sdk/core/neighbours/VmrPanelSeam.h"
#include "plugin-sdk/core/neighbours/VmrPluginCenterSeam.h"
#include "plugin-sdk/core/params/VmrParamTools.h"
#include "plugin-sdk/core/params/VmrSignTicket.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/storage/VmrUserDefaultsConfig.h"
#include "plugin-sdk/core/tools/VmrTools.h"
#include "plugin-sdk/web-container/bridge/VmrPageCommand.h"
#include "plugin-sdk/web-container/commands/VmrCommandValues.h"
#include "plugin-sdk/web-container/commands/login/KVInterface_CheckLoginStatus.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"

using platform::Json;
using platform::text::equalsIgnoreCase;
using vmr::commands::nonEmptyText;
using vmr::commands::textOf;

namespace {

std::shared_ptr<LoginInfo> login() { return VelmoraLib::share()->loginInfo(); }
std::shared_ptr<VmrGlobalVar> state() { return VmrGlobalVar::sharedVmrGlobalVar(); }

// The refreshes after a login in the page.
void refreshAfterLogin() {
  VmrPanelSeam::shared()->requestUserInfo();
  VmrPluginCenterSeam::shared()->requestAllPluginContent(0);
  state()->setIsRUQUser(true);
  VmrMessageCenterSeam::shared()->requestMessageList(false, nullptr);
}

void getSSOLogin(const VmrPageCall& call) {
  if (!call.checkLength(2)) return;
  const Json* p = call.objectParameters();
  if (!p) return;
  // The address is opened after the login: http and https only.
  const Json* redirect = platform::value::find(*p, "redirectURL");
  if (VmrPageCommand::isPresent(redirect) && redirect->is_string() &&
      !VmrPageCommand::isWebAddress(redirect->get<std::string>()))
    return call.reportError(VmrBridgeError::BadArguments);
  if (VmrPageCommand::isPresent(*p, "redirectURL")) {
    state()->setRedirectURL(textOf(*p, "redirectURL"));
    call.succeed("getSSOLogin---Success");
  }
  if (auto controller = call.pageController()) controller->navigateCloseActionWithType(VmrCloseType::BackToLogin);
  if (!login()->ssoTicket.empty()) {
    state()->setPluginBizDataDic(Json::object());
    state()->setPluginBizDataDicAtUI(Json::object());
    auto& center = platform::NotificationCenter::defaultCenter();
    center.post(VmrLoginCommands::kRenewPluginContentNotification);
    center.post(VmrTools::kNotLoginNotification);
  }
}

void loginUpgrade(const VmrPageCall& call) {
  if (!call.checkLength(2)) return;
  VmrUserDefaultsConfig::setStrData(VmrTools::getTimestampString(), VmrLoginCommands::kLoginTimeStampKey);
  VmrPluginCenterSeam::shared()->requestAllPluginContent(0);
  VmrPanelSeam::shared()->requestUserInfo();
  state()->setIsRUQUser(true);
  VmrMessageCenterSeam::shared()->requestMessageList(false, nullptr);
  call.succeed("success");
}

void notifyLogin(const VmrPageCall& call) {
  if (!call.checkLength(2)) return;
  const Json* p = call.objectParameters();
  if (!p) return;
  auto info = login();
  if (VmrPageCommand::isPresent(*p, "vorbId")) info->vorbId = textOf(*p, "vorbId");
  if (VmrPageCommand::isPresent(*p, "key")) info->sessionSecret = textOf(*p, "key");
  if (VmrPageCommand::isPresent(*p, "SSOTicket")) {
    info->ssoTicket = textOf(*p, "SSOTicket");
    auto s = state();
    s->setCode("");
    s->setClientNo("");
    s->setMemberId("");
    s->setAccessTicket("");
    s->setMcSecret("");
    s->setSelfProtectedMsgSize("");
  }
  call.succeed("getSSOLogin---Success");
  refreshAfterLogin();
}

void checkLoginStatus(const VmrPageCall& call) {
  if (!call.checkLength(2)) return;
  KVInterface_CheckLoginStatus::sharedKVInterface_CheckLoginStatus()->checkLoginStatus(call);
}

// The device facts "getDeviceInfo" and "getSSOToken" share.
void addDeviceFacts(Json& answer) {
  answer["deviceId"] = KVInterface_Statistics::getDeviceID();
  answer["deviceType"] = VmrParamTools::getDeviceName();
  answer["osVersion"] = platform::DeviceProfile::current().systemVersion;
}

Json ssoTicketAnswer() {
  auto sign = VmrSignTicket::create();
  return {{"SSOTicket", login()->ssoTicket}, {"signature", sign->getSignTicket()}, {"timestamp", sign->timestamp()}};
}

Json deviceInfoAnswer() {
  Json answer = Json::object();
  addDeviceFacts(answer);
  answer["velMoraSdkVersion"] = state()->velMoraSdkVersion();
  answer["appVersion"] = VmrParamTools::getAppVersion();
  answer["appId"] = VelmoraLib::share()->appInfo()->appId;
  return answer;
}

Json ssoTokenAnswer() {
  Json answer = {{"vorb_sso_once_token", VmrSignTicket::create()->getSignTicket()}};
  addDeviceFacts(answer);
  answer["sdkVersion"] = state()->velMoraSdkVersion();
  answer["appId"] = VelmoraLib::share()->appInfo()->appId;
  answer["appVersion"] = VmrParamTools::getAppVersion();
  return answer;
}

// {"points", "isBind"} from the points plug-in's business content.
Json pointsAnswer() {
  const Json* entry = platform::value::find(state()->pluginBizDataDic(), VmrLoginCommands::kPointsPluginId);
  const Json* bizData = nullptr;
  if (entry && equalsIgnoreCase(nonEmptyText(*entry, "resultCode"), "0") &&
      equalsIgnoreCase(nonEmptyText(*entry, "pluginUid"), VmrLoginCommands::kPointsPluginId))
    bizData = platform::value::find(*entry, "bizData");
  const bool none = !bizData || bizData->is_null() || (bizData->is_string() && bizData->get_ref<const std::string&>().empty());
  return {{"points", bizData && bizData->is_string() ? bizData->get<std::string>() : std::string()},
          {"isBind", none ? "false" : "true"}};
}

// The names of "sendMessage", in the order they are compared, with their
// answers and error objects.
struct SendMessageKind {
  const char* name;
  Json (*answer)();
  Json error;
};
const SendMessageKind kSendMessageKinds[] = {
    {"getXUQPoints", pointsAnswer, {{"errorCode", "2001"}, {"errorMsg", "获取诺维通积分失败"}}},
    {"getSSOToken", ssoTokenAnswer, {{"errorCode", "2000"}, {"errorMsg", "获取诺维通登录信息失败"}}},
    {"getDeviceInfo", deviceInfoAnswer, {{"errorCode", "2000"}, {"errorMsg", "获取设备的基本信息失败"}}},
    {"getSSOTicket", ssoTicketAnswer, {{"errorCode", "2000"}, {"errorMsg", "获取SSOTicket"}}},
};

void sendMessage(const VmrPageCall& call) {
  if (!call.checkLength(2)) return;
  const Json* names = call.arrayParameters();
  if (!names) return;
  if (names->empty()) return call.reportError(VmrBridgeError::BadArguments);
  const std::string name = (*names)[0].is_string() ? (*names)[0].get<std::string>() : std::string();
  for (const SendMessageKind& kind : kSendMessageKinds) {
    if (!equalsIgnoreCase(name, kind.name)) continue;
    const std::string text = VmrPageCommand::answerText(kind.answer()).value_or("");
    if (text.empty()) return call.failWithObject(kind.error);
    return call.succeed(text);
  }
}

void getReturnURL(const VmrPageCall& call) {
  if (!call.checkLength(2)) return;
  if (!call.objectParameters()) return;
  std::string returnURL = state()->redirectURL();
  if (returnURL.empty())
    if (auto item = state()->pluginListItem()) returnURL = item->url;
  call.succeedWithObject({{"returnURL", returnURL}});
}

}  // namespace

std::optional<Json> VmrLoginCommands::sendMessageError(const std::string& name) {
  for (const SendMessageKind& kind : kSendMessageKinds)
    if (equalsIgnoreCase(name, kind.name)) return kind.error;
  return std::nullopt;
}

void VmrLoginCommands::addCommands() {
  VmrPageCommand::addCommand("getSSOLogin", getSSOLogin);
  VmrPageCommand::addCommand("loginUpgrade", loginUpgrade);
  VmrPageCommand::addCommand("notifyLogin", notifyLogin);
  VmrPageCommand::addCommand("checkLoginStatus", checkLoginStatus);
  VmrPageCommand::addCommand("sendMessage", sendMessage);
  VmrPageCommand::addCommand("getReturnURL", getReturnURL);
}
