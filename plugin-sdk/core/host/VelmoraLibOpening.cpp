// The host's opening of its own plug-ins, its hand-offs to page commands and
// the loading view, as operations of VelmoraLib.
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "plugin-sdk/core/analytics/VmrTalkingData.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/neighbours/VmrPageCommandSeam.h"
#include "plugin-sdk/core/neighbours/VmrPanelSeam.h"
#include "plugin-sdk/core/neighbours/VmrPluginCenterSeam.h"
#include "plugin-sdk/core/params/VmrEncode.h"
#include "plugin-sdk/core/state/VmrLog.h"

void VelmoraLib::openPluginWithId(const std::string& pluginId, const std::string& extraParamValue,
                                  const std::shared_ptr<platform::ui::ViewController>& controller) {
  VMR_LOG("宿主打开插件: " + pluginId);
  auto pluginCenter = VmrPluginCenterSeam::shared();
  std::string id = pluginId;
  if (id.empty()) {
    const auto firstLevel = pluginCenter->getFPluginList();
    if (firstLevel.empty() || !firstLevel.front()) {
      VMR_LOG("宿主自定义插件没有配置,无法打开指定插件");
      return;
    }
    id = firstLevel.front()->pluginUid;
  }
  auto stored = pluginCenter->getPluginListItemPluginId(id);
  if (!stored) {
    VMR_LOG_WARNING("宿主打开插件失败, 没有该插件: " + id);
    return;
  }
  if (!platform::text::equalsIgnoreCase(stored->displayScenarios, "F")) {
    VMR_LOG("由宿主直接打开插件，该插件属于维莫拉插件，非宿主插件，不能打开，返回");
    return;
  }
  // The address is built on a copy: the stored item keeps its own, so a
  // second opening gives the same address.
  auto item = std::make_shared<VmrPluginListItem>(*stored);
  if (!extraParamValue.empty()) {
    VmrGlobalVar::sharedVmrGlobalVar()->setExtraParamToH5FromHostApp(extraParamValue);
    const std::string separator = item->url.find('?') != std::string::npos ? "&" : "?";
    item->url += separator + "pluginId=" + id + "&extraParamValue=" + VmrEncode::encodeURL(extraParamValue);
  }
  VMR_LOG("宿主打开插件: " + id + " " + platform::loggableUrl(item->url));
  VmrTalkingData::trackEventPluginIdExtraDic("宿主调用", "插件打开", id, platform::Json::object());
  pluginCenter->openWebViewWithPluginModel(item, controller, true);
  VmrGlobalVar::sharedVmrGlobalVar()->setVmrWebViewOpenType(1);
}

void VelmoraLib::onBackToHostAppNativeHandleType(std::int32_t type, const platform::Json& backPargram) {
  VmrPageCommandSeam::shared()->hostAppBackToH5(type, backPargram);
}

bool VelmoraLib::setPluginValue(const platform::Json& value, const std::string& key) {
  return VmrPageCommandSeam::shared()->storeValue(value, key);
}

std::optional<platform::Json> VelmoraLib::getPluginValueForKey(const std::string& key) {
  return VmrPageCommandSeam::shared()->readValueForKey(key);
}

void VelmoraLib::showLoadingGameViewOnView(const std::shared_ptr<platform::ui::View>& view, bool haveCloseButton) {
  VmrPanelSeam::shared()->showLoadingGameViewOnView(view, haveCloseButton);
}

void VelmoraLib::removeLoadingGameView() { VmrPanelSeam::shared()->hideLoadingGameView(); }
