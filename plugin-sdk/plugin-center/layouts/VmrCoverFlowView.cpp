#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/neighbours/VmrPanelSeam.h"
#include "plugin-sdk/plugin-center/layouts/VmrCoverFlowView.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Screen.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/plugin-center/layouts/VmrCoverLayout.h"
#include "plugin-sdk/plugin-center/layouts/VmrPluginListView.h"
#include "plugin-sdk/plugin-center/tiles/VmrPluginView.h"
#include "plugin-sdk/plugin-center/tiles/VmrSubMenuView.h"

using namespace platform::ui;

namespace {

double gap() { return VmrCoverLayout::gap(); }
double side() { return VmrCoverLayout::side(); }
void post(const char* name) { platform::NotificationCenter::defaultCenter().post(name); }
std::shared_ptr<VmrPanelSeam> manager() { return VmrPanelSeam::shared(); }

}  // namespace

// The strip's scroll-view delegate, held by the view.
class VmrCoverFlowView::Delegate : public ScrollViewDelegate {
 public:
  explicit Delegate(std::weak_ptr<VmrCoverFlowView> view) : view_(std::move(view)) {}
  void scrollViewWillBeginDragging(ScrollView&) override {
    if (auto v = view_.lock()) v->scrollViewWillBeginDragging();
  }
  void scrollViewDidScroll(ScrollView&) override {
    if (auto v = view_.lock()) v->scrollViewDidScroll();
  }
  void scrollViewWillEndDragging(ScrollView&, Point velocity, Point& target) override {
    if (auto v = view_.lock()) v->scrollViewWillEndDragging(velocity, target);
  }
  void scrollViewDidEndDragging(ScrollView&, bool willDecelerate) override {
    if (auto v = view_.lock()) v->scrollViewDidEndDragging(willDecelerate);
  }
  void scrollViewDidEndDecelerating(ScrollView&) override {
    if (auto v = view_.lock()) v->scrollViewDidEndDecelerating();
  }

 private:
  std::weak_ptr<VmrCoverFlowView> view_;
};

std::shared_ptr<VmrCoverFlowView> VmrCoverFlowView::initWithFrame(const Rect& frame,
                                                                  std::vector<std::shared_ptr<VmrPluginView>> coverViews) {
  auto view = std::make_shared<VmrCoverFlowView>(frame);
  view->setClipsToBounds(false);
  view->coverViewsArray_ = std::move(coverViews);
  view->initScrollView();
  view->initCoverViews();
  view->backgroundView_ = View::create();
  view->talkingDataTheFlowViewPluginViewSpotWithBoundX(0);
  std::weak_ptr<VmrCoverFlowView> weak = view;
  view->guideObserver_ = platform::NotificationCenter::defaultCenter().addObserverForName(
      "vmrShowNewPluginGuideAnimation", nullptr, [weak](const platform::Notification&) {
        if (auto v = weak.lock()) v->startNewPluginGuide();
      });
  return view;
}

VmrCoverFlowView::~VmrCoverFlowView() { platform::RunLoop::main().cancelPerforms(this); }

std::shared_ptr<VmrPluginListView> VmrCoverFlowView::owner() const {
  return std::dynamic_pointer_cast<VmrPluginListView>(superview());
}

void VmrCoverFlowView::initScrollView() {
  mainScrollView_ = VmrScrollView::initWithFrame(bounds());
  delegate_ = std::make_shared<Delegate>(std::static_pointer_cast<VmrCoverFlowView>(shared_from_this()));
  mainScrollView_->setDelegate(delegate_);
  mainScrollView_->setClipsToBounds(false);
  mainScrollView_->setBounces(false);
  mainScrollView_->setBackgroundColor(Color::clear());
  mainScrollView_->setShowsHorizontalScrollIndicator(false);
  mainScrollView_->setDecelerationRate(kDecelerationRate);
  addSubview(mainScrollView_);
  if (auto list = owner()) setBackgroundColor(list->bgColor());
}

void VmrCoverFlowView::initCoverViews() {
  double x = 0;
  for (std::size_t i = 0; i < coverViewsArray_.size(); ++i) {
    const auto& tile = coverViewsArray_[i];
    auto holder = VmrCoverLayout::holderFor(tile, 10000 + static_cast<long>(i), 0, x, 0);
    coverWidthArray_.push_back(tile->frame().width());
    coverBgViewsArray_.push_back(holder);
    mainScrollView_->addSubview(holder);
    x += tile->frame().width();
    if (i + 1 < coverViewsArray_.size()) x += gap();
  }
  mainScrollView_->setContentSize(Size{x, bounds().height()});
}

