#include "plugin-sdk/native/VmrGetPluginTool.h"

#include "hybrid-framework/facades/KVInterface_Statistics.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Text.h"
#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/models/VmrPluginListItem.h"
#include "plugin-sdk/core/neighbours/VmrPanelSeam.h"
#include "plugin-sdk/core/params/VmrParamTools.h"
#include "plugin-sdk/core/params/VmrSignTicket.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/native/VmrNativeVPPlugin.h"
#include "plugin-sdk/native/VmrNativeWiFiPlugin.h"
#include "plugin-sdk/plugin-center/opening/VmrOpenPluginViewTool.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"

namespace {

constexpr const char* kDateFormat = "yyyy-MM-dd HH:mm:ss";

}  // namespace

void VmrGetPluginTool::install() {
  VmrOpenPluginViewTool::setPluginControllerMaker(&VmrGetPluginTool::getPluginViewControllerWithPluginListItem);
}

std::string VmrGetPluginTool::wifiPluginURL() { return std::string(kNativeScheme) + "://" + "wifi"; }
std::string VmrGetPluginTool::vpPluginURL() { return std::string(kNativeScheme) + "://" + "vp"; }

VmrPluginType VmrGetPluginTool::getPluginTypeEnumByPluginURL(const std::string& url) {
  const std::string trimmed = platform::text::trim(url);
  if (trimmed == wifiPluginURL()) return VmrPluginType::NativeWiFi;
  if (trimmed == vpPluginURL()) return VmrPluginType::NativeVP;
  return VmrPluginType::Web;
}

std::shared_ptr<platform::ui::ViewController> VmrGetPluginTool::getPluginViewControllerWithPluginListItem(
    const std::shared_ptr<VmrPluginListItem>& item) {
  if (!item) return nullptr;
  switch (getPluginTypeEnumByPluginURL(item->url)) {
    case VmrPluginType::NativeWiFi:
      return getVmrWifiPluginViewController();
    case VmrPluginType::NativeVP:
      return getVmrVpPluginViewController();
    case VmrPluginType::Web:
      break;
  }
  VmrPanelSeam::shared()->clearLoadingGameObjects();
  auto container = VmrWebViewController::initWithAppModel(item, isDownloadVersionFile(item));
  VmrGlobalVar::sharedVmrGlobalVar()->setWebViewController(container);
  return container;
}

bool VmrGetPluginTool::isDownloadVersionFile(const std::shared_ptr<VmrPluginListItem>& item) {
  if (!item) return true;
  const double now = platform::clock::wallNow();
  if (!item->lastDownloadHtmlCacheVersionFileTime.empty()) {
    if (auto last = getDateFromString(item->lastDownloadHtmlCacheVersionFileTime);
        last && now - *last < kVersionFileInterval)
      return false;
  }
  item->lastDownloadHtmlCacheVersionFileTime = getStringFromDate(now);
  return true;
}

std::shared_ptr<platform::ui::ViewController> VmrGetPluginTool::getVmrWifiPluginViewController() {
  auto plugin = platform::ClassRegistry::create<VmrNativeWiFiPlugin>(VmrNativeWiFiPlugin::kClassName);
  if (!plugin) {
    VMR_LOG("宿主没有提供原生插件: " + std::string(VmrNativeWiFiPlugin::kClassName));
    return nullptr;
  }
  return plugin->initWithRegisterInfo(getParamDict(), std::to_string(configWiFiEnv()));
}

std::shared_ptr<platform::ui::ViewController> VmrGetPluginTool::getVmrVpPluginViewController() {
  auto plugin = platform::ClassRegistry::create<VmrNativeVPPlugin>(VmrNativeVPPlugin::kClassName);
  if (!plugin) {
    VMR_LOG("宿主没有提供原生插件: " + std::string(VmrNativeVPPlugin::kClassName));
    return nullptr;
  }
  plugin->setParamDict(getParamDict());
  plugin->setEnvironment(std::to_string(configVPEnv()));
  return plugin;
}

int VmrGetPluginTool::configWiFiEnv() {
  switch (VmrEnvTools::sharedVmrEnvTools()->envFlag()) {
    case 1:
    case 2:
      return 0;
    case 3:
      return 1;
    default:
      return 2;
  }
}

int VmrGetPluginTool::configVPEnv() {
  switch (VmrEnvTools::sharedVmrEnvTools()->envFlag()) {
    case 1:
    case 2:
      return 0;
    default:
      return 1;
  }
}

platform::Json VmrGetPluginTool::getParamDict() {
  auto lib = VelmoraLib::share();
  auto item = VmrGlobalVar::sharedVmrGlobalVar()->pluginListItem();
  platform::Json params = {
      {"deviceID", KVInterface_Statistics::getDeviceID()},
      {"deviceType", VmrParamTools::getDeviceName()},
      {"sourceAppid", lib->appInfo()->appId},
      {"targetAppId", item ? item->pluginUid : std::string()},
      {"pushType", ""},
      {"vorbid", lib->loginInfo()->vorbId},
      {"bundKey", VmrEnvTools::sharedVmrEnvTools()->getThirdData(0).value_or("")},
      {"ssoTicket", ""},
      {"signature", ""},
      {"timestamp", ""},
  };
  const std::string ticket = lib->loginInfo()->ssoTicket;
  if (!ticket.empty()) {
    auto sign = VmrSignTicket::create();
    params["ssoTicket"] = ticket;
    params["signature"] = sign->getSignTicket();
    params["timestamp"] = sign->timestamp();
  }
  return params;
}

std::string VmrGetPluginTool::getStringFromDate(double secondsSince1970) {
  return platform::date::format(secondsSince1970, kDateFormat);
}

std::optional<double> VmrGetPluginTool::getDateFromString(const std::string& text) {
  return platform::date::parse(text, kDateFormat);
}
