/*
 * Works out which plug-in versions still need their hint and hands them to the tiles one after
 * another through the notification centre. newPluginCount builds the due map lazily;
 * queryCurrentAnimationView filters the visible tiles against it into the waiting list;
 * doNewPluginAnimation takes one entry off that list per call. The chain goes on when the stop
 * notification calls doNewPluginAnimation again, and the isGuiding flag, set from outside, holds
 * it back meanwhile. What has played is kept in the user defaults, so it outlasts the process.
 */
#include "plugin-sdk/panel/guide/VmrNewPluginGuideAnimationManager.h"

#include "platform/foundation/ProcessServices.h"
#include "platform/foundation/Value.h"
#include "plugin-sdk/core/host/VmrViewInfo.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/core/storage/VmrUserDefaultsConfig.h"
#include "plugin-sdk/panel/main/VmrMainScrollView.h"
#include "plugin-sdk/plugin-center/catalogue/VmrPluginListManager.h"
#include "plugin-sdk/plugin-center/spot/VmrPluginViewSpotTalkingDataUtil.h"

namespace {
std::string uidOf(const platform::Json& entry) {
  return platform::value::getString(entry, VmrPluginViewSpotTalkingDataUtil::kPluginUidKey);
}
}  // namespace

std::shared_ptr<VmrNewPluginGuideAnimationManager>
VmrNewPluginGuideAnimationManager::sharedVmrNewPluginGuideAnimationManager() {
  static platform::ProcessInstance<VmrNewPluginGuideAnimationManager> instance;
  bool made = false;
  auto manager = instance.get(
      [] { return std::shared_ptr<VmrNewPluginGuideAnimationManager>(new VmrNewPluginGuideAnimationManager()); },
      &made);
  // The observer is added for a newly made instance alone; adding it on each call would start
  // several hints per stop. It needs the finished shared_ptr for its weak capture, so it cannot
  // move into the constructor.
  if (made) {
    std::weak_ptr<VmrNewPluginGuideAnimationManager> weak = manager;
    manager->stopObserver_ = platform::NotificationCenter::defaultCenter().addObserverForName(
        kAnimationStopNotification, nullptr, [weak](const platform::Notification&) {
          if (auto shared = weak.lock()) shared->doNewPluginAnimation();
        });
  }
  return manager;
}

void VmrNewPluginGuideAnimationManager::buildNewPluginList() {
  // Filling the optional first means that an empty result also counts as built, so newPluginCount
  // does not scan the catalogue again.
  due_.emplace();
  const auto recorded = VmrUserDefaultsConfig::getDictionaryData(kPluginInfoListKey).value_or(platform::Json::object());
  for (const auto& item : VmrPluginListManager::getNewPluginList()) {
    if (!item || item->pluginVersion.empty()) continue;
    const std::string shown = platform::value::getString(recorded, item->pluginUid);
    // Any difference makes a plug-in due, not just a higher number: recorded "1.2" against "1.1"
    // is due, "1.1" against "1.1" is not. If an id comes twice, emplace keeps the first version.
    if (shown.empty() || shown != item->pluginVersion) due_->emplace(item->pluginUid, item->pluginVersion);
  }
  VMR_LOG("构建新磁贴动画列表");
}

std::size_t VmrNewPluginGuideAnimationManager::newPluginCount() {
  auto manager = sharedVmrNewPluginGuideAnimationManager();
  if (!manager->due_) manager->buildNewPluginList();
  return manager->due_->size();
}

bool VmrNewPluginGuideAnimationManager::pluginGuideAnimationCondition() {
  auto state = VmrGlobalVar::sharedVmrGlobalVar();
  if (state->isBroadcastingGuideAnimation()) return false;
  if (newPluginCount() == 0) return false;
  auto main = state->mainScrollView();
  if (!main || main->isBannerShowing() || !main->isMainScrollOnMainScreen()) return false;
  auto info = state->viewInfo();
  // Without view info the panel counts as not laid out from the top.
  return !(info && info->isFromTop);
}

void VmrNewPluginGuideAnimationManager::queryCurrentAnimationView(const platform::Json& info) {
  // Called for its side effect: it makes sure due_ holds a map before the loop below dereferences
  // it.
  newPluginCount();
  // Each query starts afresh, so tiles left over from an earlier one are dropped.
  waiting_ = platform::Json::array();
  if (info.is_array())
    for (const auto& entry : info)
      if (due_->contains(uidOf(entry))) waiting_.push_back(entry);
  doNewPluginAnimation();
}

void VmrNewPluginGuideAnimationManager::doNewPluginAnimation() {
  if (waiting_.empty() || isGuiding_) return;
  // A copy, because the erase on the next line would leave a reference dangling.
  const platform::Json entry = waiting_.front();
  waiting_.erase(waiting_.begin());
  const std::string id = uidOf(entry);
  std::string version;
  if (due_) {
    if (auto found = due_->find(id); found != due_->end()) {
      version = found->second;
      due_->erase(found);
    }
  }
  // The list is settled before the post: the tile's shake may end inside it.
  platform::NotificationCenter::defaultCenter().post(kAnimationPrefix + id);
  // Runs even if a nested call has already started the next tile; id and version are locals, so
  // such a call cannot change them.
  recordNewPluginAnimationWithPluginID(id, version);
}

void VmrNewPluginGuideAnimationManager::recordNewPluginAnimationWithPluginID(const std::string& pluginId,
                                                                           const std::string& version) {
  auto recorded = VmrUserDefaultsConfig::getDictionaryData(kPluginInfoListKey).value_or(platform::Json::object());
  // A stored value that is not an object is replaced, since the next line indexes by id. Otherwise
  // the other plug-ins' entries are kept and written back.
  if (!recorded.is_object()) recorded = platform::Json::object();
  recorded[pluginId] = version;
  VmrUserDefaultsConfig::setDictionaryData(recorded, kPluginInfoListKey);
}
