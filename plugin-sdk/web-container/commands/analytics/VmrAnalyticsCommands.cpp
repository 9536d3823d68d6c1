#include "plugin-sdk/web-container/commands/analytics/VmrAnalyticsCommands.h"

#include "platform/foundation/Value.h"
#include "plugin-sdk/core/analytics/VmrTalkingData.h"
#include "plugin-sdk/core/models/VmrPluginListItem.h"
#include "plugin-sdk/core/neighbours/VmrPluginCenterSeam.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/web-container/bridge/VmrPageCommand.h"
#include "plugin-sdk/web-container/commands/VmrCommandValues.h"
#include "plugin-sdk/web-container/commands/analytics/VmrAppLoadingList.h"
#include "plugin-sdk/web-container/controller/VmrWebViewController.h"

using platform::Json;
using vmr::commands::exists;
using vmr::commands::isEmptyText;
using vmr::commands::textOf;

namespace {

void saveTalkingData(const VmrPageCall& call) {
  if (!call.checkLength(2)) return;
  const Json* p = call.objectParameters();
  if (!p) return;
  if (!exists(*p, "event") || !exists(*p, "label") || isEmptyText(*p, "event") || isEmptyText(*p, "label"))
    return call.reportError(VmrBridgeError::BadArguments);
  const Json* map = platform::value::find(*p, "map");
  Json parameters = map && map->is_object() ? *map : Json::object();
  auto item = VmrGlobalVar::sharedVmrGlobalVar()->pluginListItem();
  parameters["Pluginid"] = item ? item->pluginUid : std::string();
  VmrTalkingData::saveTalkingEvent(textOf(*p, "event"), textOf(*p, "label"), parameters);
  call.succeedWithObject({{"successMsg", "talkingData记录成功"}});
}

void setCloseTalkingDataParams(const VmrPageCall& call) {
  if (!call.checkLength(2)) return;
  const Json* p = call.objectParameters();
  if (!p) return;
  Json info = Json::object();
  for (const auto& [key, value] : p->items())
    info[key] = value.is_string() ? value.get<std::string>() : std::string();
  if (auto controller = call.pageController()) controller->setWebPageInfoDic(std::move(info));
  call.succeedWithObject({{"successMsg", "记录页面信息成功"}});
}

void requestAppLoadingList(const VmrPageCall& call) {
  if (!call.checkLength(2)) return;
  auto center = VmrPluginCenterSeam::shared();
  if (!center->appListDataVersion().empty()) return call.succeed("0");
  center->loadAppListData();
  call.fail("1");
}

void getAppLoadingList(const VmrPageCall& call) {
  if (!call.checkLength(2)) return;
  Json list = Json::array();
  if (auto apps = VmrAppLoadingList::read())
    for (Json entry : *apps) {
      if (entry.is_object())
        entry["isInstalled"] = VmrAppLoadingList::canOpen(textOf(entry, "iosPkg")) ? "Y" : "N";
      list.push_back(std::move(entry));
    }
  const std::string text = list.empty() ? std::string() : VmrPageCommand::answerText(list).value_or("");
  if (text.empty()) return call.fail("1");
  VmrAppLoadingList::write(text);
  call.succeed(text);
}

}  // namespace

void VmrAnalyticsCommands::addCommands() {
  VmrPageCommand::addCommand("saveTalkingData", saveTalkingData);
  VmrPageCommand::addCommand("setCloseTalkingDataParams", setCloseTalkingDataParams);
  VmrPageCommand::addCommand("requestAppLoadingList", requestAppLoadingList);
  VmrPageCommand::addCommand("getAppLoadingList", getAppLoadingList);
}
