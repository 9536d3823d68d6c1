#include "plugin-sdk/plugin-center/content/VmrPluginListDescManager.h"

#include "platform/foundation/Text.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/plugin-center/catalogue/VmrPluginListManager.h"
#include "plugin-sdk/plugin-center/content/VmrPluginListItemDescManager.h"

using platform::text::equalsIgnoreCase;

bool VmrPluginListDescManager::qualifies(const VmrPluginListItem& item) {
  return equalsIgnoreCase(item.hasMessage, "Y") && !item.messageUrl.empty();
}

namespace {

void request(int type, const std::shared_ptr<VmrPluginListItem>& item) {
  if (!VmrPluginListDescNetworkServer::isAllowedContentUrl(*item)) {
    VMR_LOG("the content address is not the plug-in's: nothing is asked");
    return;
  }
  VmrPluginListItemDescManager::initWithluginContent(type, item)->loadData();
}

}  // namespace

void VmrPluginListDescManager::requestAllPluginContent(int type) {
  for (const auto& item : VmrPluginListManager::getPluginList())
    if (qualifies(*item)) request(type, item);
}

void VmrPluginListDescManager::requestOneSpecialPluginContent(int type, const std::string& pluginId) {
  for (const auto& item : VmrPluginListManager::getPluginList()) {
    if (!qualifies(*item) || !equalsIgnoreCase(item->pluginUid, pluginId)) continue;
    VMR_LOG("当前关闭插件pluginListItem.pluginUid = " + item->pluginUid);
    request(type, item);
    return;
  }
}
