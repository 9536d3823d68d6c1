#pragma once
// The tiles' exposure statistics: which tiles lie wholly on screen at a
// scroll offset, and their report ("插件曝光") at most once per 1,800 s per
// plug-in (report times under the user default
// "kVelmoraPluginViewSpotTimeKey"). Class operations; main thread.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Types.h"

class VmrPluginView;
namespace platform::ui {
class View;
}

class VmrPluginViewSpotTalkingDataUtil {
 public:
  static constexpr const char* kPluginUidKey = "VelmoraPluginViewSpotPluginUidKey";
  static constexpr const char* kPositionKey = "VelmoraPluginViewSpotPluginPositionKey";
  static constexpr const char* kReportTimesKey = "kVelmoraPluginViewSpotTimeKey";
  static constexpr double kReportInterval = 1800;

  // {"VelmoraPluginViewSpotPluginUidKey", "VelmoraPluginViewSpotPluginPositionKey"}
  // (the tile's tag - 10000) for each tile whose holder lies wholly within
  // [offset, offset + the page width], its right edge counted less the
  // tile's icon inset; nothing while the tiles show the bundle's seed or when
  // the two lists differ in length.
  static std::optional<platform::Json> getUISpottedPluginViewInfoArrWithScrollViewBoundX(
      double offset, const std::vector<std::shared_ptr<platform::ui::View>>& coverBgViewsArray,
      const std::vector<std::shared_ptr<VmrPluginView>>& coverViewsArray);
  static void talkingDataThePluginViewSpot(const platform::Json& info, const std::string& event,
                                           const std::string& model);
};
