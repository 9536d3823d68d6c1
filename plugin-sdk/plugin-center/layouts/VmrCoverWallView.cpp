/*
 * Lays the tiles out on two pages of one paging scroll view: the first screen's row on page one,
 * the wall of further tiles on page two. The paging view's callbacks reach this class through
 * Delegate, which passes the offset on to the shared panel manager and, once the pages rest,
 * starts the exposure report and the new-tile guide of the page in sight. The offset noted when a
 * drag begins lets the end of the movement tell a page change from a drag that stayed on its page.
 */
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/core/neighbours/VmrPanelSeam.h"
#include "plugin-sdk/plugin-center/layouts/VmrCoverWallView.h"

#include <cmath>

#include "plugin-sdk/core/analytics/VmrTalkingData.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/plugin-center/layouts/VmrCoverLayout.h"
#include "plugin-sdk/plugin-center/layouts/VmrPluginListView.h"
#include "plugin-sdk/plugin-center/tiles/VmrPluginView.h"
#include "plugin-sdk/plugin-center/tiles/VmrSubMenuView.h"

using namespace platform::ui;
using Layout = VmrCoverLayout;

namespace {
void post(const char* name) { platform::NotificationCenter::defaultCenter().post(name); }
std::shared_ptr<VmrPanelSeam> manager() { return VmrPanelSeam::shared(); }
}  // namespace

// Passes the paging view's callbacks on to the wall. The wall owns this object through delegate_,
// so it holds the wall weakly; a strong pointer here would keep both alive for good.
class VmrCoverWallView::Delegate : public ScrollViewDelegate {
 public:
  explicit Delegate(std::weak_ptr<VmrCoverWallView> wall) : wall_(std::move(wall)) {}
  void scrollViewWillBeginDragging(ScrollView&) override {
    if (auto w = wall_.lock()) w->scrollViewWillBeginDragging();
  }
  void scrollViewDidScroll(ScrollView&) override {
    if (auto w = wall_.lock()) w->scrollViewDidScroll();
  }
  void scrollViewDidEndDragging(ScrollView&, bool willDecelerate) override {
    if (auto w = wall_.lock()) w->scrollViewDidEndDragging(willDecelerate);
  }
  void scrollViewDidEndDecelerating(ScrollView&) override {
    if (auto w = wall_.lock()) w->scrollViewDidEndDecelerating();
  }

 private:
  std::weak_ptr<VmrCoverWallView> wall_;
};

// A factory rather than constructor work, because the delegate and the guide observer need a weak
// pointer to the wall, which exists only once a shared pointer owns it.
std::shared_ptr<VmrCoverWallView> VmrCoverWallView::initWithFrame(const Rect& frame,
                                                                  std::vector<std::shared_ptr<VmrPluginView>> left,
                                                                  std::vector<std::shared_ptr<VmrPluginView>> right,
                                                                  bool isNeedLeftPluginViewSpot) {
  auto wall = std::make_shared<VmrCoverWallView>(frame);
  wall->setClipsToBounds(false);
  // Copied here because both vectors are moved into the parts below; the right part's tag count is
  // later read from this copy, not from the emptied argument.
  wall->leftCoverViewsArray_ = left;
  wall->rightCoverViewsArray_ = right;
  const double w = frame.width(), h = frame.height();
  wall->mainScrollView_ = VmrScrollView::initWithFrame(wall->bounds());
  wall->mainScrollView_->setPagingEnabled(true);
  wall->mainScrollView_->setScrollsToTop(false);
  wall->mainScrollView_->setClipsToBounds(false);
  // Two pages of the wall's width: at w = 375 the content is 750 wide and the pages rest at
  // offsets 0 and 375.
  wall->mainScrollView_->setContentSize(Size{2 * w, h});
  wall->mainScrollView_->setBackgroundColor(Color::clear());
  wall->mainScrollView_->setShowsHorizontalScrollIndicator(false);
  wall->mainScrollView_->setBounces(false);
  wall->delegate_ = std::make_shared<Delegate>(wall);
  wall->mainScrollView_->setDelegate(wall->delegate_);
  wall->addSubview(wall->mainScrollView_);

  const double side = Layout::side();
  wall->coverWallViewLeft_ =
      VmrCoverWallViewLeft::initWithFrame(Rect(0, VmrGlobalVar::sharedVmrGlobalVar()->isFromTop() ? 0 : h - side, w, side), std::move(left));
  wall->mainScrollView_->addSubview(wall->coverWallViewLeft_);
  // The mask is made only after the part has been added: its height is taken from the part's
  // superview's superview, here the wall.
  wall->coverWallViewLeft_->createMaskView();
  // Three rows, two gaps and 15 scaled points: with L = 100, G = 10 and a ratio of 1 this gives
  // 335. VmrPluginListView uses the same sum for the wall's height when there is no full-screen
  // mask, so the two must change together.
  const double band = 3 * side + 2 * Layout::gap() + 15 * VmrScreenAdaptation::sharedVmrScreenAdaptation()->adaptRatio();
  wall->coverWallViewRight_ = VmrCoverWallViewRight::initWithFrame(
      Rect(w, 0, w, VmrGlobalVar::sharedVmrGlobalVar()->isFullScreenMask() ? h : band), std::move(right),
      static_cast<unsigned>(wall->leftCoverViewsArray_.size()));
  wall->mainScrollView_->addSubview(wall->coverWallViewRight_);
  wall->coverWallViewRight_->createMaskView();
  if (isNeedLeftPluginViewSpot) wall->coverWallViewLeft_->talkingDataTheWallViewLeftPluginViewSpotWithBoundX(0);
  std::weak_ptr<VmrCoverWallView> weak = wall;
  // The observer holds the wall weakly, so being registered does not keep it alive.
  wall->guideObserver_ = platform::NotificationCenter::defaultCenter().addObserverForName(
      "vmrShowNewPluginGuideAnimation", nullptr, [weak](const platform::Notification&) {
        if (auto w = weak.lock()) w->startNewPluginGuide();
      });
  return wall;
}

