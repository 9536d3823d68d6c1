#pragma once
// The two-page layout of the tile list: a horizontally paged view whose first
// page holds the first screen's row (VmrCoverWallViewLeft) and whose second
// the wall of all further tiles (VmrCoverWallViewRight). Page changes fade
// the layout-switch button in (second page) or out (first page); returning
// to the first page puts the wall's own scroll view back to its start.
// Main thread.
#include <memory>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Color.h"
#include "platform/ui/View.h"
#include "plugin-sdk/panel/scroll/VmrScrollView.h"
#include "plugin-sdk/plugin-center/layouts/VmrCoverWallViewLeft.h"
#include "plugin-sdk/plugin-center/layouts/VmrCoverWallViewRight.h"

class VmrPluginView;
class VmrPluginListView;

class VmrCoverWallView : public platform::ui::View {
 public:
  static std::shared_ptr<VmrCoverWallView> initWithFrame(const platform::ui::Rect& frame,
                                                         std::vector<std::shared_ptr<VmrPluginView>> leftCoverViews,
                                                         std::vector<std::shared_ptr<VmrPluginView>> rightCoverViews,
                                                         bool isNeedLeftPluginViewSpot);
  explicit VmrCoverWallView(const platform::ui::Rect& frame) : View(frame) {}

  const std::shared_ptr<VmrScrollView>& mainScrollView() const { return mainScrollView_; }
  const std::shared_ptr<VmrCoverWallViewLeft>& coverWallViewLeft() const { return coverWallViewLeft_; }
  const std::shared_ptr<VmrCoverWallViewRight>& coverWallViewRight() const { return coverWallViewRight_; }
  bool isScrolling() const { return isScrolling_; }
  const std::vector<std::shared_ptr<VmrPluginView>>& leftCoverViewsArray() const { return leftCoverViewsArray_; }
  const std::vector<std::shared_ptr<VmrPluginView>>& rightCoverViewsArray() const { return rightCoverViewsArray_; }

  // The masks: left mask and right scroll view `color` at `alpha`, the left
  // part the owner's mask colour at (its ratio - alpha).
  void setBackgroundAlpha(double alpha, const platform::ui::Color& color);
  void startNewPluginGuide();
  void showOrHiddenExchangeButton();

  // ---- the paging view's delegate steps
  void scrollViewWillBeginDragging();
  void scrollViewDidScroll();
  void scrollViewDidEndDragging(bool willDecelerate);
  void scrollViewDidEndDecelerating();

  std::shared_ptr<VmrPluginListView> owner() const;

 private:
  class Delegate;

  std::shared_ptr<VmrScrollView> mainScrollView_;
  std::shared_ptr<Delegate> delegate_;
  std::shared_ptr<VmrCoverWallViewLeft> coverWallViewLeft_;
  std::shared_ptr<VmrCoverWallViewRight> coverWallViewRight_;
  bool isScrolling_ = false;
  double beginContentOffSetX_ = 0;
  std::vector<std::shared_ptr<VmrPluginView>> leftCoverViewsArray_;
  std::vector<std::shared_ptr<VmrPluginView>> rightCoverViewsArray_;
  std::shared_ptr<platform::NotificationCenter::Token> guideObserver_;
};
