#pragma once
// The app-centre guide (type 3) on the left screen, centred over the first
// app of the download centre with its bottom edge on the app's top edge: a
// label fades in over 1 s while a head figure springs up from below the
// clipped bottom edge (damping 0.3); 3 s later the guide fades out. Starting
// it marks it shown. Main thread only.
#include "plugin-sdk/panel/guide/VmrLeftScreenGuideAnimationView.h"

class VmrAppCenterGuideAnimationView : public VmrLeftScreenGuideAnimationView {
 public:
  static constexpr double kWidth = 340.0 / 3;
  static constexpr double kHeight = 260.0 / 3;

  VmrAppCenterGuideAnimationView(const platform::ui::Rect& frame, int type);
  // The guide's frame over the app view's frame (both in the left screen).
  static platform::ui::Rect calculateGuideViewFrameWithDependFrame(const platform::ui::Rect& appFrame);

  const std::shared_ptr<platform::ui::ImageView>& guideLabelImg() const { return guideLabelImg_; }
  const std::shared_ptr<platform::ui::ImageView>& guideHeadImg() const { return guideHeadImg_; }

  void buildUI() override;
  void startAnimation() override;

 private:
  std::shared_ptr<platform::ui::ImageView> guideLabelImg_;
  std::shared_ptr<platform::ui::ImageView> guideHeadImg_;
};
