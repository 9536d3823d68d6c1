#pragma once
// Neighbours that record what the host facade's start-up, refresh, panel and
// opening ask of them, for the host tests.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"
#include "plugin-sdk/core/neighbours/VmrMessageCenterSeam.h"
#include "plugin-sdk/core/neighbours/VmrPageCommandSeam.h"
#include "plugin-sdk/core/neighbours/VmrPanelSeam.h"
#include "plugin-sdk/core/neighbours/VmrPluginCenterSeam.h"

namespace vmr::testing {

class HostPluginCenter : public VmrPluginCenterSeam {
 public:
  PluginList getFPluginList() override { return firstLevel; }
  std::shared_ptr<VmrPluginListItem> getPluginListItemPluginId(const std::string& id) override {
    for (const auto& item : catalogue)
      if (item->pluginUid == id) return item;
    return nullptr;
  }
  void openWebViewWithPluginModel(const std::shared_ptr<VmrPluginListItem>& item,
                                  const std::shared_ptr<platform::ui::ViewController>& controller,
                                  bool isNeedBackLogin) override {
    opened.push_back(item->url);
    openedOn.push_back(controller);
    openedWithLogin.push_back(isNeedBackLogin);
  }
  void loadPluginListData() override { ++pluginListLoads; }
  void loadAppListData() override { ++appListLoads; }
  void loadLocalJsonPluginListDataToDatabase() override { ++pluginSeeds; }
  void loadLocalJsonAppListDataToDatabase() override { ++appSeeds; }
  void resetPresentedViewControllers() override { ++stackResets; }
  void clearAppListArr() override { ++appListClears; }
  bool isAppListRenew() override { return appListRenewed; }
  float getConfigDataWithKey(unsigned key) override { return key == 1 ? 312.5f : 0; }

  PluginList firstLevel, catalogue;
  std::vector<std::string> opened;
  std::vector<std::shared_ptr<platform::ui::ViewController>> openedOn;
  std::vector<bool> openedWithLogin;
  int pluginListLoads = 0, appListLoads = 0, pluginSeeds = 0, appSeeds = 0, stackResets = 0, appListClears = 0;
  bool appListRenewed = false;
};

class HostMessageCenter : public VmrMessageCenterSeam {
 public:
  bool Init() override {
    ++inits;
    return true;
  }
  void setMsgLogOpen(bool on) override { logOpen.push_back(on); }
  void setUpdateOldMsgDataUserIdStatus(bool pending) override { userIdPending.push_back(pending); }
  int inits = 0;
  std::vector<bool> logOpen, userIdPending;
};

class HostPanel : public VmrPanelSeam {
 public:
  void loadCarouselMessages() override { ++carouselLoads; }
  bool isScrolling(platform::ui::View&) override { return scrolling; }
  void scrollToVelmoraHomePage(platform::ui::View&) override { calls.push_back("home"); }
  bool hasBreathView(platform::ui::View&) override { return breathView; }
  void animationUp(platform::ui::View&) override { calls.push_back("up"); }
  void animationDown(platform::ui::View&) override { calls.push_back("down"); }
  void showLoadingGameViewOnView(const std::shared_ptr<platform::ui::View>&, bool closeButton) override {
    calls.push_back(closeButton ? "loading with close" : "loading");
  }
  void hideLoadingGameView() override { calls.push_back("hide loading"); }
  int carouselLoads = 0;
  bool scrolling = false, breathView = false;
  std::vector<std::string> calls;
};

class HostPageCommands : public VmrPageCommandSeam {
 public:
  void hostAppBackToH5(std::int32_t type, const platform::Json& value) override {
    answers.push_back({{"type", type}, {"value", value}});
  }
  bool storeValue(const platform::Json& value, const std::string& key) override {
    stored[key] = value;
    return key.find('_') != std::string::npos;
  }
  std::optional<platform::Json> readValueForKey(const std::string& key) override {
    if (!stored.contains(key)) return std::nullopt;
    return stored[key];
  }
  std::vector<platform::Json> answers;
  platform::Json stored = platform::Json::object();
};

}  // namespace vmr::testing
