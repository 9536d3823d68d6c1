/*
 * Builds a black ball and launches it: startAction sets the frame straight to the start position,
 * then one animation carries it to the end rectangle. The corner radius is fixed at creation from
 * the frame's height, while startAction takes the size from the adapter's radius, so the creation
 * frame has to be twice that radius high for the ball to start round.
 */
#include "plugin-sdk/panel/loading/VmrBlackBallView.h"

#include "platform/ui/Animation.h"
#include "plugin-sdk/panel/loading/VmrLoadingAdapter.h"
#include "plugin-sdk/panel/loading/VmrLoadingLayout.h"

using namespace platform::ui;

std::shared_ptr<VmrBlackBallView> VmrBlackBallView::initWithFrame(const Rect& frame) {
  auto ball = std::make_shared<VmrBlackBallView>(frame);
  ball->setBackgroundColor(Color::black());
  ball->layer().setCornerRadius(frame.height() / 2);
  ball->setClipsToBounds(true);
  return ball;
}

void VmrBlackBallView::startAction(double damping, double velocity, const Rect& endRect) {
  const double layoutHeight = VmrLoadingLayout::layoutHeight();
  auto holder = superview();
  auto loadingView = holder ? holder->superview() : nullptr;
  // The heights are compared exactly: with a layout height of 568, a loading view 568 high gives y
  // = 568, and one 548 high, or no loading view, gives 548.
  const double y = loadingView && loadingView->frame().height() == layoutHeight ? layoutHeight : layoutHeight - 20;
  const double x = VmrLoadingLayout::centerX();
  const double r = VmrLoadingAdapter::getBlackBallRadius();
  setFrame(Rect(x - r, y, 2 * r, 2 * r));
  auto move = [this, endRect] { setFrame(endRect); };
  if (VmrLoadingLayout::systemIsAtLeast7())
    ViewAnimation::animateWithDuration(1.0, 0, damping, velocity, view_animation::kLayoutSubviews, move);
  else
    ViewAnimation::animateWithDuration(0.2, 0, view_animation::kCurveEaseOut, move);
}
