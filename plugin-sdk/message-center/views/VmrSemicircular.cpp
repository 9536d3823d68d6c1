/*
 * The tail is put together from a bar and a full circle whose left half overlaps the bar's end.
 * Creation order matters: the circle is placed from the bar, the outer frame from the circle, and
 * the resting transform and size are recorded last, for recoverTransform to return to.
 */
#include "plugin-sdk/message-center/views/VmrSemicircular.h"

#include <algorithm>

#include "platform/ui/Screen.h"
#include "plugin-sdk/core/screen/VmrScreenAdaptation.h"
#include "plugin-sdk/plugin-center/tiles/VmrPluginView.h"

using namespace platform::ui;

// Clamping matters for setSemicircularAlpha, where a value of 0 gives 1.3 and ends up as 1.
Color VmrSemicircular::tailColour(double alpha) { return Color::rgb255(38, 155, 224, std::clamp(alpha, 0.0, 1.0)); }

std::shared_ptr<VmrSemicircular> VmrSemicircular::initWithOrigin(Point origin) {
  auto tail = std::make_shared<VmrSemicircular>(Rect());
  tail->originPoint_ = origin;
  tail->initTailUI();
  tail->defaultTransform_ = tail->transform();
  tail->defaultSize_ = tail->frame().size;
  return tail;
}

void VmrSemicircular::initTailUI() {
  drawAdapterBlock();
  drawRound();
  resetFrame();
  // Moving the anchor from the centre to the left edge shifts the view right by half its width.
  // resetFrame has already subtracted that half: for origin 100 and width 80 the frame starts at
  // 60, and this step brings it to 100.
  layer().setAnchorPoint(Point{0, 0.5});
}

void VmrSemicircular::drawAdapterBlock() {
  auto metrics = VmrScreenAdaptation::sharedVmrScreenAdaptation();
  const double t = VmrPluginView::getConfigDataWithKey(1);
  const double width = std::max(0.0, (VmrScreenAdaptation::panelWidth() - metrics->userCenterWidth()) -
                                         (t * 0.5 - 21 * metrics->adaptRatio()));
  adapterBlock_ = View::initWithFrame(Rect(0, 0, width, t));
  adapterBlock_->setBackgroundColor(tailColour(0.3));
  addSubview(adapterBlock_);
}

void VmrSemicircular::drawRound() {
  const double t = VmrPluginView::getConfigDataWithKey(1);
  // A bar of 90 with t = 40 puts the circle at 70 to 110, so the whole tail is 110 wide.
  roundView_ = View::initWithFrame(Rect(adapterBlock_->frame().width() - t * 0.5, 0, t, t));
  roundView_->layer().setCornerRadius(t * 0.5);
  roundView_->setBackgroundColor(tailColour(0.3));
  roundView_->setClipsToBounds(true);
  addSubview(roundView_);
}

void VmrSemicircular::resetFrame() {
  const double width = roundView_->frame().x() + roundView_->frame().width();
  setFrame(Rect(originPoint_.x - width * 0.5, originPoint_.y, width, VmrPluginView::getConfigDataWithKey(1)));
}

void VmrSemicircular::setSemicircularAlpha(double value) {
  if (!roundView_) return;
  const double alpha = 1.3 - value;
  roundView_->setBackgroundColor(tailColour(alpha));
  adapterBlock_->setBackgroundColor(tailColour(alpha));
}

void VmrSemicircular::setSemicircularTransform(double f) { setTransform(defaultTransform_.scale(f, 1)); }

void VmrSemicircular::recoverTransform() {
  // The transform goes back first, because a frame set under a scale would give the view different
  // bounds.
  setTransform(defaultTransform_);
  setFrame(Rect(frame().origin, defaultSize_));
}
