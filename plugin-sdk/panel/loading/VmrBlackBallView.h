#pragma once
// A ball of the loading game: a black view with corners of half its height
// (round when square), clipped to its bounds. startAction puts it just below
// the visible area, centred on the layout's centre line, and springs it to
// the end rectangle (1 s with the given damping ratio and initial velocity;
// 0.2 s ease-out before system version 7). It starts 20 points higher when
// the loading view holding it (its superview's superview) is not as high as
// the layout. Main thread.
#include <memory>

#include "platform/ui/View.h"

class VmrBlackBallView : public platform::ui::View {
 public:
  static std::shared_ptr<VmrBlackBallView> initWithFrame(const platform::ui::Rect& frame);
  explicit VmrBlackBallView(const platform::ui::Rect& frame) : View(frame) {}

  // Kept only.
  double ballRadius() const { return ballRadius_; }
  void setBallRadius(double radius) { ballRadius_ = radius; }

  void startAction(double damping, double velocity, const platform::ui::Rect& endRect);

 private:
  double ballRadius_ = 0;
};