// Null until the list has added the wall as its subview, so also during initWithFrame; callers
// check for it.
std::shared_ptr<VmrPluginListView> VmrCoverWallView::owner() const {
  return std::dynamic_pointer_cast<VmrPluginListView>(superview());
}

void VmrCoverWallView::setBackgroundAlpha(double alpha, const Color& color) {
  if (auto mask = coverWallViewLeft_->bgCoverView()) mask->setBackgroundColor(color.withAlpha(alpha));
  coverWallViewRight_->rightScrollView()->setBackgroundColor(color.withAlpha(alpha));
  if (auto list = owner()) {
    const auto base = list->bgColor().value_or(Color::white());
    // As the masks gain alpha this background loses it: at a ratio of 0.7, an alpha of 0.2 leaves
    // 0.5 here. White stands in while the owner has no mask colour.
    coverWallViewLeft_->setBackgroundColor(base.withAlpha(list->ratio() - alpha));
  }
}

void VmrCoverWallView::startNewPluginGuide() {
  // An offset between the pages counts as the second page. The right part needs its own scroll
  // offset, because its tiles move inside a second scroll view.
  if (mainScrollView_->contentOffset().x == 0)
    coverWallViewLeft_->showNewPluginAnimationWithBoundX(0);
  else
    coverWallViewRight_->showNewPluginAnimationWithBoundX(coverWallViewRight_->rightScrollView()->contentOffset().x);
}

void VmrCoverWallView::showOrHiddenExchangeButton() {
  if (auto list = owner()) list->exchangeButtonShow(mainScrollView_->contentOffset().x != 0);
}

void VmrCoverWallView::scrollViewWillBeginDragging() {
  isScrolling_ = true;
  manager()->rightViewWillBeginDragging(mainScrollView_->contentOffset());
  // Read again when the movement ends, to see whether it set out from the first page.
  beginContentOffSetX_ = mainScrollView_->contentOffset().x;
  post("StopCurrentGuideAnimationName");
}

void VmrCoverWallView::scrollViewDidScroll() {
  VmrSubMenuView::menuViewExitAndDestory(true);
  manager()->rightViewDidScroll(mainScrollView_->contentOffset());
}

void VmrCoverWallView::scrollViewDidEndDragging(bool willDecelerate) {
  // Without deceleration there is no later end to wait for, so the settling steps run at once.
  if (!willDecelerate) scrollViewDidEndDecelerating();
}

// The settling steps, reached either from the end of deceleration or straight from the end of a
// drag. Both pages need the button and manager updates in the middle; the blocks around them
// belong to one page each.
void VmrCoverWallView::scrollViewDidEndDecelerating() {
  isScrolling_ = false;
  const double x = mainScrollView_->contentOffset().x;
  if (x >= mainScrollView_->frame().width()) {
    coverWallViewRight_->talkingDataTheWallViewRightPluginViewSpotWithBoundX(0);
    coverWallViewRight_->showNewPluginAnimationWithBoundX(0);
    // Counted only when the drag began on the first page: from 0 to 375 is an event, from 375 back
    // to 375 is not.
    if (beginContentOffSetX_ == 0) VmrTalkingData::trackEvent("主页面", "显示右屏");
  }
  showOrHiddenExchangeButton();
  manager()->rightViewDidScroll(mainScrollView_->contentOffset());
  manager()->rightViewBeginOrEndDecelerating(mainScrollView_->contentOffset());
  if (x == frame().width()) post(VmrPluginView::kDownloadImageSourceNotification);
  // A small tolerance, so that a rounding remainder in the offset still counts as the first page.
  if (std::fabs(x) <= 0.000001) {
    coverWallViewLeft_->talkingDataTheWallViewLeftPluginViewSpotWithBoundX(0);
    coverWallViewLeft_->showNewPluginAnimationWithBoundX(0);
    auto right = coverWallViewRight_->rightScrollView();
    if (right->contentOffset() != Point{0, 0}) right->setContentOffset(Point{0, 0});
    post("ShowGuideAnimationName");
    // This object listens for this name too, so startNewPluginGuide runs in response.
    post("vmrShowNewPluginGuideAnimation");
  }
}
