#pragma once
// Points out the catalogue's new plug-ins (`isNewPlugin` "Y"), one tile at a
// time, once per plug-in version.
//
// The due list (plug-in id -> version) is built once per process, on the
// first count: the new plug-ins whose version differs from the one recorded
// under "kVmrPluginInfoListKey" (id -> the version whose hint has played).
// A plug-in without a version is never due (it would shake at every start).
// Given the tiles wholly on screen, queryCurrentAnimationView keeps those
// that are due, in order, and doNewPluginAnimation posts
// "VmrNewPluginAnimation_" + the first one's id (its tile answers with the
// shake, which sets isGuiding), records it and drops it from both lists.
// "VmrNewPluginAnimationStop" (a shake that ran to its end) plays the next.
// Nothing starts while a shake runs. Main thread only.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Types.h"

class VmrNewPluginGuideAnimationManager {
 public:
  static constexpr const char* kAnimationPrefix = "VmrNewPluginAnimation_";
  static constexpr const char* kAnimationStopNotification = "VmrNewPluginAnimationStop";
  static constexpr const char* kPluginInfoListKey = "kVmrPluginInfoListKey";

  static std::shared_ptr<VmrNewPluginGuideAnimationManager> sharedVmrNewPluginGuideAnimationManager();

  // The number of due plug-ins (building the list the first time).
  static std::size_t newPluginCount();
  // YES only when no centre-page guide plays, plug-ins are due, no banner
  // shows, the main scroll view is on its tile page and the panel is not
  // laid out from the top.
  static bool pluginGuideAnimationCondition();

  bool isGuiding() const { return isGuiding_; }
  void setIsGuiding(bool guiding) { isGuiding_ = guiding; }
  const platform::Json& vmrNewPluginAnimatinList() const { return waiting_; }

  // `info`: the visible tiles' dictionaries of VmrPluginViewSpotTalkingDataUtil.
  void queryCurrentAnimationView(const platform::Json& info);
  void doNewPluginAnimation();
  static void recordNewPluginAnimationWithPluginID(const std::string& pluginId, const std::string& version);

  VmrNewPluginGuideAnimationManager(const VmrNewPluginGuideAnimationManager&) = delete;
  VmrNewPluginGuideAnimationManager& operator=(const VmrNewPluginGuideAnimationManager&) = delete;

 private:
  VmrNewPluginGuideAnimationManager() = default;
  void buildNewPluginList();

  bool isGuiding_ = false;
  std::optional<std::map<std::string, std::string>> due_;
  platform::Json waiting_ = platform::Json::array();
  std::shared_ptr<platform::NotificationCenter::Token> stopObserver_;
};
