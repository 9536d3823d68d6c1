#pragma once
// The message-list guide (type 4) on the left screen: a picture whose bottom
// edge lies 23/3 points below the list's top edge; the view fades in over
// 0.2 s after 0.65 s, stays 3 s and fades out. Starting it marks it shown.
// Main thread only.
#include "plugin-sdk/panel/guide/VmrLeftScreenGuideAnimationView.h"

class VmrMessageListGuideAnimationView : public VmrLeftScreenGuideAnimationView {
 public:
  static constexpr double kWidth = 263;
  static constexpr double kHeight = 203.0 / 3;

  VmrMessageListGuideAnimationView(const platform::ui::Rect& frame, int type);
  // From the message list's target frame in the left screen.
  static platform::ui::Rect calculateGuideAnimationViewFrameWithDependFrame(const platform::ui::Rect& listFrame);

  void buildUI() override;
  void startAnimation() override;
};
