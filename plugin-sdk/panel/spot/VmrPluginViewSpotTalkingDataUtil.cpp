/*
 * Works out which plugin tiles are in view on the current page of the scrolling list and reports
 * their exposure, with a minimum interval between reports for one plugin. The first step yields a
 * JSON array of plugin ids and positions, which the second takes as input, keeping its last report
 * times in the user defaults.
 */
#include "plugin-sdk/panel/spot/VmrPluginViewSpotTalkingDataUtil.h"

#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Screen.h"
#include "plugin-sdk/core/analytics/VmrTalkingData.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/plugin-center/tiles/VmrPluginView.h"

std::optional<platform::Json> VmrPluginViewSpotTalkingDataUtil::getUISpottedPluginViewInfoArrWithScrollViewBoundX(
    double offset, const std::vector<std::shared_ptr<platform::ui::View>>& coverBgViewsArray,
    const std::vector<std::shared_ptr<VmrPluginView>>& coverViewsArray) {
  if (VmrGlobalVar::sharedVmrGlobalVar()->isPluginListLocalData()) return std::nullopt;
  // The arrays are parallel: the background at an index gives the place of the tile at that index,
  // so unequal sizes give no answer.
  if (coverBgViewsArray.size() != coverViewsArray.size()) return std::nullopt;
  const double page = VmrPluginView::pageWidth();
  platform::Json info = platform::Json::array();
  for (std::size_t i = 0; i < coverViewsArray.size(); ++i) {
    const auto& tile = coverViewsArray[i];
    const auto frame = coverBgViewsArray[i]->frame();
    if (!tile || frame.x() < offset) continue;
    // The space right of the logo may hang over the page edge. With a page of 320 and offset 0, a
    // tile at 250 of width 90 and logo distance 20 ends at 320 and counts.
    if (frame.x() + frame.width() - tile->getPluginViewLogoRightDistance() > offset + page) continue;
    info.push_back({{kPluginUidKey, tile->pluginListItem() ? tile->pluginListItem()->pluginUid : std::string()},
                    {kPositionKey, std::to_string(tile->tag() - 10000)}});
  }
  return info;
}

void VmrPluginViewSpotTalkingDataUtil::talkingDataThePluginViewSpot(const platform::Json& info,
                                                                   const std::string& event,
                                                                   const std::string& model) {
  if (!info.is_array() || info.empty()) return;
  auto defaults = platform::UserDefaults::standard();
  platform::Json times = defaults->dictionaryForKey(kReportTimesKey).value_or(platform::Json::object());
  const double now = platform::clock::wallNow();
  for (const auto& entry : info) {
    const std::string id = platform::value::getString(entry, kPluginUidKey);
    const double last = platform::value::getNumber(times, id, -1);
    // The absolute difference lets a plugin report again after the clock was set far back. An id
    // without a stored time gets -1 and is reported.
    if (last >= 0 && std::fabs(now - last) < kReportInterval) continue;
    VmrTalkingData::trackEventModelPluginIdPosId(event, "插件曝光", model, id, platform::value::getString(entry, kPositionKey));
    times[id] = now;
  }
  defaults->setObject(times, kReportTimesKey);
  defaults->synchronize();
}
