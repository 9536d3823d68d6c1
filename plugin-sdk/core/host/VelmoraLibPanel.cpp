// The data refresh and the panel operations of VelmoraLib.
#include <cfloat>
#include <cmath>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "plugin-sdk/core/config/VmrCommonConfigManager.h"
#include "plugin-sdk/core/env/VmrEnvTools.h"
#include "plugin-sdk/core/env/VmrOnlineConfigURLManager.h"
#include "plugin-sdk/core/host/VelmoraLib.h"
#include "plugin-sdk/core/neighbours/VmrPanelSeam.h"
#include "plugin-sdk/core/neighbours/VmrPluginCenterSeam.h"
#include "plugin-sdk/core/request/VmrModelManager.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/switch/VmrMistakeSwitchManager.h"
#include "plugin-sdk/core/switch/VmrSwitchManager.h"

namespace {

constexpr const char* kVoiceListManagerClass = "VmrVoiceMapperListManager";
constexpr const char* kGetAppListNotification = "VelmoraGetAppListNotification";
constexpr const char* kCheckOperationPluginNotification = "VelmoraCheckOperationPluginStatusNotification";

}  // namespace

void VelmoraLib::requestVelmoraData() {
  auto defaults = platform::UserDefaults::standard();
  const double now = platform::clock::wallNow();
  const double last = defaults->dateForKey(kRefreshDateKey).value_or(0);
  const bool tooSoon = last > 0 && std::trunc(std::fabs(now - last)) < kRefreshInterval;
  if (tooSoon) VMR_LOG("在一分钟之内不重复请求维莫拉接口requestVelmoraData");
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  if (!isVelmoraInit_ || !state->bgViewOfMain() || tooSoon) return;

  std::make_shared<VmrOnlineConfigURLManager>()->loadFileData();
  std::make_shared<VmrMistakeSwitchManager>()->loadData();
  if (!VmrSwitchManager::isVelmoraOpen()) return;
  std::make_shared<VmrCommonConfigManager>()->loadData();
  auto pluginCenter = VmrPluginCenterSeam::shared();
  pluginCenter->loadPluginListData();
  pluginCenter->loadAppListData();
  // The voice list comes only with a host that brings its manager.
  if (auto voiceList = platform::ClassRegistry::create<VmrModelManager>(kVoiceListManagerClass)) voiceList->loadData();
  VmrPanelSeam::shared()->loadCarouselMessages();
  defaults->setDate(now, kRefreshDateKey);
  VMR_LOG("维莫拉SDK环境: " + VmrEnvTools::sharedVmrEnvTools()->envDesc() + ", 版本: " + state->velMoraSdkVersion() +
          ", 发布日期: " + state->velMoraSdkReleaseDate());
}

std::shared_ptr<VmrMainBgView> VelmoraLib::createVelmoraView(
    const std::shared_ptr<VmrViewInfo>& viewInfo, const std::shared_ptr<platform::ui::ViewController>& controller) {
  if (!isVelmoraInit_) return nullptr;
  auto pluginCenter = VmrPluginCenterSeam::shared();
  pluginCenter->resetPresentedViewControllers();
  pluginCenter->clearAppListArr();
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  auto info = viewInfo ? viewInfo : std::make_shared<VmrViewInfo>();
  state->setViewInfo(info);
  state->setSuperController(controller);
  if (auto root = state->bgViewOfMain()) return root;

  auto root = VmrMainBgView::initWithFrame(info->viewframe);
  state->setBgViewOfMain(root);
  auto scrollView = VmrPanelSeam::shared()->createMainScrollView(root->bounds());
  if (scrollView) {
    setMainScrollView(scrollView);
    root->insertSubview(scrollView, 0);
  }
  renewAppList();
  if (!VmrSwitchManager::isVelmoraOpen()) root->setHidden(true);
  return root;
}

void VelmoraLib::renewAppList() {
  if (VmrPluginCenterSeam::shared()->isAppListRenew())
    platform::NotificationCenter::defaultCenter().post(kGetAppListNotification);
  else
    VMR_LOG("应用列表没有变化");
}

void VelmoraLib::managerVelmoraView() {
  std::weak_ptr<VelmoraLib> weak = weak_from_this();
  platform::onMain([weak] {
    auto self = weak.lock();
    if (!self) return;
    auto root = VmrGlobalVar::sharedVmrGlobalVar()->bgViewOfMain();
    if (VmrSwitchManager::isVelmoraOpen()) {
      if (root) root->setHidden(false);
      self->requestVelmoraData();
    } else if (root) {
      root->setHidden(true);
    }
  });
}

void VelmoraLib::scrollToVelmoraHomePage() {
  auto scrollView = mainScrollView();
  if (!VmrSwitchManager::isVelmoraOpen() || !scrollView) return;
  auto panel = VmrPanelSeam::shared();
  if (panel->isScrolling(*scrollView)) return;
  panel->scrollToVelmoraHomePage(*scrollView);
  platform::onMain([] { platform::NotificationCenter::defaultCenter().post(kCheckOperationPluginNotification); });
}

void VelmoraLib::animationUp() {
  auto scrollView = mainScrollView();
  if (!VmrSwitchManager::isVelmoraOpen() || !scrollView) return;
  auto panel = VmrPanelSeam::shared();
  if (panel->hasBreathView(*scrollView)) panel->animationUp(*scrollView);
}

void VelmoraLib::animationDown() {
  auto scrollView = mainScrollView();
  if (!VmrSwitchManager::isVelmoraOpen() || !scrollView) return;
  auto panel = VmrPanelSeam::shared();
  if (panel->hasBreathView(*scrollView)) panel->animationDown(*scrollView);
}

float VelmoraLib::getMiddleViewHeight() const {
  if (!VmrSwitchManager::isVelmoraOpen()) return FLT_MAX;
  return VmrPluginCenterSeam::shared()->getConfigDataWithKey(1);
}
