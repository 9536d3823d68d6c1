/*
 * Places the ring, its bars and the ball slots by adding adapter metrics to one base, the ring's
 * centre line. innerBarY adds the bar radius to centerY, outerBarY adds the bar height to that,
 * and ballSlot counts down from outerBarY, so a change to centerY moves them all. The view height
 * matters only for the status bar gap, so a caller must pass the same height throughout, or parts
 * end up 20 points apart.
 */
#include "plugin-sdk/panel/loading/VmrLoadingLayout.h"

#include "platform/foundation/DeviceProfile.h"
#include "platform/ui/Screen.h"
#include "plugin-sdk/panel/loading/VmrLoadingAdapter.h"

using platform::ui::Rect;

double VmrLoadingLayout::layoutHeight() {
  const double height = platform::ui::Screen::mainScreen().bounds().height();
  // Exactly 480 keeps the screen's own height; only smaller values are replaced.
  return height < 480 ? 736 : height;
}

double VmrLoadingLayout::centerY(double viewHeight) {
  return VmrLoadingAdapter::getGameUIUpGap() + VmrLoadingAdapter::getPathwayWidth() +
         VmrLoadingAdapter::getCirqueGap() + VmrLoadingAdapter::getScoreCircleRadius() - statusGap(viewHeight);
}

double VmrLoadingLayout::ringBarRadius() {
  // Halving what the bar leaves free centres it in the pathway: a 42-point pathway and a 30-point
  // bar would leave 6 points at each end.
  return VmrLoadingAdapter::getCirqueGap() + VmrLoadingAdapter::getScoreCircleRadius() +
         (VmrLoadingAdapter::getPathwayWidth() - VmrLoadingAdapter::getFirstScaleStepSize().height) / 2;
}

double VmrLoadingLayout::innerBarY(double viewHeight) { return centerY(viewHeight) + ringBarRadius(); }

double VmrLoadingLayout::outerBarY(double viewHeight) {
  return innerBarY(viewHeight) + VmrLoadingAdapter::getFirstScaleStepSize().height;
}

Rect VmrLoadingLayout::ballSlot(int index, double viewHeight) {
  const double r = VmrLoadingAdapter::getBlackBallRadius();
  // Distance from one ball's top to the next: with r = 10 and a gap of 6 it is 26, so slot 2
  // starts 52 points below slot 0.
  const double step = VmrLoadingAdapter::getBlackBallGap() + 2 * r;
  return Rect(centerX() - r, outerBarY(viewHeight) + VmrLoadingAdapter::getBlackBallStickGap() + step * index, 2 * r,
              2 * r);
}

double VmrLoadingLayout::trackRadius() {
  const double innerRadius = VmrLoadingAdapter::getLeadingInnerCircleRadius();
  const double pathway = VmrLoadingAdapter::getPathwayWidth();
  return innerRadius + VmrLoadingAdapter::getCirqueGap() + pathway + VmrLoadingAdapter::getFirstScaleStepSize().height +
         (pathway - innerRadius) / 4;
}

bool VmrLoadingLayout::systemIsAtLeast7() { return platform::DeviceProfile::current().systemVersionNumber() >= 7; }
