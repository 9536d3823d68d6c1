// The centre's gradient cover and its moves under and out from under it.
#include "platform/ui/Animation.h"
#include "plugin-sdk/core/host/VmrViewInfo.h"
#include "plugin-sdk/core/neighbours/VmrPanelSeam.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/core/state/VmrGlobalVar.h"
#include "plugin-sdk/plugin-center/app-center/VmrDownloadCenterView.h"

using namespace platform::ui;

namespace {

std::shared_ptr<View> mainScrollView() { return VmrPanelSeam::shared()->mainScrollView(); }

}  // namespace

// Leaves the cover at zero height, whether new or reused, so updateCoverFrame has to run next.
// Without cards the cover and its gradient go, and updateCoverFrame then does nothing.
void VmrDownloadCenterView::drawDownloadCenterCover() {
  if (!hasContent_ || appModelArray_.empty()) {
    if (downloadCenterCover_) downloadCenterCover_->removeFromSuperview();
    downloadCenterCover_.reset();
    gradientLayer_.reset();
    return;
  }
  const double page = VmrScreenAdaptation::panelWidth();
  const Rect frame(-page, 0, 2 * page, 0);
  if (!downloadCenterCover_) {
    downloadCenterCover_ = View::initWithFrame(frame);
    if (auto main = mainScrollView()) main->insertSubview(downloadCenterCover_, 0);
    gradientLayer_ = GradientLayer::layer();
    gradientLayer_->setFrame(downloadCenterCover_->bounds());
    const Color black = Color::black();
    gradientLayer_->setColors({black.withAlpha(0), black.withAlpha(0.1), black.withAlpha(0.7), black.withAlpha(0.7),
                               black.withAlpha(0.7)});
    downloadCenterCover_->layer().insertSublayer(gradientLayer_, 0);
  }
  downloadCenterCover_->setFrame(frame);
}

// From the top the cover runs from the header's top past the centre's end: u.y = 0, a centre at
// 100 of height 300 and an extent of 50 give height 450. From the bottom it starts above the
// centre and ends at the host height: a centre at y = 200, the same extent and a host of 667 give
// y = 150, height 517. The full-screen mask takes the whole host height, aligned with the header's
// top or bottom edge.
void VmrDownloadCenterView::updateCoverFrame() {
  if (!downloadCenterCover_ || !hasContent_) return;
  auto m = VmrScreenAdaptation::sharedVmrScreenAdaptation();
  const Rect v = hostViewFrame();
  const Rect& u = userCenterFrame_;
  const Rect f = frame();
  Rect cover = downloadCenterCover_->frame();
  if (VmrGlobalVar::sharedVmrGlobalVar()->isFullScreenMask()) {
    cover.origin.y = VmrGlobalVar::sharedVmrGlobalVar()->isFromTop() ? u.y() : u.maxY() - v.height();
    cover.size.height = v.height();
  } else if (VmrGlobalVar::sharedVmrGlobalVar()->isFromTop()) {
    cover.origin.y = u.y();
    cover.size.height = (f.y() - u.y()) + f.height() + m->downloadCenterCoverExtentHeight();
  } else {
    cover.origin.y = f.y() - m->downloadCenterCoverExtentHeight();
    cover.size.height = v.height() - cover.origin.y;
  }
  downloadCenterCover_->setFrame(cover);
  // The gradient is a sublayer with a frame of its own, so it is refitted to the view's new
  // bounds.
  if (gradientLayer_) gradientLayer_->setFrame(downloadCenterCover_->bounds());
}

double VmrDownloadCenterView::coverAlpha() const { return downloadCenterCover_ ? downloadCenterCover_->alpha() : 1; }

void VmrDownloadCenterView::transformDownloadCenter(bool hide, bool animated) {
  if (appModelArray_.empty() || frame().height() == 0) return;
  if (hide)
    hideDownloadCenterWithAnimation(animated);
  else
    showDownloadCenterWithAnimation(animated);
}

