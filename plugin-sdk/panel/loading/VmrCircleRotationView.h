#pragma once
// The loading view's ring: equal bars (VmrStepView) standing round a centre,
// turned by a fixed angle per tick of the loading view's display link. In
// game mode the bars fade out in the sector from 280 to 310 degrees and stay
// hidden up to 360, each bar tells its delegate when it passes the top
// (within a degree of 0 after the top, of 360 before it; never the same bar
// twice in a row), and isCanHit answers whether the ring's rotation lies in
// the window where a bar stands in the ball's way. Clear, no touches.
//
// Calling order: setSteps, setStepSize, setIndicatorRadius (which lays the
// bars out), then the look and the speed; circleRotationAnimation per tick.
//
// Deviations, where the plain rules would misbehave:
// - setSteps refuses 0 and counts above 360 and keeps the bars it has: the
//   angle per step divides by the count and isCanHit takes a modulus by
//   360 / count. isCanHit answers NO while there are no bars.
// - setIndicatorRadius places every bar by its bounds and position, so each
//   one turns about (width / 2, bar height + radius) whatever rotation it
//   keeps (the bar at half a turn keeps its rotation to spare the animation
//   a turn back and forth; placing it by frame would move its pivot).
// - No bar has notified at the start, so the first bar to pass the top
//   notifies.
//
// Main thread.
#include <memory>
#include <vector>

#include "platform/ui/View.h"
#include "plugin-sdk/panel/loading/VmrStepView.h"

class VmrCircleRotationView : public platform::ui::View {
 public:
  static constexpr unsigned kMaxSteps = 360;

  static std::shared_ptr<VmrCircleRotationView> initWithFrame(const platform::ui::Rect& frame);
  explicit VmrCircleRotationView(const platform::ui::Rect& frame) : View(frame) {}

  unsigned steps() const { return steps_; }
  // Makes `steps` new bars tagged 0..steps-1 in place of the old ones.
  void setSteps(unsigned steps);
  platform::ui::Size stepSize() const { return stepSize_; }
  // Kept for the next setIndicatorRadius.
  void setStepSize(platform::ui::Size size) { stepSize_ = size; }
  double indicatorRadius() const { return indicatorRadius_; }
  void setIndicatorRadius(double radius);
  const std::optional<platform::ui::Color>& stepColor() const { return stepColor_; }
  void setStepColor(std::optional<platform::ui::Color> color);
  double stepCornerRadii() const { return stepCornerRadii_; }
  void setStepCornerRadii(double radius);
  // Degrees per tick.
  double rotationSpeed() const { return rotationSpeed_; }
  void setRotationSpeed(double degrees) { rotationSpeed_ = degrees; }
  bool isGameInterface() const { return isGameInterface_; }
  void setIsGameInterface(bool game) { isGameInterface_ = game; }
  // Degrees, in [0, 360).
  double nowRotation() const { return nowRotation_; }
  void setNowRotation(double degrees) { nowRotation_ = degrees; }
  double anglePerStep() const { return anglePerStep_; }
  const std::vector<std::shared_ptr<VmrStepView>>& stepViews() const { return mStepViews_; }

  // One tick: turn by the speed, fade and notify in game mode.
  void circleRotationAnimation();
  bool isCanHit() const;

 private:
  double anglePerStep_ = 0;  // radians
  long theSameStep_ = -1;
  bool isGameInterface_ = false;
  unsigned steps_ = 0;
  double indicatorRadius_ = 0;
  double stepCornerRadii_ = 0;
  std::optional<platform::ui::Color> stepColor_;
  double rotationSpeed_ = 0;
  double nowRotation_ = 0;
  std::vector<std::shared_ptr<VmrStepView>> mStepViews_;
  platform::ui::Size stepSize_;
};