double VmrCoverFlowView::offsetX() const { return mainScrollView_->contentOffset().x; }
void VmrCoverFlowView::setOffsetX(double x) { mainScrollView_->setContentOffset(Point{x, 0}); }

double VmrCoverFlowView::rightEnd() const {
  if (coverBgViewsArray_.empty()) return 0;
  return coverWidthArray_.back() + coverBgViewsArray_.back()->frame().x();
}

// ---- scrolling

void VmrCoverFlowView::scrollViewWillBeginDragging() {
  isScrolling_ = true;
  scrollDirection_ = 0;
  lastOffsetX_ = offsetX();
  manager()->rightViewWillBeginDragging(mainScrollView_->contentOffset());
  post("StopCurrentGuideAnimationName");
}

void VmrCoverFlowView::scrollViewDidScroll() {
  const double o = offsetX();
  if (!mainScrollView_->isTracking() && std::fabs(o) <= 0.000001) {
    post("ShowGuideAnimationName");
    post("vmrShowNewPluginGuideAnimation");
  }
  if (std::fabs(o) >= 10 && VmrGlobalVar::sharedVmrGlobalVar()->isBroadcastingGuideAnimation())
    post("StopCurrentGuideAnimationName");
  VmrSubMenuView::menuViewExitAndDestory(true);
  manager()->rightViewDidScroll(mainScrollView_->contentOffset());
  limitLeftAndRightBoundary();
}

void VmrCoverFlowView::limitLeftAndRightBoundary() {
  if (coverBgViewsArray_.empty()) return;
  const double first = coverBgViewsArray_.front()->frame().x();
  bool clamped = false;
  if (offsetX() < first) {
    setOffsetX(first);
    scrollDirection_ = 2;
    clamped = true;
  }
  const double limit = rightEnd() - frame().width();
  if (limit < offsetX()) {
    setOffsetX(limit);
    scrollDirection_ = 1;
  } else if (!clamped) {
    resetScrollDirection();
  }
}

void VmrCoverFlowView::resetScrollDirection() {
  const double o = offsetX();
  scrollDirection_ = o > lastOffsetX_ ? 1 : o < lastOffsetX_ ? 2 : 0;
  lastOffsetX_ = o;
}

void VmrCoverFlowView::scrollViewWillEndDragging(Point velocity, Point& targetContentOffset) {
  if (std::fabs(velocity.x) > 1) {
    const double rate = std::min(std::fabs(velocity.x) * 0.2, 0.6);
    calculateFirstCoverFrameX(&targetContentOffset, rate, 0);
    currDrawingCoverFrameX_ = firstCoverFrameX_;
    resetAllCoversWithFoldRate(rate, 0);
  }
  manager()->rightViewBeginOrEndDecelerating(mainScrollView_->contentOffset());
}

void VmrCoverFlowView::scrollViewDidEndDragging(bool willDecelerate) {
  if (willDecelerate) return;
  isScrolling_ = false;
  scrollViewDidEndDecelerating();
}

void VmrCoverFlowView::scrollViewDidEndDecelerating() {
  const double o = offsetX();
  if (!isFoldAndUnfoldAnimationTriggered_) {
    talkingDataTheFlowViewPluginViewSpotWithBoundX(o);
    showNewPluginAnimationWithBoundX(o);
  }
  isScrolling_ = false;
  manager()->rightViewBeginOrEndDecelerating(mainScrollView_->contentOffset());
  if (o > 0) post(VmrPluginView::kDownloadImageSourceNotification);
}

// ---- the fold

bool VmrCoverFlowView::shoudUsingFoldStyleWithAnimationPart(unsigned part) {
  if (coverBgViewsArray_.size() <= 10) return false;
  if (part == 1) return true;
  const double o = offsetX();
  const double w = frame().width();
  const double first = coverBgViewsArray_.front()->frame().x();
  const bool leftZone = o <= 0 || o < first + 20;
  if (leftZone && (scrollDirection_ == 0 || scrollDirection_ == 2)) return false;
  const bool rightZone = rightEnd() - w - 20 < o || o + w >= mainScrollView_->contentSize().width;
  if (rightZone && (scrollDirection_ == 0 || scrollDirection_ == 1)) return false;
  return true;
}

std::optional<std::size_t> VmrCoverFlowView::calculateRelativeBgCover(unsigned part) {
  if (!shoudUsingFoldStyleWithAnimationPart(part)) return std::nullopt;
  const double o = offsetX(), w = frame().width(), end = rightEnd();
  const double first = coverBgViewsArray_.front()->frame().x();
  const double reference = o >= end - w - 5 ? end : o <= first + 5 ? first : o + w / 2;
  double best = mainScrollView_->contentSize().width;
  std::optional<std::size_t> found;
  for (std::size_t i = 0; i < coverBgViewsArray_.size(); ++i) {
    const double distance = std::fabs(coverBgViewsArray_[i]->frame().x() - reference);
    if (distance < best) {
      best = distance;
      found = i;
    }
  }
  return found;
}

