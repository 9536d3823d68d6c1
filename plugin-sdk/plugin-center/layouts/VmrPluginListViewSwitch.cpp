// The tile list's switch between its two layouts, with the turning animation.
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ScrollView.h"
#include "plugin-sdk/core/analytics/VmrTalkingData.h"
#include "plugin-sdk/core/neighbours/VmrPanelSeam.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/plugin-center/layouts/VmrCoverFlowView.h"
#include "plugin-sdk/plugin-center/layouts/VmrCoverLayout.h"
#include "plugin-sdk/plugin-center/layouts/VmrCoverWallView.h"
#include "plugin-sdk/plugin-center/layouts/VmrPluginListView.h"
#include "plugin-sdk/plugin-center/tiles/VmrPluginView.h"
#include "plugin-sdk/plugin-center/tiles/VmrSubMenuView.h"

using namespace platform::ui;
using Layout = VmrCoverLayout;

namespace {
void post(const char* name) { platform::NotificationCenter::defaultCenter().post(name); }
}  // namespace

// Menus, guide animation and plug-in data are reset before the direction is chosen, so they are
// reset even when the chosen half then returns early. Style 1 turns to the flow; every other value
// takes the path to the wall, which does nothing without a flow view.
void VmrPluginListView::doExchageStyle() {
  post("StopCurrentGuideAnimationName");
  VmrGlobalVar::sharedVmrGlobalVar()->setPluginBizDataDicAtUI(platform::Json::object());
  VmrSubMenuView::menuViewExitAndDestory(false);
  if (coverStyle_ == 1)
    exchangeStyleFromWallToFlow();
  else
    exchangeStyleFromFlowToWall();
}

// Writes the style as decimal text, "0" or "1". Both switches call it in their last completion, so
// a switch that never finishes leaves the earlier choice stored.
void VmrPluginListView::storeStyle() {
  auto defaults = platform::UserDefaults::standard();
  defaults->setString(std::to_string(coverStyle_), kCoverStyleKey);
  defaults->synchronize();
}

// A wall whose right part is scrolled past 5 points locks the outer scrolling, and after a switch
// that part may no longer be there to unlock it. Does nothing when the superview is not a scroll
// view.
void VmrPluginListView::setSuperviewScrollEnabled() {
  if (auto scroll = std::dynamic_pointer_cast<ScrollView>(superview())) scroll->setScrollEnabled(true);
}

void VmrPluginListView::exchangeStyleFromFlowToWall() {
  // This check stands before the button is disabled, so a refused switch leaves the button usable.
  if (!coverFlowView_ || coverFlowView_->isScrolling()) return;
  // Disabled until the last completion; a second tap in between would start a switch on
  // half-exchanged views.
  if (exchangeButton_) exchangeButton_->setUserInteractionEnabled(false);
  // The completions are kept in the list's own members, so a strong pointer captured here would
  // make the list own itself while they wait. shared_from_this() also requires that a shared_ptr
  // owns the list.
  std::weak_ptr<VmrPluginListView> weak = std::static_pointer_cast<VmrPluginListView>(shared_from_this());
  doShowOrHiddenAnimationForView(coverFlowView_, false, [weak] {
    auto self = weak.lock();
    if (!self || !self->coverFlowView_) return;
    // The flow is only made transparent here; it stays in the hierarchy until the wall has turned
    // in, and the second completion removes it.
    self->coverFlowView_->setAlpha(0);
    self->initCoverWallViewIsNeedLeftPluginViewSpot(false);
    self->coverStyle_ = 1;
    // One list width along is the wall's right page, the part whose tiles turn in next; with a
    // 414-point list the offset is 414.
    self->coverWallView_->mainScrollView()->setContentOffset(Point{self->frame().width(), 0});
    self->coverWallView_->setBackgroundAlpha(0.7, Color::black());
    self->exchangeButtonShow(true);
    self->doShowOrHiddenAnimationForView(self->coverWallView_->coverWallViewRight(), true, [weak] {
      auto list = weak.lock();
      if (!list) return;
      if (list->coverFlowView_) list->coverFlowView_->removeFromSuperview();
      list->coverFlowView_.reset();
      VmrTalkingData::trackEventModel("主页面", "模式切换", "square");
      if (list->coverWallView_) list->coverWallView_->coverWallViewRight()->talkingDataTheWallViewRightPluginViewSpotWithBoundX(0);
      list->setSuperviewScrollEnabled();
      if (list->exchangeButton_) list->exchangeButton_->setUserInteractionEnabled(true);
      list->storeStyle();
      if (!VmrPanelSeam::shared()->centerPageGuideAnimationTypes()) post("vmrShowNewPluginGuideAnimation");
    });
  });
}