// An overlay left by a transition still running is reused, so repeated calls do not stack a second
// one on the card.
std::vector<std::shared_ptr<View>> VmrDownloadCenterView::addOverlays(double alpha) {
  std::vector<std::shared_ptr<View>> overlays;
  for (const auto& card : appViewArray_) {
    std::shared_ptr<View> overlay;
    for (const auto& sub : card->subviews())
      if (sub->tag() == kOverlayTag) overlay = sub;
    if (!overlay) {
      overlay = View::initWithFrame(card->bounds());
      overlay->setBackgroundColor(downloadCenterCover_ ? downloadCenterCover_->backgroundColor() : std::nullopt);
      overlay->setTag(kOverlayTag);
      card->addSubview(overlay);
    }
    overlay->setAlpha(alpha);
    overlays.push_back(overlay);
  }
  return overlays;
}

void VmrDownloadCenterView::removeOverlays() {
  for (const auto& card : appViewArray_)
    while (auto overlay = card->viewWithTag(kOverlayTag)) overlay->removeFromSuperview();
}

// Expects the final transform to be set already, because addUnhiddenBtn copies the centre's frame
// for the button. That call creates the button even when the left view is gone, so transBtn_ can
// be used after it.
void VmrDownloadCenterView::moveUnderCover() {
  auto main = mainScrollView();
  if (main && downloadCenterCover_ && downloadCenterCover_->superview() == main)
    main->insertSubviewBelow(self(), downloadCenterCover_);
  else if (main)
    main->insertSubview(self(), 0);
  addUnhiddenBtn();
  transBtn_->setUserInteractionEnabled(true);
}

void VmrDownloadCenterView::hideDownloadCenterWithAnimation(bool animated) {
  if (!animated) {
    setTransform(AffineTransform::makeScale(kHiddenScale, kHiddenScale));
    moveUnderCover();
    updateCoverFrame();
    return;
  }
  doHideDownloadCenterAnimationWithScale(kHiddenScale);
}

// While the centre is still above the cover, the overlays darken the cards up to the cover's
// alpha; at the end they go and the real cover takes over. isUnderCover_ turns true here only in
// that last step.
void VmrDownloadCenterView::doHideDownloadCenterAnimationWithScale(double scale) {
  if (isUnderCover_) return;
  auto overlays = addOverlays(0);
  const double alpha = coverAlpha();
  std::weak_ptr<VmrDownloadCenterView> weak = self();
  ViewAnimation::animateWithDuration(
      kTransitionDuration,
      [weak, overlays, scale, alpha] {
        auto centre = weak.lock();
        if (!centre) return;
        centre->setTransform(AffineTransform::makeScale(scale, scale));
        centre->updateCoverFrame();
        for (const auto& overlay : overlays) overlay->setAlpha(alpha);
      },
      [weak](bool) {
        auto centre = weak.lock();
        if (!centre) return;
        centre->removeOverlays();
        centre->moveUnderCover();
        centre->isUnderCover_ = true;
      });
}

void VmrDownloadCenterView::addUnhiddenBtn() {
  if (!transBtn_) {
    transBtn_ = Button::initWithFrame(Rect());
    transBtn_->setBackgroundColor(Color::clear());
    std::weak_ptr<VmrDownloadCenterView> weak = self();
    // The centre owns the button and the button its handler, so a strong pointer here would keep
    // them all alive.
    transBtn_->addTarget(this, [weak](Control&) {
      if (auto centre = weak.lock()) centre->onClickHideView();
    }, control_event::kTouchUpInside);
  }
  transBtn_->setFrame(frame());
  auto left = leftView_.view.lock();
  if (!left) return;
  std::shared_ptr<View> list;
  for (const auto& sub : left->subviews())
    if (sub->tag() == kMessageListTag) list = sub;
  if (list)
    left->insertSubviewBelow(transBtn_, list);
  else
    left->addSubview(transBtn_);
}

