#include "plugin-sdk/plugin-center/center/VmrPluginCenter.h"

#include "plugin-sdk/plugin-center/app-center/VmrDownloadCenterViewManager.h"
#include "plugin-sdk/plugin-center/apps/VmrAppListManager.h"
#include "plugin-sdk/plugin-center/catalogue/VmrPluginListManager.h"
#include "plugin-sdk/plugin-center/content/VmrPluginListDescManager.h"
#include "plugin-sdk/plugin-center/opening/VmrOpenPluginViewTool.h"
#include "plugin-sdk/plugin-center/tiles/VmrPluginView.h"
#include "plugin-sdk/plugin-center/tiles/VmrSubMenuView.h"

namespace {
std::shared_ptr<VmrOpenPluginViewTool> opener() { return VmrOpenPluginViewTool::sharedVmrOpenPluginViewTool(); }
}  // namespace

void VmrPluginCenter::install() { VmrPluginCenterSeam::install(std::make_shared<VmrPluginCenter>()); }

VmrPluginCenter::PluginList VmrPluginCenter::getPluginList() { return VmrPluginListManager::getPluginList(); }

std::shared_ptr<VmrPluginListItem> VmrPluginCenter::getPluginListItemPluginId(const std::string& pluginId) {
  return VmrPluginListManager::getPluginListItemPluginId(pluginId);
}

VmrPluginCenter::PluginList VmrPluginCenter::getFPluginList() { return VmrPluginListManager::getFPluginList(); }

void VmrPluginCenter::requestAllPluginContent(int type) { VmrPluginListDescManager().requestAllPluginContent(type); }

void VmrPluginCenter::requestOneSpecialPluginContent(int type, const std::string& pluginId) {
  VmrPluginListDescManager().requestOneSpecialPluginContent(type, pluginId);
}

void VmrPluginCenter::loadPluginListData() { std::make_shared<VmrPluginListManager>()->loadData(); }
void VmrPluginCenter::loadAppListData() { std::make_shared<VmrAppListManager>()->loadData(); }

void VmrPluginCenter::loadLocalJsonPluginListDataToDatabase() {
  std::make_shared<VmrPluginListManager>()->loadLocalJsonPluginListDataToDatabase();
}

void VmrPluginCenter::loadLocalJsonAppListDataToDatabase() {
  std::make_shared<VmrAppListManager>()->loadLocalJsonAppListDataToDatabase();
}

std::string VmrPluginCenter::appListDataVersion() {
  return std::make_shared<VmrAppListManager>()->dataVersion().value_or("");
}

void VmrPluginCenter::updateIsLoadLocalJsonPluginListData(bool loaded) {
  std::make_shared<VmrPluginListManager>()->updateIsLoadLocalJsonPluginListData(loaded);
}

void VmrPluginCenter::updateIsLoadLocalJsonAppListData(bool loaded) {
  std::make_shared<VmrAppListManager>()->updateIsLoadLocalJsonAppListData(loaded);
}

void VmrPluginCenter::updatePluginListDataVersion(const std::string& version) {
  std::make_shared<VmrPluginListManager>()->updatePluginListDataVersion(version);
}

void VmrPluginCenter::updateAppListDataVersion(const std::string& version) {
  std::make_shared<VmrAppListManager>()->updateDataVersion(version);
}

void VmrPluginCenter::openWebViewWithPluginModel(const std::shared_ptr<VmrPluginListItem>& item, bool isNeedBackLogin) {
  opener()->openWebViewWithPluginModel(item, isNeedBackLogin);
}

void VmrPluginCenter::openWebViewWithPluginModel(const std::shared_ptr<VmrPluginListItem>& item,
                                                 const std::shared_ptr<platform::ui::ViewController>& controller,
                                                 bool isNeedBackLogin) {
  opener()->openWebViewWithPluginModel(item, controller, isNeedBackLogin);
}

void VmrPluginCenter::closePluginView() { opener()->closePluginView(); }

std::shared_ptr<platform::ui::ViewController> VmrPluginCenter::getPluginControllerWithVmrPluginModel(
    const std::shared_ptr<VmrPluginListItem>& item) {
  return opener()->getPluginControllerWithVmrPluginModel(item);
}

VmrPluginCenter::Controllers& VmrPluginCenter::presentedViewControllers() { return opener()->presentedViewControllers(); }

void VmrPluginCenter::resetPresentedViewControllers() { opener()->resetPresentedViewControllers(); }

void VmrPluginCenter::menuViewExitAndDestory(bool animated) { VmrSubMenuView::menuViewExitAndDestory(animated); }

float VmrPluginCenter::getConfigDataWithKey(unsigned key) {
  return static_cast<float>(VmrPluginView::getConfigDataWithKey(key));
}

void VmrPluginCenter::clearAppListArr() { VmrDownloadCenterViewManager::clearAppListArr(); }

bool VmrPluginCenter::isAppListRenew() { return VmrDownloadCenterViewManager().isAppListRenew(); }
