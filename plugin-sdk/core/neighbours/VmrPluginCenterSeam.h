#pragma once
// What the SDK core and its web container call of the plug-in center: the
// catalogue's records and list managers, the plug-in opener with its stack of
// presented controllers, the sub-menu and the download center.
//
// The plug-in center installs its implementation; until then the default acts
// as an empty system: no plug-ins, nothing opens, no call-back. The catalogue
// flags and data versions are kept under their user defaults by the default as
// by the real managers. Called on the main thread.
#include <memory>
#include <string>
#include <vector>

#include "plugin-sdk/core/models/VmrPluginListItem.h"

namespace platform::ui {
class ViewController;
}

class VmrPluginCenterSeam {
 public:
  using PluginList = std::vector<std::shared_ptr<VmrPluginListItem>>;
  using Controllers = std::vector<std::shared_ptr<platform::ui::ViewController>>;

  VmrPluginCenterSeam() = default;
  virtual ~VmrPluginCenterSeam() = default;

  // The installed plug-in center (the empty default when none is).
  static std::shared_ptr<VmrPluginCenterSeam> shared();
  // nullptr puts the empty default back.
  static void install(std::shared_ptr<VmrPluginCenterSeam> pluginCenter);

  // ---- catalogue (VmrPluginListManager, VmrPluginListDescManager, VmrAppListManager)
  // Every stored plug-in, by order index.
  virtual PluginList getPluginList() { return {}; }
  virtual std::shared_ptr<VmrPluginListItem> getPluginListItemPluginId(const std::string& pluginId) {
    (void)pluginId;
    return nullptr;
  }
  // The first-level plug-ins of the stored catalogue.
  virtual PluginList getFPluginList() { return {}; }
  // Content requests of the tiles whose plug-ins show a summary.
  virtual void requestAllPluginContent(int unused) { (void)unused; }
  virtual void requestOneSpecialPluginContent(int unused, const std::string& pluginId) {
    (void)unused;
    (void)pluginId;
  }
  // Server refreshes under their own daily throttles, and the seeds of the bundle.
  virtual void loadPluginListData() {}
  virtual void loadAppListData() {}
  virtual void loadLocalJsonPluginListDataToDatabase() {}
  virtual void loadLocalJsonAppListDataToDatabase() {}
  // The data version of the stored app catalogue ("" when none is stored).
  virtual std::string appListDataVersion();
  // Store under "VelmoraIsLoadLocalJsonPluginListData", "VelmoraIsLoadLocalJsonAppListData",
  // "VelmoraPluginListDataVersion" and "VelmoraAppListDataVersion".
  virtual void updateIsLoadLocalJsonPluginListData(bool loaded);
  virtual void updateIsLoadLocalJsonAppListData(bool loaded);
  virtual void updatePluginListDataVersion(const std::string& version);
  virtual void updateAppListDataVersion(const std::string& version);

  // ---- opening (VmrOpenPluginViewTool)
  // Opens the plug-in in the web container over the host's controller (or the
  // given one); one that needs a login first goes to the host's login when
  // isNeedBackLogin is YES.
  virtual void openWebViewWithPluginModel(const std::shared_ptr<VmrPluginListItem>& item, bool isNeedBackLogin) {
    (void)item;
    (void)isNeedBackLogin;
  }
  virtual void openWebViewWithPluginModel(const std::shared_ptr<VmrPluginListItem>& item,
                                          const std::shared_ptr<platform::ui::ViewController>& controller,
                                          bool isNeedBackLogin) {
    (void)controller;
    openWebViewWithPluginModel(item, isNeedBackLogin);
  }
  virtual void closePluginView() {}
  // The controller of a plug-in record; none for a record without address.
  virtual std::shared_ptr<platform::ui::ViewController> getPluginControllerWithVmrPluginModel(
      const std::shared_ptr<VmrPluginListItem>& item) {
    (void)item;
    return nullptr;
  }
  // The plug-in controllers presented so far (the host facade appends the
  // voice panel; the hand-back to the login removes its last entry).
  virtual Controllers& presentedViewControllers() { return presented_; }
  virtual void resetPresentedViewControllers() { presented_.clear(); }

  // ---- sub-menu, tiles and download center
  virtual void menuViewExitAndDestory(bool animated) { (void)animated; }
  // A layout value of the tile configuration (key 1: the tile area height).
  virtual float getConfigDataWithKey(unsigned key) {
    (void)key;
    return 0;
  }
  virtual void clearAppListArr() {}
  virtual bool isAppListRenew() { return false; }

 private:
  Controllers presented_;
};