// The button is shrunk to nothing and disabled first, so it cannot take touches meant for the
// cards. The centre leaves the cover at once, so the overlays begin at the cover's alpha and fade
// to 0. Without animation there are no overlays, no reload and no app guide.
void VmrDownloadCenterView::showDownloadCenterWithAnimation(bool animated) {
  if (transBtn_) {
    transBtn_->setUserInteractionEnabled(false);
    transBtn_->setFrame(Rect());
  }
  if (auto left = leftView_.view.lock()) left->insertSubview(self(), 0);
  isUnderCover_ = false;
  if (!animated) {
    setTransform(AffineTransform::identity());
    updateCoverFrame();
    return;
  }
  auto overlays = addOverlays(coverAlpha());
  std::weak_ptr<VmrDownloadCenterView> weak = self();
  ViewAnimation::animateWithDuration(
      kTransitionDuration,
      [weak, overlays] {
        auto centre = weak.lock();
        if (!centre) return;
        centre->setTransform(AffineTransform::identity());
        centre->updateCoverFrame();
        for (const auto& overlay : overlays) overlay->setAlpha(0);
      },
      [weak](bool) {
        auto centre = weak.lock();
        if (!centre) return;
        centre->removeOverlays();
        // The reload waits for the fade to end, since a rebuild would replace the cards that carry
        // the overlays.
        centre->updateAppView();
        if (centre->leftView_.createAppGuideAnimation) centre->leftView_.createAppGuideAnimation();
      });
}

// Undoes the scale but not the smaller frame set by onRecvNewMsg; resetDownloadCenterView restores
// that and clears origAdjusted_.
void VmrDownloadCenterView::onClickHideView() {
  if (transBtn_) {
    transBtn_->setFrame(Rect());
    transBtn_->setUserInteractionEnabled(false);
  }
  showDownloadCenterWithAnimation(true);
  if (leftView_.foldMessageListAnimation) leftView_.foldMessageListAnimation();
  resetDownloadCenterOffset();
}

// Opens room between the header and the centre. A gap of 40 and a ratio of 1.5 give a shift of 60:
// a centre at y = 100 with height 300 becomes y = 160, height 240 from the top, and y = 100,
// height 240 from the bottom. origAdjusted_ is set before the animation starts, so a second
// message cannot shrink the frame twice.
void VmrDownloadCenterView::onRecvNewMsg(bool animated) {
  if (origAdjusted_ || !hasContent_) return;
  origAdjusted_ = true;
  auto m = VmrScreenAdaptation::sharedVmrScreenAdaptation();
  const double shift = m->downloadCenterPrepareUpOrDownGap() * m->downloadAdaptRatio();
  Rect f = frame();
  f.size.height -= shift;
  if (VmrGlobalVar::sharedVmrGlobalVar()->isFromTop()) f.origin.y += shift;
  if (!animated) {
    setFrame(f);
    transformDownloadCenter(true, false);
    return;
  }
  std::weak_ptr<VmrDownloadCenterView> weak = self();
  ViewAnimation::animateWithDuration(
      kMakeRoomDuration,
      [weak, f] {
        if (auto centre = weak.lock()) {
          centre->setFrame(f);
          centre->updateCoverFrame();
        }
      },
      [weak](bool) {
        if (auto centre = weak.lock()) centre->transformDownloadCenter(true, true);
      });
}

// A centre marked as under the cover gets its identity transform back first, so the default frame
// is applied to an unscaled view. The cover and the offset are worked out from the frame and
// therefore come after it.
void VmrDownloadCenterView::resetDownloadCenterView() {
  if (isUnderCover_) showDownloadCenterWithAnimation(false);
  setFrame(downloadCenterDefaultFrame_);
  origAdjusted_ = false;
  updateCoverFrame();
  resetDownloadCenterOffset();
}
