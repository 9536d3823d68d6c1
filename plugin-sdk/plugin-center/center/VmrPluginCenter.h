#pragma once
// The plug-in center behind the SDK core's plug-in-center seam: the
// catalogue's getters and refreshes (VmrPluginListManager, VmrAppListManager),
// the content requests (VmrPluginListDescManager), the seeds and data
// versions, the opening of plug-ins (VmrOpenPluginViewTool, whose stack is
// the seam's stack of presented controllers), the sub-plug-in menu, the
// tile metrics and the app download center's installed split.
//
// install() puts it behind the seam; the SDK's start-up calls it once (after
// the web container has set up its defaults), tests in their set-up.
// Called on the main thread.
#include <memory>

#include "plugin-sdk/core/neighbours/VmrPluginCenterSeam.h"

class VmrPluginCenter : public VmrPluginCenterSeam {
 public:
  static void install();

  PluginList getPluginList() override;
  std::shared_ptr<VmrPluginListItem> getPluginListItemPluginId(const std::string& pluginId) override;
  PluginList getFPluginList() override;
  void requestAllPluginContent(int type) override;
  void requestOneSpecialPluginContent(int type, const std::string& pluginId) override;
  void loadPluginListData() override;
  void loadAppListData() override;
  void loadLocalJsonPluginListDataToDatabase() override;
  void loadLocalJsonAppListDataToDatabase() override;
  std::string appListDataVersion() override;
  void updateIsLoadLocalJsonPluginListData(bool loaded) override;
  void updateIsLoadLocalJsonAppListData(bool loaded) override;
  void updatePluginListDataVersion(const std::string& version) override;
  void updateAppListDataVersion(const std::string& version) override;

  void openWebViewWithPluginModel(const std::shared_ptr<VmrPluginListItem>& item, bool isNeedBackLogin) override;
  void openWebViewWithPluginModel(const std::shared_ptr<VmrPluginListItem>& item,
                                  const std::shared_ptr<platform::ui::ViewController>& controller,
                                  bool isNeedBackLogin) override;
  void closePluginView() override;
  std::shared_ptr<platform::ui::ViewController> getPluginControllerWithVmrPluginModel(
      const std::shared_ptr<VmrPluginListItem>& item) override;
  Controllers& presentedViewControllers() override;
  void resetPresentedViewControllers() override;

  void menuViewExitAndDestory(bool animated) override;
  float getConfigDataWithKey(unsigned key) override;
  void clearAppListArr() override;
  bool isAppListRenew() override;
};