double VmrCoverFlowView::getFirstCoverPositionBaseRelativeCover(std::size_t index) const {
  double x = coverBgViewsArray_[index]->frame().x();
  for (std::size_t j = 0; j < index; ++j) x -= gap() + coverWidthArray_[j];
  return x;
}

void VmrCoverFlowView::calculateFirstCoverFrameX(Point* targetContentOffset, double rate, unsigned part) {
  auto reference = calculateRelativeBgCover(part);
  if (!reference) return;
  const std::size_t k = *reference;
  if (part == 1)
    firstCoverFrameX_ = getFirstCoverPositionBaseRelativeCover(k);
  else
    firstCoverFrameX_ = coverBgViewsArray_[k]->frame().x() - static_cast<double>(k) * side() * (1 - rate / 4);
  if (targetContentOffset) resetScrollTarget(targetContentOffset, k);
}

void VmrCoverFlowView::resetScrollTarget(Point* targetContentOffset, std::size_t index) {
  if (index + 1 == coverBgViewsArray_.size()) targetContentOffset->x = rightEnd() - frame().width();
  if (targetContentOffset->x < firstCoverFrameX_) targetContentOffset->x = firstCoverFrameX_;
}

void VmrCoverFlowView::resetAllCoversWithFoldRate(double rate, unsigned part) {
  if (!shoudUsingFoldStyleWithAnimationPart(part)) return;
  isFoldAndUnfoldAnimationTriggered_ = true;
  for (std::size_t i = 0; i < coverBgViewsArray_.size(); ++i) layoutCoverView(i, rate, part);
}

void VmrCoverFlowView::layoutCoverView(std::size_t index, double rate, unsigned part) {
  const auto& holder = coverBgViewsArray_[index];
  const auto& tile = coverViewsArray_[index];
  const bool last = index + 1 == coverBgViewsArray_.size();
  const double x = currDrawingCoverFrameX_;
  tile->setUserInteractionEnabled(false);
  auto list = owner();
  if (list && list->exchangeButton()) list->exchangeButton()->setUserInteractionEnabled(false);
  Transform3D t = Transform3D::identity();
  double step;
  if (part == 0) {
    t = Transform3D::makeRotation(rate, 0, 1, 0);
    step = side() * (1 - rate / 4);
    if (last) {
      ++backgroundCount_;
      superViewColor_ = list ? list->bgColor() : std::nullopt;
      setBackgroundColor(Color::clear());
      ViewAnimation::performWithoutAnimation([&] {
        tile->layer().setTransform(t);
        tile->layer().setSpeed(3);
      });
      const bool single = tile->pluginListItem() && tile->pluginListItem()->colSpan == "1";
      backgroundView_->setFrame(Rect(0, 0, x + tile->frame().width() - (single ? 7 : 27), mainScrollView_->frame().height()));
      backgroundView_->setBackgroundColor(superViewColor_);
      mainScrollView_->insertSubview(backgroundView_, 0);
    }
  } else {
    step = coverWidthArray_[index] + (last ? 0 : gap());
  }
  currDrawingCoverFrameX_ += step;

  ViewAnimation::beginAnimations(std::to_string(part));
  ViewAnimation::setAnimationDuration(part == 0 ? 0.3 : 0.5);
  ViewAnimation::setAnimationCurve(part == 0 ? AnimationCurve::EaseOut : AnimationCurve::Linear);
  ViewAnimation::setAnimationBeginsFromCurrentState(true);
  if (last) {
    auto self = std::static_pointer_cast<VmrCoverFlowView>(shared_from_this());
    ViewAnimation::setAnimationDelegate(self);
    std::weak_ptr<VmrCoverFlowView> weak = self;
    ViewAnimation::setAnimationDidStopSelector([weak](const std::string& animationID, bool finished, void*) {
      if (auto view = weak.lock()) view->animationDidStop(static_cast<unsigned>(std::stoul(animationID)), finished);
    });
  }
  if (!(last && part == 0)) {
    tile->layer().setTransform(t);
    tile->layer().setSpeed(3);
  }
  holder->setFrame(Rect(x, 0, coverWidthArray_.back(), holder->frame().height()));
  ViewAnimation::commitAnimations();
}

