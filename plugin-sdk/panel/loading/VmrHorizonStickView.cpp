/*
 * Moves three bars along a clipped track as an endless row. One spacing value drives the first
 * placement, the speed and the wrap, so the distances between the bars stay equal however long it
 * runs. The two resets place the bars afresh and discard whatever movement had built up.
 */
#include "plugin-sdk/panel/loading/VmrHorizonStickView.h"

#include "plugin-sdk/panel/loading/VmrLoadingAdapter.h"
#include "plugin-sdk/panel/loading/VmrLoadingLayout.h"

using namespace platform::ui;

double VmrHorizonStickView::barSpacing() {
  const double w = VmrLoadingAdapter::getFirstScaleStepSize().width;
  const double cx = VmrLoadingLayout::centerX();
  // With w = 4, a gap of 12 and a centre line at 187.5 this gives 4 + (187.5 - 12 - 10) / 2 =
  // 86.75.
  return w + (cx - VmrLoadingAdapter::getLeftScreenStickGap() - 2.5 * w) / 2;
}

std::shared_ptr<VmrHorizonStickView> VmrHorizonStickView::initWithFrame(const Rect& frame) {
  auto track = std::make_shared<VmrHorizonStickView>(frame);
  track->setClipsToBounds(true);
  const Size bar = VmrLoadingAdapter::getFirstScaleStepSize();
  for (auto* stepView : {&track->stepView1_, &track->stepView2_, &track->stepView3_}) {
    *stepView = View::initWithFrame(Rect(0, 0, bar.width, bar.height));
    (*stepView)->setBackgroundColor(Color::black());
    (*stepView)->layer().setCornerRadius(VmrLoadingAdapter::getStepCorner() * 5.0 / 3.0);
    track->addSubview(*stepView);
  }
  track->placeBars(0);
  return track;
}

void VmrHorizonStickView::placeBars(double shift) {
  const double d = barSpacing();
  double x = shift;
  for (const auto& bar : {stepView1_, stepView2_, stepView3_}) {
    Rect frame = bar->frame();
    frame.origin.x = x;
    bar->setFrame(frame);
    x += d;
  }
}

void VmrHorizonStickView::horizonStickMove(double speed) {
  const double d = barSpacing();
  for (const auto& bar : {stepView1_, stepView2_, stepView3_}) {
    Rect frame = bar->frame();
    // At 3 degrees per frame a bar moves D / 12, so 12 frames cover one spacing, the same 36
    // degrees that separate the bars of a ring of 10.
    frame.origin.x += speed * d / 36;
    bar->setFrame(frame);
  }
  const double end = bounds().width() - VmrLoadingAdapter::getFirstScaleStepSize().width;
  for (const auto& bar : {stepView3_, stepView2_, stepView1_}) {
    Rect frame = bar->frame();
    if (frame.origin.x <= end) continue;
    // Subtracting three spacings, rather than setting a fixed start, keeps the overshoot past the
    // end, so the bar lands exactly one spacing left of the leftmost one.
    frame.origin.x -= 3 * d;
    bar->setFrame(frame);
  }
}

void VmrHorizonStickView::resetStepViewFrameMore() { placeBars(VmrLoadingAdapter::getFirstScaleStepSize().width); }

void VmrHorizonStickView::resetStepViewFrameLess() { placeBars(-VmrLoadingAdapter::getFirstScaleStepSize().width / 2); }
