#pragma once
// A layer animation's delegate that hands the stop to a guide view held
// weakly (the animation holds its delegate until it stops, so the view does
// not keep itself alive through its own animation). Main thread only.
#include <memory>

#include "platform/ui/LayerAnimation.h"

template <class View>
class VmrGuideAnimationStopDelegate : public platform::ui::AnimationDelegate {
 public:
  explicit VmrGuideAnimationStopDelegate(std::weak_ptr<View> view) : view_(std::move(view)) {}
  void animationDidStop(platform::ui::Animation&, bool finished) override {
    if (auto view = view_.lock()) view->animationDidStop(finished);
  }

 private:
  std::weak_ptr<View> view_;
};
