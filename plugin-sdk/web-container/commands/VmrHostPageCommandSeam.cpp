#include "plugin-sdk/web-container/commands/VmrHostPageCommandSeam.h"

#include "plugin-sdk/web-container/commands/host/VmrWebPluginInvokeHostAppContent.h"
#include "plugin-sdk/web-container/commands/sharedvalues/VmrWebPluginSharedSaveArea.h"

void VmrHostPageCommandSeam::hostAppBackToH5(std::int32_t type, const platform::Json& backPargram) {
  VmrWebPluginInvokeHostAppContent::create()->hostAppBackToH5(type, backPargram);
}

bool VmrHostPageCommandSeam::storeValue(const platform::Json& value, const std::string& key) {
  return VmrWebPluginSharedSaveArea::create()->storeValue(value, key);
}

std::optional<platform::Json> VmrHostPageCommandSeam::readValueForKey(const std::string& key) {
  return VmrWebPluginSharedSaveArea::create()->readValueForKey(key);
}
