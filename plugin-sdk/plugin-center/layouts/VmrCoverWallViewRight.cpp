/*
 * Packs the further tiles into three rows that scroll sideways in a scroll view of their own.
 * Tiles are placed one after another: each placed holder becomes an obstacle that the search for
 * the next tile's cell steps over, and the rightmost edge reached sets the content width. Scroll
 * callbacks arrive through Delegate; they lock the outer scroll views while the wall is away from
 * its start, and report and guide the tiles in sight once it rests.
 */
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/neighbours/VmrPanelSeam.h"
#include "plugin-sdk/plugin-center/layouts/VmrCoverWallViewRight.h"

#include <cmath>

#include "platform/foundation/NotificationCenter.h"
#include "plugin-sdk/core/host/VmrViewInfo.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/plugin-center/layouts/VmrCoverLayout.h"
#include "plugin-sdk/plugin-center/layouts/VmrCoverWallView.h"
#include "plugin-sdk/plugin-center/tiles/VmrPluginView.h"
#include "plugin-sdk/plugin-center/tiles/VmrSubMenuView.h"

using namespace platform::ui;
using Layout = VmrCoverLayout;

// Holds the part weakly, because the part owns this object through delegate_.
class VmrCoverWallViewRight::Delegate : public ScrollViewDelegate {
 public:
  explicit Delegate(std::weak_ptr<VmrCoverWallViewRight> part) : part_(std::move(part)) {}
  void scrollViewWillBeginDragging(ScrollView&) override {
    if (auto p = part_.lock()) p->scrollViewWillBeginDragging();
  }
  void scrollViewDidScroll(ScrollView&) override {
    if (auto p = part_.lock()) p->scrollViewDidScroll();
  }
  void scrollViewDidEndDragging(ScrollView&, bool willDecelerate) override {
    if (auto p = part_.lock()) p->scrollViewDidEndDragging(willDecelerate);
  }
  void scrollViewDidEndDecelerating(ScrollView&) override {
    if (auto p = part_.lock()) p->scrollViewDidEndDecelerating();
  }

 private:
  std::weak_ptr<VmrCoverWallViewRight> part_;
};

std::shared_ptr<VmrCoverWallViewRight> VmrCoverWallViewRight::initWithFrame(
    const Rect& frame, std::vector<std::shared_ptr<VmrPluginView>> coverViews, unsigned leftCoverViewsCount) {
  auto part = std::make_shared<VmrCoverWallViewRight>(frame);
  part->coverViewsArray_ = std::move(coverViews);
  part->leftCoverViewsCount_ = leftCoverViewsCount;
  // The scroll view has to exist before the tiles, which are added to it and searched for among
  // its subviews.
  part->initScrollView();
  part->initCoverViews();
  return part;
}

double VmrCoverWallViewRight::pitch() const { return Layout::side() + Layout::gap(); }

void VmrCoverWallViewRight::initScrollView() {
  rightScrollView_ = VmrScrollView::initWithFrame(bounds());
  // Half the normal rate, so that the wall comes to rest sooner after a flick.
  rightScrollView_->setDecelerationRate(ScrollView::kDecelerationRateNormal * 0.5);
  rightScrollView_->setBackgroundColor(Color::clear());
  rightScrollView_->setShowsHorizontalScrollIndicator(false);
  delegate_ = std::make_shared<Delegate>(std::static_pointer_cast<VmrCoverWallViewRight>(shared_from_this()));
  rightScrollView_->setDelegate(delegate_);
  rightScrollView_->setClipsToBounds(false);
  addSubview(rightScrollView_);
}

void VmrCoverWallViewRight::initCoverViews() {
  // Positions are counted inside the band of three rows, and pluginViewNeedAddedY_ shifts them
  // into the part. With L = 100, G = 10 and a part 800 high, the band is 320 and the shift from
  // the bottom 480: the first row at 220 lands at 700 and ends at 800.
  const double band = 2 * Layout::gap() + 3 * Layout::side();
  if (VmrGlobalVar::sharedVmrGlobalVar()->isFromTop()) {
    pluginViewNeedAddedY_ = 0;
    maxValueOfPluginDownBoundary_ = band;
  } else {
    pluginViewNeedAddedY_ = frame().height() - band;
    maxValueOfPluginDownBoundary_ = frame().height();
  }
  Point position{0, VmrGlobalVar::sharedVmrGlobalVar()->isFromTop() ? 0 : 2 * pitch()};
  for (std::size_t j = 0; j < coverViewsArray_.size(); ++j) {
    const auto& tile = coverViewsArray_[j];
    auto holder = Layout::holderFor(tile, 10000 + static_cast<long>(leftCoverViewsCount_ + j), 1, position.x,
                                    position.y + pluginViewNeedAddedY_);
    coverBgViewsArray_.push_back(holder);
    rightScrollView_->addSubview(holder);
    // The largest edge so far, since a double tile placed early can reach further right than the
    // last tile.
    contentSizeWidth_ = std::max(contentSizeWidth_, holder->frame().maxX());
    position = calculateNextDrawingView(*tile, j, position);
  }
  rightScrollView_->setContentSize(Size{contentSizeWidth_, frame().height()});
}

