/*
 * Lays equal bars round a centre and turns them by rotating the whole view, so a bar's own
 * transform stays as it was laid out. Each tick adds the speed to one shared rotation, and a bar's
 * current angle is its stored layout angle plus that rotation. Fading, notifying and the hit test
 * all derive from these numbers, which is why the bars must be laid out before the first tick.
 */
#include "plugin-sdk/panel/loading/VmrCircleRotationView.h"

#include <cmath>
#include <numbers>

#include "platform/ui/Animation.h"

using namespace platform::ui;

namespace {

constexpr double kHalfTurn = std::numbers::pi;

double radians(double degrees) { return degrees * kHalfTurn / 180; }

}  // namespace

std::shared_ptr<VmrCircleRotationView> VmrCircleRotationView::initWithFrame(const Rect& frame) {
  auto ring = std::make_shared<VmrCircleRotationView>(frame);
  ring->setBackgroundColor(Color::clear());
  ring->setUserInteractionEnabled(false);
  return ring;
}

void VmrCircleRotationView::setSteps(unsigned steps) {
  if (steps == 0 || steps > kMaxSteps) return;
  // Loops over a copy, because removing a subview changes the list being walked.
  for (auto subview : std::vector<std::shared_ptr<View>>(subviews())) subview->removeFromSuperview();
  mStepViews_.clear();
  steps_ = steps;
  anglePerStep_ = radians(360.0 / steps);
  for (unsigned i = 0; i < steps; ++i) {
    auto step = VmrStepView::initWithFrame(Rect());
    step->setTag(static_cast<long>(i));
    addSubview(step);
    mStepViews_.push_back(step);
  }
}

void VmrCircleRotationView::setIndicatorRadius(double radius) {
  indicatorRadius_ = radius;
  // Without bars the radius is just stored; bars made later by setSteps stay unplaced until this
  // is called again.
  if (mStepViews_.empty()) return;
  const double w = stepSize_.width;
  const double h = stepSize_.height;
  const double ringWidth = frame().width();
  for (size_t i = 0; i < mStepViews_.size(); ++i) {
    const auto& step = mStepViews_[i];
    const double angle = static_cast<double>(i) * anglePerStep_;
    Layer& layer = step->layer();
    layer.setAnchorPoint({0.5, 1.0});
    // The exception is the bar at half a turn: of 10 bars that is bar 5, at 5 x 36 = 180 degrees.
    if (std::fabs(angle - kHalfTurn) >= 0.001)
      ViewAnimation::performWithoutAnimation([&layer] { layer.setTransform(Transform3D::identity()); });
    // The bar from (ringWidth / 2 - w / 2, 0), w wide and h + r high, turning about its bottom centre.
    step->setBounds(Rect(0, 0, w, h + radius));
    step->setCenter({ringWidth * 0.5, h + radius});
    step->setIndicatorRadius(radius);
    ViewAnimation::performWithoutAnimation(
        [&layer, angle] { layer.setTransform(Transform3D::makeRotation(angle, 0, 0, 1)); });
    // Kept in degrees, unlike anglePerStep_, because the tick adds the ring's rotation in degrees
    // to it.
    step->setOriginalAngle(angle * 180 / kHalfTurn);
  }
}

void VmrCircleRotationView::setStepColor(std::optional<Color> color) {
  stepColor_ = color;
  for (const auto& step : mStepViews_) step->columnView()->setBackgroundColor(color);
}

void VmrCircleRotationView::setStepCornerRadii(double radius) {
  stepCornerRadii_ = radius;
  for (const auto& step : mStepViews_) step->columnView()->layer().setCornerRadius(radius);
}

void VmrCircleRotationView::circleRotationAnimation() {
  nowRotation_ += rotationSpeed_;
  for (size_t i = 0; i < mStepViews_.size(); ++i) {
    const auto& step = mStepViews_[i];
    double angle = step->originalAngle() + nowRotation_;
    if (angle >= 360) {
      step->setAlpha(1);
      angle -= 360;
    }
    step->setNowAngle(angle);
    if (isGameInterface_) {
      enum class Pass { None, Did, Will } pass = Pass::None;
      if (std::fabs(angle) <= 1)
        pass = Pass::Did;
      else if (std::fabs(angle - 360) <= 1)
        pass = Pass::Will;
      auto delegate = step->delegate();
      // Remembering the last bar gives one call per pass: at 1 degree per tick a bar reports at
      // 359 and is then skipped at 0. A faster ring may jump from 358 to 361, which becomes 1 and
      // reports as already passed.
      if (pass != Pass::None && delegate && static_cast<long>(i) != theSameStep_) {
        theSameStep_ = static_cast<long>(i);
        if (pass == Pass::Did)
          delegate->stepDidRotationDoublePI();
        else
          delegate->stepWillRotationDoublePI();
      }
    }
    double alpha = 1;
    if (isGameInterface_) {
      // Linear fade: at 295 degrees alpha is 1 - 15 / 30 = 0.5, and at 310 it reaches 0.
      if (angle >= 280 && angle <= 310)
        alpha = 1 - (angle - 280) / 30;
      else if (angle > 310 && angle < 360)
        alpha = 0;
    }
    step->setAlpha(alpha);
  }
  if (nowRotation_ >= 360) nowRotation_ = 0;
  setTransform(AffineTransform::makeRotation(radians(nowRotation_)));
}

bool VmrCircleRotationView::isCanHit() const {
  if (steps_ == 0) return false;
  // The bars repeat every period, so one period decides. With 10 bars it is 36: a rotation of 100
  // leaves 28, a hit, and 50 leaves 14, a miss. The fraction is cut off first, so 34.9 still
  // counts as 34.
  const long period = 360 / static_cast<long>(steps_);
  const long k = static_cast<long>(std::trunc(nowRotation_)) % period;
  return k < 9 || (k >= 28 && k <= 34);
}