// Mirrors the other direction: turn the wall's right tiles away, build the flow, turn it in, then
// drop the wall. Unlike there, scrolling does not hold the switch back.
void VmrPluginListView::exchangeStyleFromWallToFlow() {
  if (!coverWallView_) return;
  if (exchangeButton_) exchangeButton_->setUserInteractionEnabled(false);
  std::weak_ptr<VmrPluginListView> weak = std::static_pointer_cast<VmrPluginListView>(shared_from_this());
  doShowOrHiddenAnimationForView(coverWallView_->coverWallViewRight(), false, [weak] {
    auto self = weak.lock();
    if (!self || !self->coverWallView_) return;
    self->coverWallView_->setAlpha(0);
    self->initCoverFlowView();
    self->coverStyle_ = 0;
    self->doShowOrHiddenAnimationForView(self->coverFlowView_, true, [weak] {
      auto list = weak.lock();
      if (!list) return;
      if (list->coverWallView_) list->coverWallView_->removeFromSuperview();
      list->coverWallView_.reset();
      auto manager = VmrPanelSeam::shared();
      if (manager->hasMessage())
        manager->bounceAnimation();
      else
        manager->showLeftTailAndRedPointAnimation();
      list->setSuperviewScrollEnabled();
      VmrTalkingData::trackEventModel("主页面", "模式切换", "line");
      if (list->exchangeButton_) list->exchangeButton_->setUserInteractionEnabled(true);
      list->storeStyle();
      if (VmrPanelSeam::shared()->centerPageGuideAnimationTypes()) post("ShowGuideAnimationName");
      post("vmrShowNewPluginGuideAnimation");
    });
  });
}

bool VmrPluginListView::isInShowArea(const View& holder) const {
  auto container = std::dynamic_pointer_cast<ScrollView>(holder.superview());
  const double o = container ? container->contentOffset().x : 0;
  // The width comes from the tile inside, because the holder itself may be narrower than its tile
  // during a fold or a turn. A holder without a tile counts as 0 wide, which leaves its left edge
  // alone to decide. With offset 100 and panel width 414, a tile at 81.33 and 80 wide is visible,
  // as its right edge 161.33 lies in 100..514.
  const double v = VmrScreenAdaptation::panelWidth();
  const double x = holder.frame().x();
  const double w = holder.subviews().empty() ? 0 : holder.subviews().front()->frame().width();
  return (o <= x && x <= o + v) || (o <= x + w && x + w <= o + v);
}

// Each direction has one completion slot, so a second call in the same direction before the first
// has ended replaces the waiting completion.
void VmrPluginListView::doShowOrHiddenAnimationForView(const std::shared_ptr<View>& view, bool isShow,
                                                       Completion completion) {
  (isShow ? showCompletion_ : hiddenCompletion_) = std::move(completion);
  std::shared_ptr<ScrollView> container;
  // The checks for an existing view keep a null argument from matching a missing flow.
  if (coverFlowView_ && view == coverFlowView_)
    container = coverFlowView_->mainScrollView();
  else if (coverWallView_ && view == coverWallView_->coverWallViewRight())
    container = coverWallView_->coverWallViewRight()->rightScrollView();
  auto finish = [weak = std::weak_ptr<VmrPluginListView>(std::static_pointer_cast<VmrPluginListView>(shared_from_this())),
                 isShow] {
    auto list = weak.lock();
    if (!list) return;
    // The slot is emptied before the call, so a completion that starts another animation can store
    // its successor without having it wiped afterwards.
    Completion done = std::move(isShow ? list->showCompletion_ : list->hiddenCompletion_);
    (isShow ? list->showCompletion_ : list->hiddenCompletion_) = nullptr;
    if (done) done();
  };
  if (!container) {
    finish();
    return;
  }
  std::vector<std::shared_ptr<View>> holders;
  // Takes subviews with tags from 10000 up. The check for a child is needed because the steps
  // below use the first subview of each holder. The list is gathered once, so the same holders are
  // turned and later widened even if the strip moves meanwhile.
  for (const auto& subview : container->subviews())
    if (subview->tag() > 9999 && !subview->subviews().empty() && isInShowArea(*subview)) holders.push_back(subview);
  const Transform3D turned = Transform3D::makeRotation(kTurnAngle, 0, 1, 0);
  // Sets the starting pose at once: turned for showing, straight for hiding. Inside the animation
  // these changes would themselves be animated. Narrowing gives each holder, double tiles
  // included, the width of a single one.
  ViewAnimation::performWithoutAnimation([&] {
    for (const auto& holder : holders) {
      Rect frame = holder->frame();
      frame.size.width = Layout::side();
      holder->setFrame(frame);
      Layer& tile = holder->subviews().front()->layer();
      tile.setSpeed(1.0);
      tile.setTransform(isShow ? turned : Transform3D::identity());
    }
  });
  ViewAnimation::animateWithDuration(
      0.2,
      [holders, isShow, turned] {
        for (const auto& holder : holders)
          holder->subviews().front()->layer().setTransform(isShow ? Transform3D::identity() : turned);
      },
      [holders, isShow, finish](bool) {
        // Showing gives each holder its tile's width back, so a double goes from 80 to 161.33 with
        // side 80 and gap 4/3. After hiding the holders stay narrow, since the switch discards
        // that view. The finished flag is ignored, so an interrupted turn still runs the
        // completion.
        if (isShow)
          for (const auto& holder : holders) {
            Rect frame = holder->frame();
            frame.size.width = holder->subviews().front()->frame().width();
            holder->setFrame(frame);
          }
        finish();
      });
}