void VmrCoverFlowView::animationDidStop(unsigned part, bool finished) {
  if (!finished) return;
  if (part == 0) {
    auto main = VmrPanelSeam::shared()->mainScrollView();
    if (main && main->contentOffset().x >= VmrScreenAdaptation::panelWidth()) {
      auto& loop = platform::RunLoop::main();
      loop.cancelPerforms(this, "delayUnFoldAnimation");
      std::weak_ptr<VmrCoverFlowView> weak = std::static_pointer_cast<VmrCoverFlowView>(shared_from_this());
      loop.performAfter(this, "delayUnFoldAnimation", 0, [weak] {
        if (auto view = weak.lock()) view->delayUnFoldAnimation();
      });
    }
    return;
  }
  if (backgroundCount_ != 0) {
    backgroundCount_ = 0;
    setBackgroundColor(superViewColor_);
    backgroundView_->removeFromSuperview();
  }
  resetAllCoversToDefaultState();
  recoverBgCoversWidth();
  const double o = offsetX();
  if (o > 0) {
    talkingDataTheFlowViewPluginViewSpotWithBoundX(o);
    showNewPluginAnimationWithBoundX(o);
    post(VmrPluginView::kDownloadImageSourceNotification);
  }
  isFoldAndUnfoldAnimationTriggered_ = false;
  if (auto list = owner(); list && list->exchangeButton()) list->exchangeButton()->setUserInteractionEnabled(true);
}

void VmrCoverFlowView::delayUnFoldAnimation() {
  calculateFirstCoverFrameX(nullptr, 0, 1);
  currDrawingCoverFrameX_ = firstCoverFrameX_;
  resetAllCoversWithFoldRate(0, 1);
}

void VmrCoverFlowView::resetAllCoversToDefaultState() {
  if (coverBgViewsArray_.empty()) return;
  const double d = coverBgViewsArray_.front()->frame().x();
  for (std::size_t i = 0; i < coverBgViewsArray_.size(); ++i) {
    Rect frame = coverBgViewsArray_[i]->frame();
    frame.origin.x -= d;
    coverBgViewsArray_[i]->setFrame(frame);
    coverViewsArray_[i]->setUserInteractionEnabled(true);
  }
  double offset = offsetX() - d;
  const double maxOffset = mainScrollView_->contentSize().width - frame().width();
  if (offset < 0)
    offset = 0;
  else if (offset > maxOffset)
    offset = maxOffset;
  firstCoverFrameX_ = 0;
  mainScrollView_->setContentOffset(Point{offset, 0}, false);
  manager()->rightViewBeginOrEndDecelerating(mainScrollView_->contentOffset());
}

void VmrCoverFlowView::recoverBgCoversWidth() {
  for (const auto& view : mainScrollView_->subviews()) {
    if (view->tag() <= 9999) continue;
    const std::size_t index = static_cast<std::size_t>(view->tag() - 10000);
    if (index < coverWidthArray_.size()) {
      Rect frame = view->frame();
      frame.size.width = coverWidthArray_[index];
      view->setFrame(frame);
    }
  }
}

// ---- the message-centre fold

void VmrCoverFlowView::setFrame(const Rect& frame) {
  View::setFrame(frame);
  if (isDoFoldAnimationForMsgCenter_) resetCoverState();
}

void VmrCoverFlowView::startFoldAnimationForMsgCenter() {
  isDoFoldAnimationForMsgCenter_ = true;
  const double w = frame().width();
  for (const auto& holder : coverBgViewsArray_) holder->setHidden(holder->frame().x() > w);
}

void VmrCoverFlowView::endFoldAnimationForMsgCenter() {
  isDoFoldAnimationForMsgCenter_ = false;
  for (const auto& holder : coverBgViewsArray_) holder->setHidden(false);
}

void VmrCoverFlowView::resetCoverState() {
  std::vector<std::shared_ptr<View>> holders;
  for (const auto& view : mainScrollView_->subviews())
    if (view->tag() > 9999 && !view->isHidden()) holders.push_back(view);
  VmrCoverLayout::foldHolders(holders, frame().width(), coverWidthArray_);
}

// ---- exposure and the new-tile guide

void VmrCoverFlowView::talkingDataTheFlowViewPluginViewSpotWithBoundX(double offset) {
  VmrCoverLayout::reportTilesInSight(offset, coverBgViewsArray_, coverViewsArray_, "主页面", "line");
}

void VmrCoverFlowView::showNewPluginAnimationWithBoundX(double offset) {
  if (mainScrollView_->isDragging()) return;
  VmrCoverLayout::guideTilesInSight(offset, coverBgViewsArray_, coverViewsArray_);
}

void VmrCoverFlowView::startNewPluginGuide() { showNewPluginAnimationWithBoundX(offsetX()); }
