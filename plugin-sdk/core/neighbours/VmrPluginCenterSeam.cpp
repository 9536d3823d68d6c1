#include "plugin-sdk/core/neighbours/VmrPluginCenterSeam.h"

#include "platform/foundation/UserDefaults.h"
#include "plugin-sdk/core/neighbours/VmrSeamSlot.h"

namespace {
VmrSeamSlot<VmrPluginCenterSeam>& slot() {
  static VmrSeamSlot<VmrPluginCenterSeam> installed;
  return installed;
}
}  // namespace

std::shared_ptr<VmrPluginCenterSeam> VmrPluginCenterSeam::shared() { return slot().get(); }

void VmrPluginCenterSeam::install(std::shared_ptr<VmrPluginCenterSeam> pluginCenter) {
  slot().install(std::move(pluginCenter));
}

std::string VmrPluginCenterSeam::appListDataVersion() {
  return platform::UserDefaults::standard()->stringForKey("VelmoraAppListDataVersion").value_or("");
}

void VmrPluginCenterSeam::updateIsLoadLocalJsonPluginListData(bool loaded) {
  platform::UserDefaults::standard()->setBool(loaded, "VelmoraIsLoadLocalJsonPluginListData");
}

void VmrPluginCenterSeam::updateIsLoadLocalJsonAppListData(bool loaded) {
  platform::UserDefaults::standard()->setBool(loaded, "VelmoraIsLoadLocalJsonAppListData");
}

void VmrPluginCenterSeam::updatePluginListDataVersion(const std::string& version) {
  platform::UserDefaults::standard()->setString(version, "VelmoraPluginListDataVersion");
}

void VmrPluginCenterSeam::updateAppListDataVersion(const std::string& version) {
  platform::UserDefaults::standard()->setString(version, "VelmoraAppListDataVersion");
}
