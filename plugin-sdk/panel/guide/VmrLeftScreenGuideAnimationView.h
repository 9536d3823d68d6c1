#pragma once
// The shared part of the left screen's two guides (app centre, message
// list): they clip to their bounds on a clear background, end once
// (animationViewShowDone calls the complete block once and clears it), stay
// 3 s before fading out over 0.5 s (delayToDisappear), and end at once on
// "StopCurrentGuideAnimationName". Main thread only.
#include <memory>

#include "platform/foundation/NotificationCenter.h"
#include "plugin-sdk/panel/guide/VmrGuideAnimationView.h"

class VmrLeftScreenGuideAnimationView : public VmrGuideAnimationView {
 public:
  static constexpr double kVisibleTime = 3.0;

  VmrLeftScreenGuideAnimationView(const platform::ui::Rect& frame, int type) : VmrGuideAnimationView(frame, type) {}

  void animationViewShowDone() { callCompleteBlockOnce(); }
  void delayToDisappear();

 protected:
  // Clip, clear background, the motion's duration and one repetition.
  void guideAnimationConfig(double duration);
  void registNotification();

 private:
  std::shared_ptr<platform::NotificationCenter::Token> stopObserver_;
};
