#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/neighbours/VmrPanelSeam.h"
#include "plugin-sdk/plugin-center/layouts/VmrCoverLayout.h"

#include "platform/ui/Screen.h"
#include "plugin-sdk/core/host/VmrViewInfo.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/plugin-center/spot/VmrPluginViewSpotTalkingDataUtil.h"
#include "plugin-sdk/plugin-center/tiles/VmrPluginView.h"

using namespace platform::ui;

double VmrCoverLayout::gap() { return VmrPluginView::getConfigDataWithKey(0); }
double VmrCoverLayout::side() { return VmrPluginView::getConfigDataWithKey(1); }

double VmrCoverLayout::maskHeight(const View& part) {
  if (VmrGlobalVar::sharedVmrGlobalVar()->isFullScreenMask())
    if (auto info = VmrGlobalVar::sharedVmrGlobalVar()->viewInfo()) return info->viewframe.height();
  auto paging = part.superview();
  auto wall = paging ? paging->superview() : nullptr;
  return wall ? wall->frame().height() : part.frame().height();
}

std::shared_ptr<View> VmrCoverLayout::holderFor(const std::shared_ptr<VmrPluginView>& tile, long tag,
                                                    unsigned viewType, double x, double y) {
  tile->setTag(tag);
  tile->setViewType(viewType);
  tile->layer().setAnchorPoint(Point{0, 0.5});
  tile->layer().setTransform(Transform3D::identity());
  Rect frame = tile->frame();
  frame.origin.x = 0;
  tile->setFrame(frame);
  auto holder = View::initWithFrame(Rect(x, y, frame.width(), frame.height()));
  holder->setBackgroundColor(Color::clear());
  holder->setAutoresizesSubviews(false);
  holder->setClipsToBounds(false);
  holder->setTag(tag);
  holder->addSubview(tile);
  Transform3D perspective;
  perspective.m34 = kPerspective;
  holder->layer().setSublayerTransform(perspective);
  return holder;
}

void VmrCoverLayout::foldHolders(const std::vector<std::shared_ptr<View>>& holders, double width,
                                     const std::vector<double>& naturalWidths) {
  const double page = VmrScreenAdaptation::panelWidth();
  const float m = static_cast<float>(1.0 - width / page);
  auto natural = [&](const std::shared_ptr<View>& holder) {
    const std::size_t index = static_cast<std::size_t>(holder->tag() - 10000);
    return index < naturalWidths.size() ? naturalWidths[index] : holder->frame().width();
  };
  double x = 0;
  for (const auto& holder : holders) {
    if (!holder->subviews().empty())
      holder->subviews().front()->layer().setTransform(Transform3D::makeRotation(m * 1.5707963267948966, 0, 1, 0));
    const Rect frame = holder->frame();
    holder->setFrame(Rect(x, frame.y(), side(), frame.height()));
    x += (1 - m) * (gap() + natural(holder));
  }
  if (width != page) return;
  x = 0;
  for (const auto& holder : holders) {
    const Rect frame = holder->frame();
    holder->setFrame(Rect(x, frame.y(), natural(holder), frame.height()));
    x += gap() + natural(holder);
  }
}

void VmrCoverLayout::reportTilesInSight(double offset, const std::vector<std::shared_ptr<View>>& holders,
                                        const std::vector<std::shared_ptr<VmrPluginView>>& tiles,
                                        const std::string& page, const std::string& model) {
  auto info = VmrPluginViewSpotTalkingDataUtil::getUISpottedPluginViewInfoArrWithScrollViewBoundX(offset, holders, tiles);
  if (info && !info->empty()) VmrPluginViewSpotTalkingDataUtil::talkingDataThePluginViewSpot(*info, page, model);
}

void VmrCoverLayout::guideTilesInSight(double offset, const std::vector<std::shared_ptr<View>>& holders,
                                       const std::vector<std::shared_ptr<VmrPluginView>>& tiles) {
  if (!VmrPanelSeam::shared()->pluginGuideAnimationCondition()) return;
  auto info = VmrPluginViewSpotTalkingDataUtil::getUISpottedPluginViewInfoArrWithScrollViewBoundX(offset, holders, tiles);
  if (info && !info->empty())
    VmrPanelSeam::shared()->queryCurrentAnimationView(*info);
}