// Steps one row on from the tile just placed, then walks cell by cell until the next tile fits.
// From the bottom with L = 100 and G = 10: after a double tile (210 wide) at (0, 220) and singles
// at (0, 110) and (0, 0), the next single starts at (110, 220), finds the double there and takes
// (110, 110). The result is relative to the band, without the shift.
Point VmrCoverWallViewRight::calculateNextDrawingView(const VmrPluginView& tile, std::size_t index, Point position) {
  const bool fromTop = VmrGlobalVar::sharedVmrGlobalVar()->isFromTop();
  const double d = pitch();
  const double firstRow = fromTop ? 0 : 2 * d;
  auto outOfBand = [&](double y) { return fromTop ? y >= maxValueOfPluginDownBoundary_ : y < 0; };
  double x = position.x, y = position.y;
  y += fromTop ? d : -d;
  if (outOfBand(y)) {
    // The column step uses the width of the tile just placed, so after a double tile it passes
    // both of its columns.
    x += Layout::gap() + tile.frame().width();
    y = firstRow;
  }
  // After the last tile there is no size to fit, and the caller's loop ends without using the
  // position.
  if (index + 1 >= coverViewsArray_.size()) return Point{x, y};
  const Size next = coverViewsArray_[index + 1]->frame().size;
  // Every cell of the band once per column, and a column more for each tile.
  for (std::size_t tries = 0; tries < 3 * (coverViewsArray_.size() + 2); ++tries) {
    // Tested before the cell, because the step at the end of the previous round may have left the
    // band.
    if (outOfBand(y)) {
      x += Layout::side() + Layout::gap();
      y = firstRow;
    }
    // Holders lie in the scroll view's coordinates, so the shift is added for the comparison only.
    if (!hasExistContentAtFrame(Rect(x, y + pluginViewNeedAddedY_, next.width, next.height))) break;
    y += fromTop ? d : -d;
  }
  return Point{x, y};
}

// The tag bound limits the search to this wall's holders and passes over other subviews of the
// scroll view.
bool VmrCoverWallViewRight::hasExistContentAtFrame(const Rect& frame) const {
  for (const auto& view : rightScrollView_->subviews())
    if (view->tag() >= 10000 + static_cast<long>(leftCoverViewsCount_) && view->frame().intersects(frame)) return true;
  return false;
}

void VmrCoverWallViewRight::createMaskView() {
  if (bgCoverView_) return;
  const double height = Layout::maskHeight(*this);
  // Starts at the part's right edge and runs on for two panel widths, so it darkens what lies
  // beyond the page, not the page itself.
  bgCoverView_ = View::initWithFrame(Rect(frame().width(), 0, 2 * VmrScreenAdaptation::panelWidth(), height));
  bgCoverView_->setBackgroundColor(Color::black().withAlpha(0.7));
  bgCoverView_->setUserInteractionEnabled(false);
  insertSubview(bgCoverView_, 0);
}

void VmrCoverWallViewRight::scrollViewWillBeginDragging() {
  platform::NotificationCenter::defaultCenter().post("StopCurrentGuideAnimationName");
}

void VmrCoverWallViewRight::scrollViewDidScroll() {
  // Worked out on each scroll step, so coming back to within 5 points frees both outer views again
  // and a drag can return to the first page.
  const bool locked = rightScrollView_->contentOffset().x > 5;
  if (auto main = VmrPanelSeam::shared()->mainScrollView()) main->setScrollEnabled(!locked);
  if (auto paging = superview()) {
    if (auto scroll = std::dynamic_pointer_cast<ScrollView>(paging)) scroll->setScrollEnabled(!locked);
  }
  VmrSubMenuView::menuViewExitAndDestory(true);
}

void VmrCoverWallViewRight::scrollViewDidEndDragging(bool willDecelerate) {
  // With no deceleration to follow, the report and the guide are due now.
  if (!willDecelerate) scrollViewDidEndDecelerating();
}

void VmrCoverWallViewRight::scrollViewDidEndDecelerating() {
  const double o = rightScrollView_->contentOffset().x;
  talkingDataTheWallViewRightPluginViewSpotWithBoundX(o);
  showNewPluginAnimationWithBoundX(o);
}

void VmrCoverWallViewRight::talkingDataTheWallViewRightPluginViewSpotWithBoundX(double offset) {
  // Reported under a different page name from the first page's row, which keeps the two apart in
  // the figures.
  VmrCoverLayout::reportTilesInSight(offset, coverBgViewsArray_, coverViewsArray_, "插件中心", "square");
}

void VmrCoverWallViewRight::showNewPluginAnimationWithBoundX(double offset) {
  // No guide while a finger is on the wall; the end of the movement asks again.
  if (rightScrollView_->isTracking()) return;
  VmrCoverLayout::guideTilesInSight(offset, coverBgViewsArray_, coverViewsArray_);
}
