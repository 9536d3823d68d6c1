#include "plugin-sdk/panel/guide/VmrNewPluginGuideAnimationManager.h"

#include "platform/foundation/TestReset.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"
#include "plugin-sdk/core/host/VmrViewInfo.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/panel/main/VmrMainScrollView.h"
#include "plugin-sdk/panel/spot/VmrPluginViewSpotTalkingDataUtil.h"
#include "plugin-sdk/plugin-center/catalogue/VmrPluginListManager.h"

namespace {
std::string shownKey(const std::string& pluginUid) { return "VmrNewPluginGuideShownVersion" + pluginUid; }
}  // namespace

std::shared_ptr<VmrNewPluginGuideAnimationManager>
VmrNewPluginGuideAnimationManager::sharedVmrNewPluginGuideAnimationManager() {
  static platform::ResettableInstance<VmrNewPluginGuideAnimationManager> instance;
  bool made = false;
  auto manager = instance.get(
      [] { return std::shared_ptr<VmrNewPluginGuideAnimationManager>(new VmrNewPluginGuideAnimationManager()); },
      &made);
  if (made) {
    std::weak_ptr<VmrNewPluginGuideAnimationManager> weak = manager;
    manager->stopObserver_ = platform::NotificationCenter::defaultCenter().addObserverForName(
        kAnimationStopNotification, nullptr, [weak](const platform::Notification&) {
          if (auto shared = weak.lock()) {
            shared->isGuiding_ = false;
            shared->startNext();
          }
        });
  }
  return manager;
}

bool VmrNewPluginGuideAnimationManager::pluginGuideAnimationCondition() {
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  if (state->isBroadcastingGuideAnimation()) return false;
  if (VmrPluginListManager::getNewPluginList().empty()) return false;
  auto main = state->mainScrollView();
  if (!main || main->isBannerShowing() || !main->isMainScrollOnMainScreen()) return false;
  auto info = state->viewInfo();
  return !(info && info->isFromTop);
}

void VmrNewPluginGuideAnimationManager::queryCurrentAnimationView(const platform::Json& info) {
  visible_ = info.is_array() ? info : platform::Json::array();
  startNext();
}

void VmrNewPluginGuideAnimationManager::startNext() {
  if (isGuiding_) return;
  auto defaults = platform::UserDefaults::standard();
  for (const auto& entry : visible_) {
    const std::string id = platform::value::getString(entry, VmrPluginViewSpotTalkingDataUtil::kPluginUidKey);
    auto item = VmrPluginListManager::getPluginListItemPluginId(id);
    if (!item || item->isNewPlugin != "Y") continue;
    if (defaults->stringForKey(shownKey(id)) == item->pluginVersion) continue;
    defaults->setString(item->pluginVersion, shownKey(id));
    defaults->synchronize();
    isGuiding_ = true;
    platform::NotificationCenter::defaultCenter().post(kAnimationPrefix + id);
    return;
  }
}
