#pragma once
// The left-edge guide (type 2): a hint at the left edge of the tiles that
// fades in (0.5 s) and nudges right, 16 points and back easing out, 2 x
// durationTime per nudge, repeatCount times; it marks itself shown when it
// starts. Main thread only.
#include "plugin-sdk/panel/guide/VmrGuideAnimationView.h"

class VmrLeftGuideAnimationView : public VmrGuideAnimationView {
 public:
  VmrLeftGuideAnimationView(const platform::ui::Rect& frame, int type) : VmrGuideAnimationView(frame, type) {}
  void buildUI() override;
  void startAnimation() override;
};
