/*
 * Grows the centre disc by animating its layer from remembered start values, so the radius and the
 * frame must both be set before animatingWithDuration reads them.
 */
#include "plugin-sdk/panel/loading/VmrScoreCircleView.h"

#include "platform/ui/LayerAnimation.h"

using namespace platform::ui;

std::shared_ptr<VmrScoreCircleView> VmrScoreCircleView::initWithFrame(const Rect& frame) {
  auto disc = std::make_shared<VmrScoreCircleView>(frame);
  disc->setUserInteractionEnabled(false);
  return disc;
}

void VmrScoreCircleView::setScoreCircleColor(std::optional<Color> color) {
  scoreCircleColor_ = color;
  setBackgroundColor(color);
}

void VmrScoreCircleView::animatingWithDuration(double duration) {
  const Rect f = frame();
  const double r = scoreCircleRadius_;
  auto grow = [duration](const char* keyPath, LayerValue from, LayerValue to) {
    auto animation = BasicAnimation::animationWithKeyPath(keyPath);
    animation->setFromValue(std::move(from));
    animation->setToValue(std::move(to));
    animation->setDuration(duration);
    animation->setFillMode(kFillModeForwards);
    animation->setRemovedOnCompletion(false);
    return animation;
  };
  // The bounds end 2r wide and high, but the next start is F itself, so the two meet only when F
  // has that size: r = 75.5 needs an F of 151 x 151.
  layer().addAnimation(grow("bounds", originalF_, Rect(f.x(), f.y(), 2 * r, 2 * r)), "bounds");
  layer().addAnimation(grow("cornerRadius", originalRadius_, r), "cornerRadius");
  // Stored only after the animations above have taken the old values as their start.
  originalRadius_ = r;
  originalF_ = f;
}
