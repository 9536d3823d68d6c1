#pragma once
// The right-edge guide (type 0): a hand at the right edge of the tiles that
// fades in (0.5 s) and swipes left, 16 points and back easing out, 2 x
// durationTime per swipe, repeatCount times; it marks itself shown when it
// starts. Main thread only.
#include "plugin-sdk/panel/guide/VmrGuideAnimationView.h"

class VmrRightGuideAnimationView : public VmrGuideAnimationView {
 public:
  VmrRightGuideAnimationView(const platform::ui::Rect& frame, int type) : VmrGuideAnimationView(frame, type) {}
  void buildUI() override;
  void startAnimation() override;
};
