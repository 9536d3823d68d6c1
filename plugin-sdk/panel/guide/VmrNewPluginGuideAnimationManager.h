#pragma once
// Points out the catalogue's new plug-ins (`isNewPlugin` "Y") one at a time:
// given the tiles wholly visible, it takes the first new plug-in among them
// whose guide has not been shown for its `pluginVersion`, records it as shown
// (user default "VmrNewPluginGuideShownVersion" + id) and posts
// "VmrNewPluginAnimation_" + its id, which its tile answers with the shake;
// "VmrNewPluginAnimationStop" (the shake's end) frees it for the next one.
// Nothing starts while a shake runs (isGuiding). Main thread.
#include <memory>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Types.h"

class VmrNewPluginGuideAnimationManager {
 public:
  static constexpr const char* kAnimationPrefix = "VmrNewPluginAnimation_";
  static constexpr const char* kAnimationStopNotification = "VmrNewPluginAnimationStop";

  static std::shared_ptr<VmrNewPluginGuideAnimationManager> sharedVmrNewPluginGuideAnimationManager();

  // YES only when no guide animation plays, new plug-ins exist, no banner
  // shows, the main scroll view is on its tile page and the panel is not
  // laid out from the top.
  static bool pluginGuideAnimationCondition();

  bool isGuiding() const { return isGuiding_; }
  void setIsGuiding(bool guiding) { isGuiding_ = guiding; }

  // `info`: the visible tiles' dictionaries of VmrPluginViewSpotTalkingDataUtil.
  void queryCurrentAnimationView(const platform::Json& info);

  VmrNewPluginGuideAnimationManager(const VmrNewPluginGuideAnimationManager&) = delete;
  VmrNewPluginGuideAnimationManager& operator=(const VmrNewPluginGuideAnimationManager&) = delete;

 private:
  VmrNewPluginGuideAnimationManager() = default;
  void startNext();

  bool isGuiding_ = false;
  platform::Json visible_ = platform::Json::array();
  std::shared_ptr<platform::NotificationCenter::Token> stopObserver_;
};
