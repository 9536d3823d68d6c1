#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/plugin-center/spot/VmrPluginViewSpotTalkingDataUtil.h"

#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Screen.h"
#include "plugin-sdk/core/analytics/VmrTalkingData.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/state/VmrLog.h"
#include "plugin-sdk/plugin-center/tiles/VmrPluginView.h"

std::optional<platform::Json> VmrPluginViewSpotTalkingDataUtil::getUISpottedPluginViewInfoArrWithScrollViewBoundX(
    double offset, const std::vector<std::shared_ptr<platform::ui::View>>& coverBgViewsArray,
    const std::vector<std::shared_ptr<VmrPluginView>>& coverViewsArray) {
  if (VmrGlobalVar::sharedVmrGlobalVar()->isPluginListLocalData()) return std::nullopt;
  if (coverBgViewsArray.size() != coverViewsArray.size()) return std::nullopt;
  const double page = VmrScreenAdaptation::panelWidth();
  platform::Json info = platform::Json::array();
  for (std::size_t i = 0; i < coverViewsArray.size(); ++i) {
    const auto& tile = coverViewsArray[i];
    const auto& holder = coverBgViewsArray[i];
    if (!tile || !holder) continue;
    // The logo's inset counts on both sides: a tile is seen when its logo is.
    const double x = holder->frame().x();
    const double inset = tile->getPluginViewLogoRightDistance();
    if (x + inset < offset || x + tile->frame().width() - inset > offset + page) continue;
    const std::string uid = tile->pluginListItem() ? tile->pluginListItem()->pluginUid : std::string();
    const std::string position = std::to_string(tile->tag() - 10000);
    VMR_LOG("记录曝光：" + position + "——" + uid + "——" + (tile->pluginListItem() ? tile->pluginListItem()->title : ""));
    info.push_back({{kPluginUidKey, uid}, {kPositionKey, position}});
  }
  return info;
}

void VmrPluginViewSpotTalkingDataUtil::talkingDataThePluginViewSpot(const platform::Json& info,
                                                                   const std::string& event,
                                                                   const std::string& model) {
  if (!info.is_array() || info.empty()) return;
  auto defaults = platform::UserDefaults::standard();
  // The test reads the store as it was when the call began; the copy takes the new times.
  const platform::Json stored = defaults->dictionaryForKey(kReportTimesKey).value_or(platform::Json::object());
  platform::Json times = stored;
  const double now = platform::clock::wallNow();
  bool recorded = false;
  for (const auto& entry : info) {
    const std::string id = platform::value::getString(entry, kPluginUidKey);
    const double last = platform::value::getNumber(stored, id, -1);
    if (last >= 0 && std::fabs(now - last) < kReportInterval) continue;
    VmrTalkingData::trackEventModelPluginIdPosId(event, "插件曝光", model, id, platform::value::getString(entry, kPositionKey));
    times[id] = now;
    recorded = true;
  }
  if (!recorded) return;
  defaults->setObject(times, kReportTimesKey);
  defaults->synchronize();
}
