#pragma once
// The new-message tip (type 1): a bubble standing 50 points above the view's
// top edge (the view does not clip), whose opacity rises from 0 to 1 over
// durationTime; then the inherited fade-out after dismissDelay. Starting it
// marks both the tip and the left-edge guide shown. Main thread only.
#include "plugin-sdk/panel/guide/VmrGuideAnimationView.h"

class VmrTipsNewMessageGuideAnimationView : public VmrGuideAnimationView {
 public:
  VmrTipsNewMessageGuideAnimationView(const platform::ui::Rect& frame, int type) : VmrGuideAnimationView(frame, type) {}
  void buildUI() override;
  void startAnimation() override;
};
